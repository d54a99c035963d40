// A thin blocking TCP socket over Windows Sockets; failures throw CSocketException.
#pragma once

#include <winsock2.h>

#include <cstdint>

#include "network/SocketException.h"

class CSocket {
 public:
  // How long Connect waits for the peer to answer.
  static constexpr int ConnectTimeoutMs = 10000;

  CSocket();
  ~CSocket();
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;

  // A TCP socket for port on any local address.
  void Create(int port);
  // Create, then bind and listen; the address may be reused at once after an earlier host.
  void Listen(int port);
  // Resolves host (dotted address or name) and connects, giving up after timeoutMs.
  CSocket* Connect(const char* host, int port, int timeoutMs = ConnectTimeoutMs);
  // Blocks until a peer connects; null when the socket failed or was shut down.
  CSocket* Accept();
  // Makes calls blocked on this socket in another thread return; the handle stays valid.
  void Shutdown();
  void Close();
  // A non-blocking socket's Send takes what fits and returns; Connect leaves a socket blocking.
  bool SetBlocking(bool blocking);

  uint32_t GetPendingBytes();
  // Never blocks: the bytes read, 0 when none are pending, -1 when the peer has gone, the
  // connection failed or the arguments are invalid.
  int Receive(void* buffer, int length);
  // Sends all length bytes, continuing after partial sends: length, or -1 on failure. On a
  // non-blocking socket it stops where the socket takes no more: fewer bytes, possibly 0.
  int Send(const void* buffer, int length);

 private:
  SOCKET m_handle;
  WSADATA m_wsaData;
  sockaddr_in m_address;
};
