// Windows Sockets 2 (TCP) on POSIX sockets: the calls, types and constants the game uses.
//
// SOCKET has Winsock's width and is not an int, so every call made with a SOCKET picks the
// overloads below rather than the POSIX functions of the same name. That is what keeps, for
// example, a send to a closed peer from raising SIGPIPE.
#pragma once

#include <arpa/inet.h>   // inet_addr
#include <netdb.h>       // getaddrinfo, freeaddrinfo, addrinfo
#include <netinet/in.h>  // sockaddr_in, htons, INADDR_ANY, INADDR_NONE, IPPROTO_TCP
#include <poll.h>        // POLLIN, POLLOUT, POLLERR, POLLHUP
#include <sys/ioctl.h>   // FIONREAD, FIONBIO
#include <sys/socket.h>  // socket, AF_INET, SOCK_STREAM, SOL_SOCKET, SO_REUSEADDR, SO_ERROR

#include <cstdint>

#include "win32/types.h"

typedef uintptr_t SOCKET;

#define INVALID_SOCKET (~(SOCKET)0)
#define SOCKET_ERROR (-1)

#ifndef MAKEWORD
#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | (((WORD)((BYTE)(high))) << 8)))
#endif

// shutdown's how.
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// The error codes WSAGetLastError tells apart.
#define WSAEINTR 10004
#define WSAEINVAL 10022
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAECONNRESET 10054
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
};

struct WSAPOLLFD {
  SOCKET fd;
  short events;
  short revents;
};

int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

// socket() is the POSIX call: its -1 converts to INVALID_SOCKET.
int bind(SOCKET s, const sockaddr* address, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* length);
int connect(SOCKET s, const sockaddr* address, int length);
// Never raises SIGPIPE: a send to a peer that has gone fails with SOCKET_ERROR.
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
// FIONREAD (bytes readable without blocking) and FIONBIO (non-blocking on/off).
int ioctlsocket(SOCKET s, long command, u_long* argument);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
// Timeout in milliseconds, negative waits without limit. Returns the number of ready entries.
int WSAPoll(WSAPOLLFD* fds, ULONG count, int timeout);
