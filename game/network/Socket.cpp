/*
 * Wraps one IPv4 TCP socket handle that is opened as either a listener or a client. Listen and
 * Connect both begin with Create, which closes any earlier handle and fills the address they then
 * use; Accept hands each peer out as a separate object. Set-up failures throw and leave the handle
 * to the next Create, Close or the destructor, while the transfer calls report through return
 * values. Receive polls before it reads, and Send loops until everything is sent or the socket
 * takes no more.
 */
#include "network/Socket.h"

#include <chrono>
#include <cstring>

CSocket::CSocket() : m_handle(INVALID_SOCKET), m_wsaData(), m_address() {}

CSocket::~CSocket() { Close(); }

void CSocket::Create(int port) {
  Close();
  if (WSAStartup(MAKEWORD(2, 0), &m_wsaData) != 0) throw CSocketException("WSAStartup() failed");
  m_handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (m_handle == INVALID_SOCKET) throw CSocketException("socket() failed");
  std::memset(&m_address, 0, sizeof(m_address));
  m_address.sin_family = AF_INET;
  // The cast keeps the low 16 bits, so port 71536 would become 6000.
  m_address.sin_port = htons(static_cast<uint16_t>(port));
  // Listen binds this wildcard address; Connect replaces it with the host's and keeps the family
  // and port.
  m_address.sin_addr.s_addr = htonl(INADDR_ANY);
}

void CSocket::Listen(int port) {
  Create(port);
  // Hosting again right after a game must not fail on the old connection's TIME_WAIT.
  int reuse = 1;
  // Must come before bind, which is where the option takes effect.
  setsockopt(m_handle, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof(reuse));
  if (bind(m_handle, reinterpret_cast<const sockaddr*>(&m_address), sizeof(m_address)) == SOCKET_ERROR)
    throw CSocketException("bind() failed");
  if (listen(m_handle, 0) == SOCKET_ERROR) throw CSocketException("listen() failed");
}

CSocket* CSocket::Connect(const char* host, int port, int timeoutMs) {
  if (host == nullptr) throw CSocketException("Invalid parameters");
  Create(port);

  in_addr_t address = inet_addr(host);
  // INADDR_NONE means the text is not a dotted address, so it is looked up as a name. The hints
  // restrict results to IPv4, which the cast to sockaddr_in below relies on; only the first result
  // is used.
  if (address == INADDR_NONE) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
      throw CSocketException("Unable to solve this address");
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
  }
  m_address.sin_addr.s_addr = address;

  // A blocking connect may wait for minutes: connect without blocking and wait a bounded time.
  if (!SetBlocking(false)) throw CSocketException("connect() failed");
  if (connect(m_handle, reinterpret_cast<const sockaddr*>(&m_address), sizeof(m_address)) == SOCKET_ERROR) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) throw CSocketException("connect() failed");
    // Fixed once, so an interrupted wait does not start the time again: with 10000 ms, an
    // interruption after 4000 leaves 6000 for the next poll.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw CSocketException("connect() failed");
      WSAPOLLFD entry = {m_handle, POLLOUT, 0};
      int ready = WSAPoll(&entry, 1, static_cast<int>(left.count()));
      if (ready == SOCKET_ERROR) {
        if (WSAGetLastError() == WSAEINTR) continue;
        throw CSocketException("connect() failed");
      }
      if (ready > 0) break;
    }
    // A poll result alone does not prove success, since a failed attempt can also end the wait;
    // SO_ERROR holds the outcome.
    int error = 0;
    int size = sizeof(error);
    if (getsockopt(m_handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == SOCKET_ERROR ||
        error != 0)
      throw CSocketException("connect() failed");
  }
  if (!SetBlocking(true)) throw CSocketException("connect() failed");
  return this;
}

// The caller owns the returned object. m_address is overwritten with the peer's address, and an
// interrupted accept is retried.
CSocket* CSocket::Accept() {
  for (;;) {
    int size = sizeof(m_address);
    SOCKET peer = accept(m_handle, reinterpret_cast<sockaddr*>(&m_address), &size);
    if (peer != INVALID_SOCKET) {
      CSocket* accepted = new CSocket();
      accepted->m_handle = peer;
      return accepted;
    }
    if (m_handle == INVALID_SOCKET || WSAGetLastError() != WSAEINTR) return nullptr;
  }
}

void CSocket::Shutdown() {
  if (m_handle != INVALID_SOCKET) shutdown(m_handle, SD_BOTH);
}

// Resetting the handle makes a second Close do nothing, so Create and the destructor can call it
// unconditionally.
void CSocket::Close() {
  if (m_handle == INVALID_SOCKET) return;
  closesocket(m_handle);
  m_handle = INVALID_SOCKET;
}

bool CSocket::SetBlocking(bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  return m_handle != INVALID_SOCKET && ioctlsocket(m_handle, FIONBIO, &nonBlocking) != SOCKET_ERROR;
}

// Returns 0 for a failed query as well as for no data; Receive tells them apart by polling.
uint32_t CSocket::GetPendingBytes() {
  u_long pending = 0;
  if (m_handle == INVALID_SOCKET || ioctlsocket(m_handle, FIONREAD, &pending) == SOCKET_ERROR) return 0;
  return static_cast<uint32_t>(pending);
}

int CSocket::Receive(void* buffer, int length) {
  if (buffer == nullptr || length <= 0 || m_handle == INVALID_SOCKET) return -1;
  uint32_t pending = GetPendingBytes();
  if (pending == 0) {
    // Nothing to read, unless the socket is readable: then the peer has closed or the
    // connection failed, and recv says which without blocking.
    WSAPOLLFD entry = {m_handle, POLLIN, 0};
    int ready = WSAPoll(&entry, 1, 0);
    if (ready == SOCKET_ERROR) return WSAGetLastError() == WSAEINTR ? 0 : -1;
    if (ready == 0) return 0;
    pending = static_cast<uint32_t>(length);
  }
  // Asks for no more than is pending: 3 bytes pending with room for 8 reads 3, and the caller
  // collects the rest later.
  int wanted = pending < static_cast<uint32_t>(length) ? static_cast<int>(pending) : length;
  int got = recv(m_handle, static_cast<char*>(buffer), wanted, 0);
  if (got > 0) return got;
  if (got == SOCKET_ERROR && WSAGetLastError() == WSAEINTR) return 0;
  // A recv result of 0 is the peer's orderly close, reported as -1 because 0 already means nothing
  // yet.
  return -1;
}

int CSocket::Send(const void* buffer, int length) {
  if (buffer == nullptr || length <= 0 || m_handle == INVALID_SOCKET) return -1;
  const char* bytes = static_cast<const char*>(buffer);
  int sent = 0;
  while (sent < length) {
    int result = send(m_handle, bytes + sent, length - sent, 0);
    if (result == SOCKET_ERROR) {
      int error = WSAGetLastError();
      if (error == WSAEINTR) continue;
      // If 60 of 100 bytes went out, this returns 60 and the caller must continue from byte 60. A
      // hard error returns -1 even after part was sent.
      if (error == WSAEWOULDBLOCK) return sent;
      return -1;
    }
    if (result == 0) return -1;
    sent += result;
  }
  return length;
}
