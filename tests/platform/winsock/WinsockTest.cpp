/*
 * Checks the Winsock calls against real TCP sockets on the loopback address. Most tests start from
 * a connected pair made by the fixture, then send, close, shut down or switch to non-blocking mode
 * and compare results and error codes with what Winsock callers expect. The rest build their own
 * sockets, to reuse a port or to be refused on a closed one. Ports are picked by the kernel and
 * read back, so no fixed port has to be free.
 */
#include <winsock2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Port 0 asks the kernel to choose a free port at bind. The port is given in host order and stored
// in network order.
sockaddr_in Loopback(int port) {
  sockaddr_in address;
  std::memset(&address, 0, sizeof(address));
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  return address;
}

const sockaddr* Address(const sockaddr_in& address) { return reinterpret_cast<const sockaddr*>(&address); }

// A listening socket on a port the kernel picks, and a client connected to it.
class Pair : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(listener, INVALID_SOCKET);
    sockaddr_in address = Loopback(0);
    ASSERT_EQ(bind(listener, Address(address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t size = sizeof(address);
    // Replaces port 0 in the address with the port actually bound, which the connect below needs.
    getsockname(static_cast<int>(listener), reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // This succeeds before accept is called, because the kernel completes the connection and
    // queues it on the listener. One thread can therefore play both sides.
    ASSERT_EQ(connect(client, Address(address), sizeof(address)), 0);
    int length = sizeof(address);
    server = accept(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_NE(server, INVALID_SOCKET);
    EXPECT_EQ(length, static_cast<int>(sizeof(address)));
    EXPECT_EQ(address.sin_addr.s_addr, inet_addr("127.0.0.1"));
  }
  void TearDown() override {
    // Sockets that were never opened are skipped. A test that closes one early must set it to
    // INVALID_SOCKET, or it would be closed twice.
    for (SOCKET s : {client, server, listener})
      if (s != INVALID_SOCKET) closesocket(s);
  }

  // Waits until FIONREAD reports count bytes, or gives up after five seconds.
  u_long WaitPending(SOCKET s, u_long count) {
    u_long pending = 0;
    for (int i = 0; i < 500; ++i) {
      EXPECT_EQ(ioctlsocket(s, FIONREAD, &pending), 0);
      if (pending >= count) break;
      WSAPOLLFD entry = {s, POLLIN, 0};
      WSAPoll(&entry, 1, 10);
    }
    // May be less than count after giving up, so the caller compares the result.
    return pending;
  }

  int port = 0;
  SOCKET listener = INVALID_SOCKET;
  SOCKET client = INVALID_SOCKET;
  SOCKET server = INVALID_SOCKET;
};

TEST(Winsock, StartupReportsTheVersionAsked) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  // The major version is in the low byte, so version 2.0 is 0x0002.
  EXPECT_EQ(data.wVersion, 0x0002);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(Pair, BytesTravelAndFionreadCountsThem) {
  const char text[] = "frame";
  EXPECT_EQ(send(client, text, 5, 0), 5);
  // TCP may deliver the bytes in pieces. Waiting for all five lets a single recv return them
  // together.
  EXPECT_EQ(WaitPending(server, 5), 5u);
  char got[8] = {};
  EXPECT_EQ(recv(server, got, static_cast<int>(sizeof(got)), 0), 5);
  EXPECT_STREQ(got, "frame");
  // Starts at a wrong value, so the zero below must come from the call.
  u_long pending = 99;
  EXPECT_EQ(ioctlsocket(server, FIONREAD, &pending), 0);
  EXPECT_EQ(pending, 0u);
}

TEST_F(Pair, SendToAClosedPeerFailsWithoutRaisingSigpipe) {
  closesocket(server);
  server = INVALID_SOCKET;
  char byte = 1;
  int result = 0;
  // The first send may be taken before the peer's reset arrives; a later one fails.
  for (int i = 0; i < 500 && result != SOCKET_ERROR; ++i) {
    // Writing to a broken connection can raise SIGPIPE, which by default ends the process. Here it
    // has to come back as an ordinary error.
    result = send(client, &byte, 1, 0);
    WSAPOLLFD entry = {client, POLLIN, 0};
    WSAPoll(&entry, 1, 10);
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
}

TEST_F(Pair, EndOfStreamIsARecvOfZero) {
  // Closes only the sending direction. The server reads this as the end of the stream, not as an
  // error.
  shutdown(client, SD_SEND);
  char byte;
  EXPECT_EQ(recv(server, &byte, 1, 0), 0);
}

TEST_F(Pair, NonBlockingRecvWithNothingPendingWouldBlock) {
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(server, FIONBIO, &on), 0);
  char byte;
  EXPECT_EQ(recv(server, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(Pair, ShutdownWakesAnAcceptBlockedInAnotherThread) {
  // Starts as something other than INVALID_SOCKET, so the final check shows that accept itself
  // returned the failure.
  SOCKET result = 0;
  std::thread waiter([&] {
    sockaddr_in address;
    int length = sizeof(address);
    result = accept(listener, reinterpret_cast<sockaddr*>(&address), &length);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // usually blocked by now; either way works
  EXPECT_EQ(shutdown(listener, SD_BOTH), 0);
  // The result may be read only after the join, since the other thread writes it.
  waiter.join();
  EXPECT_EQ(result, INVALID_SOCKET);
}

// Writes the bound port back into the address. The first call turns port 0 into a real port, and a
// second call with the same address then asks for that very port.
SOCKET ReusableListener(sockaddr_in& address) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int on = 1;
  // The option must be set before bind, which is where the address conflict is decided.
  EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof(on)), 0);
  EXPECT_EQ(bind(s, Address(address), sizeof(address)), 0);
  EXPECT_EQ(listen(s, 0), 0);
  socklen_t size = sizeof(address);
  getsockname(static_cast<int>(s), reinterpret_cast<sockaddr*>(&address), &size);
  return s;
}

TEST(Winsock, ReuseAddressLetsANewListenerBindWhileTheOldConnectionWaits) {
  sockaddr_in address = Loopback(0);
  SOCKET listener = ReusableListener(address);
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_EQ(connect(client, Address(address), sizeof(address)), 0);
  SOCKET server = accept(listener, nullptr, nullptr);
  ASSERT_NE(server, INVALID_SOCKET);
  // The side that closes first keeps the port in TIME_WAIT.
  closesocket(server);
  closesocket(listener);
  char byte;
  // A result of zero shows that the server's close has arrived. Closing the client after that
  // completes the shutdown in the intended order.
  EXPECT_EQ(recv(client, &byte, 1, 0), 0);
  closesocket(client);
  SOCKET again = ReusableListener(address);
  closesocket(again);
}

TEST(Winsock, NonBlockingConnectToAClosedPortReportsRefusal) {
  // A port that was free a moment ago.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(0);
  ASSERT_EQ(bind(probe, Address(address), sizeof(address)), 0);
  socklen_t size = sizeof(address);
  getsockname(static_cast<int>(probe), reinterpret_cast<sockaddr*>(&address), &size);
  // The probe never listened, and closing it frees the port, so a connection to it is refused.
  closesocket(probe);

  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  u_long on = 1;
  ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  int result = connect(s, Address(address), sizeof(address));
  // A non-blocking connect may fail at once or still be under way, and both are accepted. While
  // under way, the socket becomes writable when the attempt ends, whether it worked or not, and
  // SO_ERROR then tells the outcome.
  if (result == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
    WSAPOLLFD entry = {s, POLLOUT, 0};
    EXPECT_EQ(WSAPoll(&entry, 1, 5000), 1);
    int error = 0;
    int length = sizeof(error);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length), 0);
    EXPECT_EQ(error, WSAECONNREFUSED);
  } else {
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  }
  closesocket(s);
}

TEST(Winsock, CallsOnAnInvalidSocketFail) {
  char byte = 0;
  u_long pending = 0;
  EXPECT_EQ(send(INVALID_SOCKET, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(recv(INVALID_SOCKET, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(ioctlsocket(INVALID_SOCKET, FIONREAD, &pending), SOCKET_ERROR);
  // Even with a null result pointer the call must return an error and not write through it.
  EXPECT_EQ(ioctlsocket(INVALID_SOCKET, FIONREAD, nullptr), SOCKET_ERROR);
  EXPECT_EQ(accept(INVALID_SOCKET, nullptr, nullptr), INVALID_SOCKET);
}

}  // namespace
