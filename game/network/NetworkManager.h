// The one network connection of the game: a worker thread per connection exchanges CMessage
// frames with the peer, and the main thread meets it at two queues under one lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "core/Singleton.h"
#include "network/NetMessages.h"
#include "win32/sync.h"

class CMessage;
class CSocket;

class CNetworkManager : public Singleton<CNetworkManager> {
 public:
  enum Mode { MODE_NONE = 0, MODE_HOST = 1, MODE_JOIN = 2 };
  enum State { STATE_IDLE = 0, STATE_CONNECTING = 1, STATE_CONNECTED = 2 };

  static constexpr int DefaultPort = 6000;
  // A frame announces its own length: anything outside 8..MaxFrameBytes is not a frame of ours.
  static constexpr uint32_t MaxFrameBytes = 64 * 1024;
  // Received messages the main thread has not taken yet; a peer that sends more is dropped.
  static constexpr size_t MaxIncoming = 256;
  // Disconnect gives the worker this long to send what is queued, then this long to end.
  static constexpr int FlushTimeoutMs = 2000;

  // How long the connection waits on the other side. Tests shorten them.
  struct Timeouts {
    // Join gives up on a host that has not answered.
    int connectMs = 10000;
    // The host drops a peer that has not completed the set-up (SetupComplete) and accepts the
    // next: a silent connection cannot hold the one seat.
    int setupMs = 10000;
    // A frame begun but not finished, received or sent, ends the connection.
    int stallMs = 10000;
  };

  // Becomes the process-wide instance. Tests pick another port.
  explicit CNetworkManager(int port = DefaultPort);
  CNetworkManager(int port, int connectTimeoutMs);
  CNetworkManager(int port, const Timeouts& timeouts);
  virtual ~CNetworkManager();
  CNetworkManager(const CNetworkManager&) = delete;
  CNetworkManager& operator=(const CNetworkManager&) = delete;

  // The instance the last constructor made, or null once it is deleted.
  using Singleton<CNetworkManager>::GetInstance;

  // Both take effect with the next Host or Join.
  void SetTimeouts(const Timeouts& timeouts);
  void SetPort(int port);

  // Ends any earlier connection, then listens for one peer on a worker; returns at once.
  void Host();
  // Ends any earlier connection, then connects; waits until connected (true) or failed.
  bool Join(const char* host);
  // The game has taken the peer's set-up: the host keeps this peer past the set-up time and
  // stops listening. Ignored while a NET_CONNECTIONLOST waits to be received (it would name a
  // peer that has already gone).
  void SetupComplete();
  // Sends what is queued (for a while), ends the worker and deletes every queued message.
  // Makes no NET_CONNECTIONLOST.
  void Disconnect();
  int GetState();
  // Takes ownership of message; the worker sends and deletes it. A message sent after the
  // connection ended and before its NET_CONNECTIONLOST was received is deleted at once: it was
  // meant for the peer that has gone, never for the next one.
  void Send(CMessage* message);
  // The oldest received message, or null; the caller deletes it.
  CMessage* Receive();

 private:
  using Clock = std::chrono::steady_clock;

  // Waits on the lock with condition variables.
  struct LockRef {
    CRITICAL_SECTION* section;
    void lock() { EnterCriticalSection(section); }
    void unlock() { LeaveCriticalSection(section); }
  };

  // Why Exchange returned.
  enum class End { Disconnected, Lost, SetupExpired };

  void Start(int mode, const std::string& host);
  void Worker(std::string host);
  // Both true when the connection ended by itself, false when Disconnect ended it.
  bool RunHost();
  bool RunJoin(const std::string& host);
  // The next peer of listener, in the socket slot; null when the accept failed or Disconnect
  // ended it.
  std::unique_ptr<CSocket> AcceptPeer(CSocket* listener);
  // Runs a connection until Disconnect, until it is lost or, for a host's peer, until its set-up
  // time has passed. listener, while not null, is closed once the set-up is complete.
  End Exchange(CSocket* socket, std::unique_ptr<CSocket>* listener);
  // Under the lock: the peer has gone. Drops what was queued for it and tells the main thread.
  void ReportLost();
  void DeleteQueues();

  int m_mode;
  int m_state;
  CRITICAL_SECTION m_lock;
  std::thread m_thread;
  std::deque<CMessage*> m_incoming;
  std::deque<CMessage*> m_outgoing;
  bool m_running;
  CSocket* m_socket;

  int m_port;
  Timeouts m_timeouts;
  // Signalled on every change of state, queue, running flag and worker end.
  std::condition_variable_any m_changed;
  // A frame taken from the outgoing queue is being sent.
  bool m_sending;
  bool m_workerDone;
  // NET_CONNECTIONLOST messages in the incoming queue.
  int m_lostPending;
  // The game confirmed the set-up of the current peer.
  bool m_setupDone;
};
