/*
 * Carries Winsock-style socket calls over to the matching POSIX functions. Handles go through Fd
 * on the way in, and accept's new descriptor through FromFd on the way out. A failing call returns
 * SOCKET_ERROR or INVALID_SOCKET and leaves its cause in errno, which WSAGetLastError translates
 * only when asked. Ask for that code before another library call can overwrite errno.
 */
#include "winsock2.h"

#include <errno.h>
#include <unistd.h>

#include <vector>

namespace {

int Fd(SOCKET s) { return static_cast<int>(s); }

SOCKET FromFd(int fd) { return fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd); }

// Winsock's code for a POSIX errno value.
int WinsockError(int error) {
  switch (error) {
    case EINTR: return WSAEINTR;
    // EAGAIN and EWOULDBLOCK often share one value, and a duplicate case label would not compile,
    // hence the preprocessor test.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    // A non-blocking connect under way answers WSAEWOULDBLOCK on Winsock.
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case ECONNRESET:
    case EPIPE: return WSAECONNRESET;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    default: return WSAEINVAL;
  }
}

}  // namespace

int WSAStartup(WORD version, WSADATA* data) {
  if (data == nullptr) return WSAEINVAL;
  data->wVersion = version;
  data->wHighVersion = MAKEWORD(2, 2);
  return 0;
}

int WSACleanup() { return 0; }

int WSAGetLastError() { return WinsockError(errno); }

int bind(SOCKET s, const sockaddr* address, int length) {
  return ::bind(Fd(s), address, static_cast<socklen_t>(length));
}

int listen(SOCKET s, int backlog) { return ::listen(Fd(s), backlog); }

SOCKET accept(SOCKET s, sockaddr* address, int* length) {
  // The length goes through a local socklen_t because the caller's is an int; it is written back
  // only on success.
  socklen_t size = length != nullptr ? static_cast<socklen_t>(*length) : 0;
  int fd = ::accept(Fd(s), address, length != nullptr ? &size : nullptr);
  if (fd >= 0 && length != nullptr) *length = static_cast<int>(size);
  return FromFd(fd);
}

int connect(SOCKET s, const sockaddr* address, int length) {
  return ::connect(Fd(s), address, static_cast<socklen_t>(length));
}

int send(SOCKET s, const char* buffer, int length, int flags) {
  // A negative length would turn into a huge size_t.
  if (length < 0) {
    errno = EINVAL;
    return SOCKET_ERROR;
  }
  // Without MSG_NOSIGNAL, writing to a closed stream connection raises SIGPIPE, which by default
  // ends the process. With it the call fails with EPIPE, reported as WSAECONNRESET.
  ssize_t sent = ::send(Fd(s), static_cast<const void*>(buffer), static_cast<size_t>(length), flags | MSG_NOSIGNAL);
  return sent < 0 ? SOCKET_ERROR : static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length, int flags) {
  if (length < 0) {
    errno = EINVAL;
    return SOCKET_ERROR;
  }
  ssize_t got = ::recv(Fd(s), static_cast<void*>(buffer), static_cast<size_t>(length), flags);
  return got < 0 ? SOCKET_ERROR : static_cast<int>(got);
}

int shutdown(SOCKET s, int how) {
  // A value other than SD_RECEIVE and SD_SEND shuts down both directions.
  int posixHow = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(Fd(s), posixHow);
}

int closesocket(SOCKET s) { return ::close(Fd(s)); }

int ioctlsocket(SOCKET s, long command, u_long* argument) {
  if (argument == nullptr) {
    errno = EINVAL;
    return SOCKET_ERROR;
  }
  if (command == static_cast<long>(FIONREAD)) {
    // The ioctl writes an int, while u_long can be wider, so the count passes through a local.
    int pending = 0;
    if (::ioctl(Fd(s), FIONREAD, &pending) < 0) return SOCKET_ERROR;
    *argument = static_cast<u_long>(pending < 0 ? 0 : pending);
    return 0;
  }
  if (command == static_cast<long>(FIONBIO)) {
    int on = *argument != 0 ? 1 : 0;
    return ::ioctl(Fd(s), FIONBIO, &on) < 0 ? SOCKET_ERROR : 0;
  }
  errno = EINVAL;
  return SOCKET_ERROR;
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
  return ::setsockopt(Fd(s), level, name, static_cast<const void*>(value), static_cast<socklen_t>(length));
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
  if (length == nullptr) {
    errno = EINVAL;
    return SOCKET_ERROR;
  }
  socklen_t size = static_cast<socklen_t>(*length);
  int result = ::getsockopt(Fd(s), level, name, static_cast<void*>(value), &size);
  if (result != 0) return SOCKET_ERROR;
  *length = static_cast<int>(size);
  // SO_ERROR answers a Winsock code, as on Winsock.
  if (level == SOL_SOCKET && name == SO_ERROR && size == sizeof(int)) {
    // After a refused connect the option holds ECONNREFUSED, which becomes WSAECONNREFUSED. Zero
    // means no error and must stay zero, as WinsockError would make it WSAEINVAL.
    int* error = reinterpret_cast<int*>(value);
    if (*error != 0) *error = WinsockError(*error);
  }
  return result;
}

int WSAPoll(WSAPOLLFD* fds, ULONG count, int timeout) {
  std::vector<pollfd> posixFds(count);
  for (ULONG i = 0; i < count; ++i) {
    posixFds[i].fd = Fd(fds[i].fd);
    posixFds[i].events = fds[i].events;
    posixFds[i].revents = 0;
  }
  int ready;
  // Only an endless wait is restarted after a signal; restarting a finite one would begin its full
  // timeout afresh.
  do {
    ready = ::poll(posixFds.data(), count, timeout < 0 ? -1 : timeout);
  } while (ready < 0 && errno == EINTR && timeout < 0);
  for (ULONG i = 0; i < count; ++i) fds[i].revents = posixFds[i].revents;
  return ready < 0 ? SOCKET_ERROR : ready;
}
