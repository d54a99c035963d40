#include "network/NetworkManager.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

#include "network/Socket.h"
#include "rules/CMessage.h"

namespace {

// Host names are copied for the worker into 256 characters.
const size_t kMaxHostName = 255;
const uint32_t kHeaderBytes = 8;
const auto kIdleWait = std::chrono::milliseconds(100);

uint32_t FrameLength(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

CNetworkManager::CNetworkManager(int port) : CNetworkManager(port, CSocket::ConnectTimeoutMs) {}

CNetworkManager::CNetworkManager(int port, int connectTimeoutMs)
    : Singleton<CNetworkManager>(this),
      m_mode(MODE_NONE),
      m_state(STATE_IDLE),
      m_running(false),
      m_socket(nullptr),
      m_port(port),
      m_connectTimeoutMs(connectTimeoutMs),
      m_sending(false),
      m_workerDone(true) {
  InitializeCriticalSection(&m_lock);
}

CNetworkManager::~CNetworkManager() {
  Disconnect();
  DeleteCriticalSection(&m_lock);
}

void CNetworkManager::Host() {
  Disconnect();
  Start(MODE_HOST, std::string());
}

bool CNetworkManager::Join(const char* host) {
  Disconnect();
  // A cut name would connect somewhere else.
  if (host == nullptr || std::strlen(host) > kMaxHostName) return false;
  Start(MODE_JOIN, host);
  {
    LockRef ref{&m_lock};
    std::unique_lock<LockRef> lock(ref);
    // The worker's connect gives up on its own after the connect time-out.
    m_changed.wait(lock, [this] { return m_state != STATE_CONNECTING; });
    if (m_state == STATE_CONNECTED) return true;
  }
  Disconnect();
  return false;
}

void CNetworkManager::Start(int mode, const std::string& host) {
  EnterCriticalSection(&m_lock);
  m_mode = mode;
  m_state = STATE_CONNECTING;
  m_running = true;
  m_sending = false;
  m_workerDone = false;
  LeaveCriticalSection(&m_lock);
  try {
    m_thread = std::thread(&CNetworkManager::Worker, this, host);
  } catch (const std::system_error&) {
    EnterCriticalSection(&m_lock);
    m_mode = MODE_NONE;
    m_state = STATE_IDLE;
    m_running = false;
    m_workerDone = true;
    LeaveCriticalSection(&m_lock);
  }
}

void CNetworkManager::Disconnect() {
  LockRef ref{&m_lock};
  std::unique_lock<LockRef> lock(ref);
  // Also after the worker ended by itself: its thread is still to be joined.
  if (m_thread.joinable()) {
    if (m_state == STATE_CONNECTED && m_running) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FlushTimeoutMs);
      m_changed.wait_until(lock, deadline,
                           [this] { return m_workerDone || (m_outgoing.empty() && !m_sending); });
    }
    m_running = false;
    m_changed.notify_all();
    // Listening or connecting: no peer to wait for. shutdown, not close: the worker still
    // uses the handle, and closes it itself.
    if (m_state != STATE_CONNECTED && m_socket != nullptr) m_socket->Shutdown();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FlushTimeoutMs);
    if (!m_changed.wait_until(lock, deadline, [this] { return m_workerDone; }) && m_socket != nullptr)
      m_socket->Shutdown();  // a send the peer does not take
    lock.unlock();
    m_thread.join();
    lock.lock();
  }
  DeleteQueues();
  m_running = false;
  m_state = STATE_IDLE;
  m_mode = MODE_NONE;
}

int CNetworkManager::GetState() {
  EnterCriticalSection(&m_lock);
  int state = m_state;
  LeaveCriticalSection(&m_lock);
  return state;
}

void CNetworkManager::Send(CMessage* message) {
  if (message == nullptr) return;
  EnterCriticalSection(&m_lock);
  m_outgoing.push_back(message);
  LeaveCriticalSection(&m_lock);
  m_changed.notify_all();
}

CMessage* CNetworkManager::Receive() {
  CMessage* message = nullptr;
  EnterCriticalSection(&m_lock);
  if (!m_incoming.empty()) {
    message = m_incoming.front();
    m_incoming.pop_front();
  }
  LeaveCriticalSection(&m_lock);
  return message;
}

void CNetworkManager::DeleteQueues() {
  for (CMessage* message : m_outgoing) delete message;
  m_outgoing.clear();
  for (CMessage* message : m_incoming) delete message;
  m_incoming.clear();
}

