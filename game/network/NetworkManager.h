// The one network connection of the game: a worker thread per connection exchanges CMessage
// frames with the peer, and the main thread meets it at two queues under one lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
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

  // Becomes the process-wide instance. Tests pick another port.
  explicit CNetworkManager(int port = DefaultPort);
  // Join gives up on a host that has not answered within connectTimeoutMs (by default
  // CSocket::ConnectTimeoutMs, 10 s).
  CNetworkManager(int port, int connectTimeoutMs);
  virtual ~CNetworkManager();
  CNetworkManager(const CNetworkManager&) = delete;
  CNetworkManager& operator=(const CNetworkManager&) = delete;

  // The instance the last constructor made, or null once it is deleted.
  using Singleton<CNetworkManager>::GetInstance;

  // Ends any earlier connection, then listens for one peer on a worker; returns at once.
  void Host();
  // Ends any earlier connection, then connects; waits until connected (true) or failed.
  bool Join(const char* host);
  // Sends what is queued (for a while), ends the worker and deletes every queued message.
  void Disconnect();
  int GetState();
  // Takes ownership of message; the worker sends and deletes it.
  void Send(CMessage* message);
  // The oldest received message, or null; the caller deletes it.
  CMessage* Receive();

 private:
  // Waits on the lock with condition variables.
  struct LockRef {
    CRITICAL_SECTION* section;
    void lock() { EnterCriticalSection(section); }
    void unlock() { LeaveCriticalSection(section); }
  };

  void Start(int mode, const std::string& host);
  void Worker(std::string host);
  CSocket* OpenConnection(int mode, const std::string& host);
  // Runs the connection until Disconnect or until it is lost; true when it was lost.
  bool Exchange(CSocket* socket);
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
  int m_connectTimeoutMs;
  // Signalled on every change of state, queue, running flag and worker end.
  std::condition_variable_any m_changed;
  // A frame taken from the outgoing queue is being sent.
  bool m_sending;
  bool m_workerDone;
};
