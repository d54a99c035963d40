/*
 * Drives CSocket against a peer on this machine and pins how each kind of call reports trouble:
 * Connect and Listen throw a CSocketException with a fixed text, while Send and Receive answer -1.
 * The fixture lets the peer listen, connects, then accepts, so its tests begin with both ends
 * open. Results that wait on the kernel to deliver data or a close are polled with WaitFor, not
 * checked once.
 */
#include "network/Socket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "support/FakePeer.h"

using nettest::Bytes;
using nettest::FakePeer;
using nettest::WaitFor;

namespace {

std::string ConnectError(const char* host, int port) {
  CSocket socket;
  try {
    socket.Connect(host, port);
  } catch (const CSocketException& e) {
    return e.GetText();
  }
  return "connected";
}

TEST(Socket, ConnectFailuresThrowTheirTexts) {
  EXPECT_EQ(ConnectError(nullptr, nettest::FreePort()), "Invalid parameters");
  // The .invalid top-level domain is reserved, so this name fails at the lookup, before a
  // connection is tried.
  EXPECT_EQ(ConnectError("no-such-host.invalid", nettest::FreePort()), "Unable to solve this address");
  EXPECT_EQ(ConnectError("127.0.0.1", nettest::FreePort()), "connect() failed");
}

TEST(Socket, ConnectTakesADottedAddressOrAName) {
  FakePeer peer;
  ASSERT_TRUE(peer.Listen());
  EXPECT_EQ(ConnectError("127.0.0.1", peer.Port()), "connected");
  EXPECT_EQ(ConnectError("localhost", peer.Port()), "connected");
}

TEST(Socket, ListenOnAPortTakenByAnotherListenerThrows) {
  FakePeer squatter;
  ASSERT_TRUE(squatter.Listen());
  CSocket socket;
  try {
    socket.Listen(squatter.Port());
    FAIL() << "bound a port in use";
  } catch (const CSocketException& e) {
    EXPECT_STREQ(e.GetText(), "bind() failed");
  }
}

TEST(SocketException, KeepsAtMost127Characters) {
  CSocketException e(std::string(300, 'z').c_str());
  EXPECT_EQ(std::string(e.GetText()), std::string(127, 'z'));
}

class ConnectedSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    // The peer listens first because Connect needs its port. Accept can come last on the same
    // thread, since the kernel completes a connection to a listening port by itself.
    ASSERT_TRUE(peer.Listen());
    ASSERT_NO_THROW(socket.Connect("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
  }

  FakePeer peer;
  CSocket socket;
};

TEST_F(ConnectedSocket, ReceiveNeverBlocksAndTellsAGonePeerApart) {
  char buffer[16];
  EXPECT_EQ(socket.Receive(nullptr, 4), -1);
  EXPECT_EQ(socket.Receive(buffer, 0), -1);
  EXPECT_EQ(socket.Receive(buffer, sizeof(buffer)), 0);  // nothing pending

  ASSERT_TRUE(peer.Send(Bytes{1, 2, 3, 4, 5}));
  // Waiting for the full five bytes makes the next counts exact: reading 2 leaves 3.
  ASSERT_TRUE(WaitFor([&] { return socket.GetPendingBytes() == 5; }));
  EXPECT_EQ(socket.Receive(buffer, 2), 2);
  EXPECT_EQ(socket.GetPendingBytes(), 3u);
  EXPECT_EQ(socket.Receive(buffer, sizeof(buffer)), 3);
  EXPECT_EQ(buffer[2], 5);

  peer.CloseConnection();
  // Plain recv reports an orderly close as 0, but here 0 already means nothing pending, so a
  // closed peer has to show as -1.
  EXPECT_TRUE(WaitFor([&] { return socket.Receive(buffer, sizeof(buffer)) == -1; }));
}

TEST_F(ConnectedSocket, SendDeliversABufferLargerThanTheSocketTakesAtOnce) {
  Bytes data(8 * 1024 * 1024);
  // i * 31 alone repeats every 256 bytes. With i / 251 added, byte 0 is 0 but byte 256 is 1, so a
  // lost or swapped block shows up.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + i / 251);
  Bytes got;
  // The peer has to drain while Send runs, as 8 MiB is more than the socket takes at once.
  std::thread reader([&] { got = peer.Receive(data.size(), 20000); });
  EXPECT_EQ(socket.Send(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  reader.join();
  EXPECT_TRUE(got == data);
}

TEST_F(ConnectedSocket, SendToAGonePeerFailsWithoutSigpipe) {
  peer.CloseConnection();
  char byte = 0;
  EXPECT_EQ(socket.Send(nullptr, 1), -1);
  EXPECT_EQ(socket.Send(&byte, 0), -1);
  // The first sends may still be taken by the kernel; once the reset is back they fail.
  EXPECT_TRUE(WaitFor([&] { return socket.Send(&byte, 1) == -1; }));
}

TEST_F(ConnectedSocket, ShutdownWakesAReceiverAndCloseTwiceIsHarmless) {
  socket.Shutdown();
  EXPECT_TRUE(peer.WaitClosed());
  socket.Close();
  socket.Close();
  char buffer[4];
  EXPECT_EQ(socket.Receive(buffer, 4), -1);
  EXPECT_EQ(socket.GetPendingBytes(), 0u);
}

TEST(Socket, AcceptReturnsThePeerAndNullOnceShutDown) {
  int port = nettest::FreePort();
  CSocket listener;
  ASSERT_NO_THROW(listener.Listen(port));
  FakePeer peer;
  ASSERT_TRUE(peer.Connect(port));
  std::unique_ptr<CSocket> accepted(listener.Accept());
  ASSERT_NE(accepted, nullptr);
  ASSERT_TRUE(peer.Send(Bytes{7}));
  char byte = 0;
  EXPECT_TRUE(WaitFor([&] { return accepted->Receive(&byte, 1) == 1; }));
  EXPECT_EQ(byte, 7);

  // Another thread blocked in accept is released by shutdown.
  CSocket* result = reinterpret_cast<CSocket*>(1);
  // result starts as a non-null pointer that is never dereferenced, so the null seen after join
  // must come from Accept.
  std::thread waiter([&] { result = listener.Accept(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // usually inside accept by now; either way works
  listener.Shutdown();
  waiter.join();
  EXPECT_EQ(result, nullptr);
}

}  // namespace