void CNetworkManager::Worker(std::string host) {
  EnterCriticalSection(&m_lock);
  m_socket = nullptr;
  int mode = m_mode;
  LeaveCriticalSection(&m_lock);

  CSocket* socket = nullptr;
  try {
    socket = OpenConnection(mode, host);
  } catch (const CSocketException&) {
    socket = nullptr;
  }
  bool lost = socket == nullptr || Exchange(socket);

  EnterCriticalSection(&m_lock);
  m_socket = nullptr;
  delete socket;
  // Failed, or the peer has gone: never "connected" to nobody.
  if (lost) m_state = STATE_IDLE;
  m_workerDone = true;
  LeaveCriticalSection(&m_lock);
  m_changed.notify_all();
}

CSocket* CNetworkManager::OpenConnection(int mode, const std::string& host) {
  CSocket* peer = nullptr;
  if (mode == MODE_HOST) {
    std::unique_ptr<CSocket> listener(new CSocket());
    listener->Listen(m_port);
    EnterCriticalSection(&m_lock);
    bool running = m_running;
    if (running) m_socket = listener.get();
    LeaveCriticalSection(&m_lock);
    if (!running) return nullptr;

    peer = listener->Accept();
    // The listener leaves the slot before it is closed, so Disconnect never touches it again.
    EnterCriticalSection(&m_lock);
    m_socket = nullptr;
    if (peer != nullptr && !m_running) {
      delete peer;
      peer = nullptr;
    }
    if (peer != nullptr) {
      m_socket = peer;
      m_state = STATE_CONNECTED;
    }
    LeaveCriticalSection(&m_lock);
  } else if (mode == MODE_JOIN) {
    std::unique_ptr<CSocket> connector(new CSocket());
    connector->Connect(host.c_str(), m_port, m_connectTimeoutMs);
    EnterCriticalSection(&m_lock);
    if (m_running) {
      peer = connector.release();
      m_socket = peer;
      m_state = STATE_CONNECTED;
    }
    LeaveCriticalSection(&m_lock);
  }
  m_changed.notify_all();
  return peer;
}

bool CNetworkManager::Exchange(CSocket* socket) {
  LockRef ref{&m_lock};
  uint8_t header[4];
  uint32_t headerHave = 0;
  std::unique_ptr<uint8_t[]> frame;
  uint32_t frameLength = 0;
  uint32_t frameHave = 0;
  bool sendFailed = false;

  for (;;) {
    CMessage* outgoing = nullptr;
    {
      std::lock_guard<LockRef> lock(ref);
      if (!m_running) return false;
      if (!m_outgoing.empty()) {
        outgoing = m_outgoing.front();
        m_outgoing.pop_front();
        m_sending = true;
      }
    }

    bool busy = false;
    if (outgoing != nullptr) {
      busy = true;
      if (!sendFailed) {
        std::unique_ptr<uint8_t[]> packed(outgoing->Pack());
        int length = static_cast<int>(FrameLength(packed.get()));
        delete outgoing;
        // After a failed send, what the peer sent before it left is still read below.
        sendFailed = socket->Send(packed.get(), length) < 0;
      } else {
        delete outgoing;
      }
      {
        std::lock_guard<LockRef> lock(ref);
        m_sending = false;
      }
      m_changed.notify_all();
    }

    int got = frame ? socket->Receive(frame.get() + frameHave, static_cast<int>(frameLength - frameHave))
                    : socket->Receive(header + headerHave, static_cast<int>(sizeof(header) - headerHave));
    if (got < 0) return true;
    if (got == 0 && sendFailed) return true;
    if (got > 0) {
      busy = true;
      if (!frame) {
        headerHave += static_cast<uint32_t>(got);
        if (headerHave == sizeof(header)) {
          // The length comes from the peer: never allocate or read by a length we did not check.
          uint32_t length = FrameLength(header);
          if (length < kHeaderBytes || length > MaxFrameBytes) return true;
          frame.reset(new uint8_t[length]);
          std::memcpy(frame.get(), header, sizeof(header));
          frameLength = length;
          frameHave = sizeof(header);
          headerHave = 0;
        }
      } else {
        frameHave += static_cast<uint32_t>(got);
      }
      if (frame && frameHave == frameLength) {
        CMessage* incoming = new CMessage();
        incoming->Unpack(frame.release(), frameLength);
        std::lock_guard<LockRef> lock(ref);
        if (m_incoming.size() >= MaxIncoming) {
          delete incoming;  // a flood: the main thread cannot keep up, drop the peer
          return true;
        }
        m_incoming.push_back(incoming);
      }
    }

    if (!busy) {
      std::unique_lock<LockRef> lock(ref);
      m_changed.wait_for(lock, kIdleWait, [this] { return !m_running || !m_outgoing.empty(); });
    }
  }
}
