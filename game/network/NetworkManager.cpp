#include "network/NetworkManager.h"

#include <cstring>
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

uint32_t FrameType(const uint8_t* bytes) { return FrameLength(bytes + 4); }

}  // namespace

CNetworkManager::CNetworkManager(int port) : CNetworkManager(port, Timeouts()) {}

CNetworkManager::CNetworkManager(int port, int connectTimeoutMs)
    : CNetworkManager(port, Timeouts{connectTimeoutMs}) {}

CNetworkManager::CNetworkManager(int port, const Timeouts& timeouts)
    : Singleton<CNetworkManager>(this),
      m_mode(MODE_NONE),
      m_state(STATE_IDLE),
      m_running(false),
      m_socket(nullptr),
      m_port(port),
      m_timeouts(timeouts),
      m_sending(false),
      m_workerDone(true),
      m_lostPending(0),
      m_setupDone(false) {
  InitializeCriticalSection(&m_lock);
}

CNetworkManager::~CNetworkManager() {
  Disconnect();
  DeleteCriticalSection(&m_lock);
}

void CNetworkManager::SetTimeouts(const Timeouts& timeouts) {
  EnterCriticalSection(&m_lock);
  m_timeouts = timeouts;
  LeaveCriticalSection(&m_lock);
}

void CNetworkManager::SetPort(int port) {
  EnterCriticalSection(&m_lock);
  m_port = port;
  LeaveCriticalSection(&m_lock);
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
  m_setupDone = false;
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

void CNetworkManager::SetupComplete() {
  EnterCriticalSection(&m_lock);
  if (m_state == STATE_CONNECTED && m_lostPending == 0) m_setupDone = true;
  LeaveCriticalSection(&m_lock);
}

void CNetworkManager::Disconnect() {
  LockRef ref{&m_lock};
  std::unique_lock<LockRef> lock(ref);
  // Also after the worker ended by itself: its thread is still to be joined.
  if (m_thread.joinable()) {
    if (m_state == STATE_CONNECTED && m_running) {
      auto deadline = Clock::now() + std::chrono::milliseconds(FlushTimeoutMs);
      m_changed.wait_until(lock, deadline,
                           [this] { return m_workerDone || (m_outgoing.empty() && !m_sending); });
    }
    m_running = false;
    m_changed.notify_all();
    // Listening or connecting: no peer to wait for. shutdown, not close: the worker still
    // uses the handle, and closes it itself.
    if (m_state != STATE_CONNECTED && m_socket != nullptr) m_socket->Shutdown();
    auto deadline = Clock::now() + std::chrono::milliseconds(FlushTimeoutMs);
    if (!m_changed.wait_until(lock, deadline, [this] { return m_workerDone; }) && m_socket != nullptr)
      m_socket->Shutdown();
    lock.unlock();
    m_thread.join();
    lock.lock();
  }
  DeleteQueues();
  m_running = false;
  m_setupDone = false;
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
  bool stale = m_lostPending > 0;
  if (!stale) m_outgoing.push_back(message);
  LeaveCriticalSection(&m_lock);
  if (stale) {
    delete message;
    return;
  }
  m_changed.notify_all();
}

CMessage* CNetworkManager::Receive() {
  CMessage* message = nullptr;
  EnterCriticalSection(&m_lock);
  if (!m_incoming.empty()) {
    message = m_incoming.front();
    m_incoming.pop_front();
    if (message->type == NET_CONNECTIONLOST) --m_lostPending;
  }
  LeaveCriticalSection(&m_lock);
  return message;
}

void CNetworkManager::DeleteQueues() {
  for (CMessage* message : m_outgoing) delete message;
  m_outgoing.clear();
  for (CMessage* message : m_incoming) delete message;
  m_incoming.clear();
  m_lostPending = 0;
}

void CNetworkManager::ReportLost() {
  for (CMessage* message : m_outgoing) delete message;
  m_outgoing.clear();
  CMessage* lost = new CMessage();
  lost->SetType(NET_CONNECTIONLOST);
  // Past MaxIncoming too: the main thread must learn of it.
  m_incoming.push_back(lost);
  ++m_lostPending;
  m_setupDone = false;
}

void CNetworkManager::Worker(std::string host) {
  EnterCriticalSection(&m_lock);
  m_socket = nullptr;
  int mode = m_mode;
  LeaveCriticalSection(&m_lock);

  bool ended = true;
  try {
    if (mode == MODE_HOST)
      ended = RunHost();
    else if (mode == MODE_JOIN)
      ended = RunJoin(host);
  } catch (const CSocketException&) {
  }

  EnterCriticalSection(&m_lock);
  m_socket = nullptr;
  // Failed, or the peer has gone: never "connected" to nobody. A join that never connected
  // has nobody to report: Join answers false.
  if (ended) {
    if (m_running && (mode == MODE_HOST || m_state == STATE_CONNECTED)) ReportLost();
    m_state = STATE_IDLE;
  }
  m_workerDone = true;
  LeaveCriticalSection(&m_lock);
  m_changed.notify_all();
}

bool CNetworkManager::RunHost() {
  EnterCriticalSection(&m_lock);
  int port = m_port;
  LeaveCriticalSection(&m_lock);
  std::unique_ptr<CSocket> listener(new CSocket());
  listener->Listen(port);
  for (;;) {
    std::unique_ptr<CSocket> peer = AcceptPeer(listener.get());
    if (!peer) {
      EnterCriticalSection(&m_lock);
      bool running = m_running;
      LeaveCriticalSection(&m_lock);
      return running;
    }
    if (Exchange(peer.get(), &listener) == End::Disconnected) return false;
    // Until the set-up is complete the seat is free again: take the next peer.
    EnterCriticalSection(&m_lock);
    m_socket = nullptr;
    bool again = m_running && !m_setupDone;
    if (again) {
      ReportLost();
      m_state = STATE_CONNECTING;
    }
    LeaveCriticalSection(&m_lock);
    m_changed.notify_all();
    if (!again) return true;
  }
}

std::unique_ptr<CSocket> CNetworkManager::AcceptPeer(CSocket* listener) {
  EnterCriticalSection(&m_lock);
  bool running = m_running;
  if (running) m_socket = listener;
  LeaveCriticalSection(&m_lock);
  if (!running) return nullptr;

  std::unique_ptr<CSocket> peer(listener->Accept());
  // The listener leaves the slot before anything else, so Disconnect never shuts down a
  // listener that is already accepting again.
  EnterCriticalSection(&m_lock);
  m_socket = nullptr;
  if (peer && !m_running) peer.reset();
  if (peer) {
    m_socket = peer.get();
    m_state = STATE_CONNECTED;
  }
  LeaveCriticalSection(&m_lock);
  m_changed.notify_all();
  return peer;
}

bool CNetworkManager::RunJoin(const std::string& host) {
  EnterCriticalSection(&m_lock);
  int port = m_port;
  int timeoutMs = m_timeouts.connectMs;
  LeaveCriticalSection(&m_lock);
  std::unique_ptr<CSocket> connector(new CSocket());
  connector->Connect(host.c_str(), port, timeoutMs);
  EnterCriticalSection(&m_lock);
  bool running = m_running;
  if (running) {
    m_socket = connector.get();
    m_state = STATE_CONNECTED;
  }
  LeaveCriticalSection(&m_lock);
  m_changed.notify_all();
  if (!running) return false;
  return Exchange(connector.get(), nullptr) != End::Disconnected;
}

CNetworkManager::End CNetworkManager::Exchange(CSocket* socket, std::unique_ptr<CSocket>* listener) {
  LockRef ref{&m_lock};
  Timeouts limits;
  {
    std::lock_guard<LockRef> lock(ref);
    limits = m_timeouts;
  }
  const auto stallLimit = std::chrono::milliseconds(limits.stallMs);
  const auto setupDeadline = Clock::now() + std::chrono::milliseconds(limits.setupMs);
  // Sends never block the worker: a peer that reads nothing must not keep it from Disconnect,
  // from the peer's messages or from its deadlines.
  socket->SetBlocking(false);

  // The frame being sent, and how far.
  std::unique_ptr<uint8_t[]> out;
  uint32_t outLength = 0;
  uint32_t outSent = 0;
  Clock::time_point outStart;
  // After a failed send, what the peer sent before it left is still read.
  bool sendFailed = false;
  // The frame being received: its length first, then the whole frame.
  uint8_t header[4];
  uint32_t headerHave = 0;
  std::unique_ptr<uint8_t[]> frame;
  uint32_t frameLength = 0;
  uint32_t frameHave = 0;
  Clock::time_point inStart;

  auto finishSend = [&] {
    out.reset();
    {
      std::lock_guard<LockRef> lock(ref);
      m_sending = false;
    }
    m_changed.notify_all();
  };

  for (;;) {
    bool busy = false;
    bool awaitingSetup = false;
    {
      std::lock_guard<LockRef> lock(ref);
      if (!m_running) return End::Disconnected;
      if (listener != nullptr && *listener) {
        if (m_setupDone) {
          listener->reset();  // the seat is taken: later peers are refused
        } else {
          if (Clock::now() >= setupDeadline) return End::SetupExpired;
          awaitingSetup = true;
        }
      }
      if (!out && !m_outgoing.empty()) {
        CMessage* message = m_outgoing.front();
        m_outgoing.pop_front();
        m_sending = true;
        out.reset(message->Pack());
        delete message;
        outLength = FrameLength(out.get());
        outSent = 0;
        outStart = Clock::now();
      }
    }

    if (out) {
      int sent = sendFailed ? -1 : socket->Send(out.get() + outSent, static_cast<int>(outLength - outSent));
      busy = true;
      if (sent < 0) {
        sendFailed = true;
        finishSend();
      } else {
        outSent += static_cast<uint32_t>(sent);
        if (outSent == outLength) {
          finishSend();
        } else {
          if (Clock::now() - outStart >= stallLimit) return End::Lost;  // the peer takes nothing
          busy = sent > 0;
        }
      }
    }

    int got = frame ? socket->Receive(frame.get() + frameHave, static_cast<int>(frameLength - frameHave))
                    : socket->Receive(header + headerHave, static_cast<int>(sizeof(header) - headerHave));
    if (got < 0 || (got == 0 && sendFailed)) return End::Lost;
    if (got > 0) {
      busy = true;
      if (!frame && headerHave == 0) inStart = Clock::now();
      if (!frame) {
        headerHave += static_cast<uint32_t>(got);
        if (headerHave == sizeof(header)) {
          // The length comes from the peer: never allocate or read by a length we did not check.
          uint32_t length = FrameLength(header);
          if (length < kHeaderBytes || length > MaxFrameBytes) return End::Lost;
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
        if (FrameType(frame.get()) >= NET_LOCAL_TYPES) {
          frame.reset();  // only this program makes those
        } else {
          CMessage* incoming = new CMessage();
          incoming->Unpack(frame.release(), frameLength);
          std::lock_guard<LockRef> lock(ref);
          if (m_incoming.size() >= MaxIncoming) {
            delete incoming;  // a flood: the main thread cannot keep up, drop the peer
            return End::Lost;
          }
          m_incoming.push_back(incoming);
        }
      }
    }
    bool receiving = frame || headerHave > 0;
    if (receiving && Clock::now() - inStart >= stallLimit) return End::Lost;  // half a frame, and no more

    if (!busy) {
      // Sleep until there is work, but never past a deadline.
      Clock::time_point wake = Clock::now() + kIdleWait;
      if (awaitingSetup && setupDeadline < wake) wake = setupDeadline;
      if (out && outStart + stallLimit < wake) wake = outStart + stallLimit;
      if (receiving && inStart + stallLimit < wake) wake = inStart + stallLimit;
      std::unique_lock<LockRef> lock(ref);
      m_changed.wait_until(lock, wake, [this, &out] { return !m_running || (!out && !m_outgoing.empty()); });
    }
  }
}
