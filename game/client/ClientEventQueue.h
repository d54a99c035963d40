// The client event queue: every engine event, network reaction and end of a piece's animation
// reaches the game client through it, oldest first. It lives for the whole run, across games;
// the client empties it when a game is set up and when it is torn down.
#pragma once

#include <deque>

#include "core/Singleton.h"
#include "win32/sync.h"

class CMessage;

class CClientEventQueue : public Singleton<CClientEventQueue> {
 public:
  ~CClientEventQueue();

  // Appends event at the back; the queue owns it from now on. Null is ignored.
  void Post(CMessage* event);
  // The front event, handed to the caller, or null when the queue is empty. The lock is held only
  // while the event is taken out, so handling it may post further events.
  CMessage* Take();
  // Deletes every queued event.
  void Clear();

 private:
  CClientEventQueue();

  // The one queue of the process, constructed before main and destroyed at exit.
  static CClientEventQueue s_queue;

  CRITICAL_SECTION m_lock;
  std::deque<CMessage*> m_events;
};
