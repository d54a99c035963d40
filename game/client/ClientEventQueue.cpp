/*
 * Guards a first-in, first-out list of owned CMessage pointers with one critical section: Post
 * appends, Take removes the oldest and hands over its ownership, and Clear deletes what is left.
 */
#include "client/ClientEventQueue.h"

#include "rules/CMessage.h"

CClientEventQueue CClientEventQueue::s_queue;

CClientEventQueue::CClientEventQueue() : Singleton<CClientEventQueue>(this) { InitializeCriticalSection(&m_lock); }

CClientEventQueue::~CClientEventQueue() {
  Clear();
  DeleteCriticalSection(&m_lock);
}

void CClientEventQueue::Post(CMessage* event) {
  if (event == nullptr) return;
  EnterCriticalSection(&m_lock);
  m_events.push_back(event);
  LeaveCriticalSection(&m_lock);
}

CMessage* CClientEventQueue::Take() {
  CMessage* event = nullptr;
  EnterCriticalSection(&m_lock);
  if (!m_events.empty()) {
    event = m_events.front();
    m_events.pop_front();
  }
  LeaveCriticalSection(&m_lock);
  return event;
}

void CClientEventQueue::Clear() {
  // Swapping the list out keeps the locked part short; an event posted during the deletion lands
  // in the emptied queue and stays there.
  std::deque<CMessage*> events;
  EnterCriticalSection(&m_lock);
  events.swap(m_events);
  LeaveCriticalSection(&m_lock);
  // Deleted outside the lock: the queue never runs foreign code while holding it.
  for (CMessage* event : events) delete event;
}
