// A raw TCP peer on 127.0.0.1 for the network tests, written straight on POSIX sockets so that
// it shares nothing with the code under test. Every wait has a deadline.
#pragma once

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// How long a wait for something that must come gives it: many times what it takes on a loaded
// machine, so that only a test that is failing anyway waits it out.
constexpr int kPatienceMs = 30000;

// Polls condition until it holds or timeoutMs pass; the result is the last answer.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kPatienceMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

inline sockaddr_in Loopback(int port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port nobody listens on right now, chosen by the kernel.
inline int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t size = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Whether some socket listens on the IPv4 port, read from the kernel's table so that asking
// neither takes the port nor connects (either would disturb a listener being set up).
inline bool IsListening(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the column titles
  while (std::getline(table, line)) {
    unsigned slot = 0, localAddress = 0, localPort = 0, state = 0;
    if (std::sscanf(line.c_str(), " %u: %x:%x %*x:%*x %x", &slot, &localAddress, &localPort, &state) == 4 &&
        static_cast<int>(localPort) == port && state == 0x0A)
      return true;
  }
  return false;
}

inline void PutU32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A frame as it goes over the wire: total length, type, payload.
inline Bytes Frame(uint32_t type, const Bytes& payload = Bytes()) {
  Bytes out;
  PutU32(out, static_cast<uint32_t>(payload.size() + 8));
  PutU32(out, type);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FakePeer {
 public:
  FakePeer() = default;
  ~FakePeer() { Close(); }
  FakePeer(const FakePeer&) = delete;
  FakePeer& operator=(const FakePeer&) = delete;

  // Listens on a free loopback port; Port() tells which.
  bool Listen(int backlog = 1) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address = Loopback(0);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
    socklen_t size = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    return listen(listener_, backlog) == 0;
  }
  int Port() const { return port_; }

  bool Accept(int timeoutMs = kPatienceMs) {
    pollfd entry = {listener_, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) <= 0) return false;
    fd_ = accept(listener_, nullptr, nullptr);
    if (fd_ >= 0) NoDelay();
    return fd_ >= 0;
  }

  // Connects to port, trying again until someone listens there or the deadline passes.
  bool Connect(int port, int timeoutMs = kPatienceMs) {
    sockaddr_in address = Loopback(port);
    return WaitFor(
        [&] {
          int fd = socket(AF_INET, SOCK_STREAM, 0);
          if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
            fd_ = fd;
            NoDelay();
            return true;
          }
          close(fd);
          return false;
        },
        timeoutMs);
  }

  bool Send(const Bytes& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // Reads exactly count bytes, or fewer when the deadline passes or the connection ends.
  Bytes Receive(size_t count, int timeoutMs = kPatienceMs) {
    Bytes out(count);
    size_t have = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (have < count) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      pollfd entry = {fd_, POLLIN, 0};
      if (left <= 0 || poll(&entry, 1, left) <= 0) break;
      ssize_t n = recv(fd_, out.data() + have, count - have, 0);
      if (n <= 0) break;
      have += static_cast<size_t>(n);
    }
    out.resize(have);
    return out;
  }

  // What has arrived by now, without waiting; empty when nothing has (or the connection ended).
  Bytes ReceiveAvailable() {
    Bytes out;
    uint8_t chunk[4096];
    for (;;) {
      pollfd entry = {fd_, POLLIN, 0};
      if (poll(&entry, 1, 0) <= 0) break;
      ssize_t n = recv(fd_, chunk, sizeof(chunk), 0);
      if (n <= 0) break;
      out.insert(out.end(), chunk, chunk + n);
    }
    return out;
  }

  // True once the other side has closed the connection (end of stream or reset).
  bool WaitClosed(int timeoutMs = kPatienceMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t scratch[4096];
    for (;;) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      pollfd entry = {fd_, POLLIN, 0};
      if (left <= 0 || poll(&entry, 1, left) <= 0) return false;
      ssize_t n = recv(fd_, scratch, sizeof(scratch), 0);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return true;
    }
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    if (listener_ >= 0) close(listener_);
    fd_ = listener_ = -1;
  }
  void CloseConnection() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int Fd() const { return fd_; }

 private:
  void NoDelay() {
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  }

  int listener_ = -1;
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace nettest
