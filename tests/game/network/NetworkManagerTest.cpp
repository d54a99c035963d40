#include "network/NetworkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/CMessage.h"
#include "support/FakePeer.h"

using nettest::Bytes;
using nettest::FakePeer;
using nettest::Frame;
using nettest::WaitFor;
using nettest::operator+;

namespace {

using MessagePtr = std::unique_ptr<CMessage>;

CMessage* MakeMove(uint16_t side, int16_t from, int16_t to) {
  CMessage* message = new CMessage();
  message->SetType(NET_MOVE);
  message->Write(&side, 2, TAG_INDEX).Write(&from, 2, TAG_SQUARE).Write(&to, 2, TAG_SQUARE);
  return message;
}

struct Move {
  uint16_t side = 99;
  int16_t from = -2;
  int16_t to = -2;
};

Move ReadMove(CMessage& message) {
  Move move;
  message.Rewind().Read(&move.side, 2, TAG_INDEX).Read(&move.from, 2, TAG_SQUARE).Read(&move.to, 2, TAG_SQUARE);
  return move;
}

CMessage* MakeEmpty(uint32_t type) {
  CMessage* message = new CMessage();
  message->SetType(type);
  return message;
}

// Collects count messages, or what arrived before the deadline.
std::vector<MessagePtr> ReceiveMessages(CNetworkManager& manager, size_t count, int timeoutMs = nettest::kPatienceMs) {
  std::vector<MessagePtr> got;
  WaitFor(
      [&] {
        while (CMessage* message = manager.Receive()) got.emplace_back(message);
        return got.size() >= count;
      },
      timeoutMs);
  return got;
}

std::vector<uint32_t> Types(const std::vector<MessagePtr>& messages) {
  std::vector<uint32_t> types;
  for (const MessagePtr& message : messages) types.push_back(message->type);
  return types;
}

// Short limits, so that the tests of them wait for milliseconds.
CNetworkManager::Timeouts ShortTimeouts(int setupMs, int stallMs = 10000) {
  CNetworkManager::Timeouts timeouts;
  timeouts.setupMs = setupMs;
  timeouts.stallMs = stallMs;
  return timeouts;
}

// The host's worker may not listen yet when Host returns: join until it does.
bool JoinWhenListening(CNetworkManager& joiner) {
  return WaitFor([&] { return joiner.Join("127.0.0.1"); });
}

long MillisecondsSince(nettest::Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(nettest::Clock::now() - start).count());
}

class TwoManagers : public ::testing::Test {
 protected:
  TwoManagers() : port(nettest::FreePort()), host(port), joiner(port) {}

  // Connected, and the host's game has taken the set-up, as a game would once its seats are set.
  void Connect() {
    host.Host();
    ASSERT_TRUE(JoinWhenListening(joiner));
    ASSERT_EQ(joiner.GetState(), CNetworkManager::STATE_CONNECTED);
    ASSERT_TRUE(WaitFor([&] { return host.GetState() == CNetworkManager::STATE_CONNECTED; }));
    host.SetupComplete();
    // The seat is taken: the host stops listening.
    ASSERT_TRUE(WaitFor([&] { return !nettest::IsListening(port); }));
  }

  int port;
  CNetworkManager host;
  CNetworkManager joiner;
};

TEST_F(TwoManagers, MessagesTravelBothWaysInOrder) {
  Connect();
  for (int16_t i = 0; i < 20; ++i) joiner.Send(MakeMove(1, i, static_cast<int16_t>(i + 9)));
  std::vector<MessagePtr> atHost = ReceiveMessages(host, 20);
  ASSERT_EQ(atHost.size(), 20u);
  for (int16_t i = 0; i < 20; ++i) {
    EXPECT_EQ(atHost[i]->type, static_cast<uint32_t>(NET_MOVE));
    Move move = ReadMove(*atHost[i]);
    EXPECT_EQ(move.side, 1);
    EXPECT_EQ(move.from, i);
    EXPECT_EQ(move.to, i + 9);
  }

  CMessage* chat = MakeEmpty(NET_CHAT);
  const std::string text = "good game";
  float seconds = 4.5f;
  uint8_t colour[4] = {10, 20, 30, 255};
  chat->Write(text.c_str(), static_cast<uint32_t>(text.size() + 1), TAG_STRING).Write(&seconds, 4, TAG_FLOAT);
  for (uint8_t c : colour) chat->Write(&c, 1, TAG_BYTE);
  host.Send(MakeEmpty(NET_SETUPREPLY));
  host.Send(chat);
  std::vector<MessagePtr> atJoiner = ReceiveMessages(joiner, 2);
  ASSERT_EQ(atJoiner.size(), 2u);
  EXPECT_EQ(atJoiner[0]->type, static_cast<uint32_t>(NET_SETUPREPLY));
  EXPECT_EQ(atJoiner[0]->PeekTag(), static_cast<uint32_t>(TAG_END));
  EXPECT_EQ(atJoiner[1]->type, static_cast<uint32_t>(NET_CHAT));
  char got[1025] = {};
  float gotSeconds = 0;
  uint8_t gotColour[4] = {};
  atJoiner[1]->Rewind().ReadString(got, 1024).Read(&gotSeconds, 4, TAG_FLOAT);
  for (uint8_t& c : gotColour) atJoiner[1]->Read(&c, 1, TAG_BYTE);
  EXPECT_STREQ(got, "good game");
  EXPECT_EQ(gotSeconds, 4.5f);
  EXPECT_EQ(Bytes(gotColour, gotColour + 4), Bytes(colour, colour + 4));
}

TEST_F(TwoManagers, DisconnectSendsWhatIsQueuedFirstAndThePeerSeesTheEnd) {
  Connect();
  for (int16_t i = 0; i < 3; ++i) host.Send(MakeMove(0, i, i));
  host.Disconnect();
  EXPECT_EQ(host.GetState(), CNetworkManager::STATE_IDLE);

  std::vector<MessagePtr> got = ReceiveMessages(joiner, 4);
  // The peer has gone: the joiner must not stay "connected", and it is told after the moves.
  EXPECT_EQ(Types(got), (std::vector<uint32_t>{NET_MOVE, NET_MOVE, NET_MOVE, NET_CONNECTIONLOST}));
  for (int16_t i = 0; i < 3 && i < int16_t(got.size()); ++i) EXPECT_EQ(ReadMove(*got[i]).from, i);
  EXPECT_TRUE(WaitFor([&] { return joiner.GetState() == CNetworkManager::STATE_IDLE; }));
  EXPECT_EQ(joiner.Receive(), nullptr);
  // The side that ended it is told nothing.
  EXPECT_EQ(host.Receive(), nullptr);
}

TEST_F(TwoManagers, ReceiveOnAnEmptyQueueIsNull) {
  EXPECT_EQ(host.Receive(), nullptr);
  Connect();
  EXPECT_EQ(host.Receive(), nullptr);
  EXPECT_EQ(joiner.Receive(), nullptr);
}

TEST_F(TwoManagers, HostingAgainAtOnceOnTheSamePortWorks) {
  Connect();
  joiner.Send(MakeEmpty(NET_HELLO));
  ASSERT_EQ(ReceiveMessages(host, 1).size(), 1u);
  host.Disconnect();
  joiner.Disconnect();

  // The old connection's TIME_WAIT must not stop the next host.
  Connect();
  joiner.Send(MakeEmpty(NET_HELLO));
  EXPECT_EQ(ReceiveMessages(host, 1).size(), 1u);
}

TEST_F(TwoManagers, HostTwiceLeavesOneWorkerAndStillAcceptsAPeer) {
  host.Host();
  host.Host();
  ASSERT_TRUE(JoinWhenListening(joiner));
  ASSERT_TRUE(WaitFor([&] { return host.GetState() == CNetworkManager::STATE_CONNECTED; }));
  joiner.Send(MakeEmpty(NET_HELLO));
  EXPECT_EQ(ReceiveMessages(host, 1).size(), 1u);
}

TEST_F(TwoManagers, MessagesQueuedWhileUnconnectedAreNotDeliveredToTheNextPeer) {
  host.Send(MakeMove(0, 1, 1));  // before any connection
  Connect();
  host.Send(MakeMove(0, 2, 2));
  std::vector<MessagePtr> got = ReceiveMessages(joiner, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(ReadMove(*got[0]).from, 2);
}

TEST_F(TwoManagers, HostAndJoinFirstEndTheEarlierConnection) {
  Connect();
  // Hosting anew drops the joiner; the joiner sees its peer go.
  host.Host();
  EXPECT_TRUE(WaitFor([&] { return joiner.GetState() == CNetworkManager::STATE_IDLE; }));
  EXPECT_EQ(Types(ReceiveMessages(joiner, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
  ASSERT_TRUE(JoinWhenListening(joiner));
  joiner.Send(MakeMove(1, 7, 7));
  std::vector<MessagePtr> got = ReceiveMessages(host, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(ReadMove(*got[0]).from, 7);
  host.SetupComplete();
  ASSERT_TRUE(WaitFor([&] { return !nettest::IsListening(port); }));

  // Joining again ends the connection in place; the host no longer listens, so it fails.
  EXPECT_FALSE(joiner.Join("127.0.0.1"));
  EXPECT_EQ(joiner.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_TRUE(WaitFor([&] { return host.GetState() == CNetworkManager::STATE_IDLE; }));
  EXPECT_EQ(Types(ReceiveMessages(host, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
}

TEST(NetworkManager, ConstructorMakesTheProcessWideInstance) {
  CNetworkManager* first = new CNetworkManager(nettest::FreePort());
  EXPECT_EQ(CNetworkManager::GetInstance(), first);
  EXPECT_EQ(first->GetState(), CNetworkManager::STATE_IDLE);
  delete first;
  EXPECT_EQ(CNetworkManager::GetInstance(), nullptr);
}

TEST(NetworkManager, DisconnectWithoutAConnectionDeletesQueuedMessages) {
  CNetworkManager manager(nettest::FreePort());
  manager.Send(MakeMove(0, 1, 2));
  manager.Send(nullptr);
  manager.Disconnect();
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  manager.Disconnect();
}

TEST(NetworkManager, HostingThenDisconnectingBeforeAnyPeerEndsTheWorker) {
  int port = nettest::FreePort();
  CNetworkManager manager(port);
  manager.Host();
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTING);
  // Wait until it listens, without becoming its peer. (Probing by binding the port raced with
  // the worker's own bind: when the probe held the port, the worker's bind failed, the host
  // went idle and the port never became taken.)
  ASSERT_TRUE(WaitFor([&] { return nettest::IsListening(port); }, 20000));
  auto start = nettest::Clock::now();
  manager.Disconnect();
  // The blocked accept is woken, not waited out.
  EXPECT_LT(MillisecondsSince(start), 1500);
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_EQ(manager.Receive(), nullptr);
  // Nobody listens any more.
  EXPECT_FALSE(nettest::IsListening(port));
  FakePeer probe;
  EXPECT_FALSE(probe.Connect(port, 0));
}

TEST(NetworkManager, HostOnAPortInUseFailsToIdle) {
  FakePeer squatter;
  ASSERT_TRUE(squatter.Listen());
  CNetworkManager manager(squatter.Port());
  manager.Host();
  EXPECT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_IDLE; }));
  // A waiting screen learns that no peer will come.
  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
}

struct JoinFailure {
  const char* name;
  std::string host;
};

class JoinFails : public ::testing::TestWithParam<JoinFailure> {};

TEST_P(JoinFails, QuicklyWithStateAndModeBackAtZero) {
  CNetworkManager manager(nettest::FreePort());  // nobody listens there
  manager.Send(MakeEmpty(NET_HELLO));
  auto start = nettest::Clock::now();
  EXPECT_FALSE(manager.Join(GetParam().host.c_str()));
  EXPECT_LT(MillisecondsSince(start), 10000);  // sooner than the connect time-out
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_EQ(manager.Receive(), nullptr);
  // It can be used again.
  EXPECT_FALSE(manager.Join(GetParam().host.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Hosts, JoinFails,
                         ::testing::Values(JoinFailure{"ClosedPort", "127.0.0.1"},
                                           JoinFailure{"UnresolvableName", "no-such-host.invalid"},
                                           JoinFailure{"EmptyName", ""},
                                           JoinFailure{"NameTooLong", std::string(300, 'a')}),
                         [](const ::testing::TestParamInfo<JoinFailure>& info) { return info.param.name; });

TEST(NetworkManager, JoinWithoutAHostNameFails) {
  CNetworkManager manager(nettest::FreePort());
  EXPECT_FALSE(manager.Join(nullptr));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
}

// A host whose accept queue is full drops the connection request without answering.
TEST(NetworkManager, JoinGivesUpOnAHostThatNeverAnswers) {
  FakePeer full;
  ASSERT_TRUE(full.Listen(0));
  // With a backlog of 0 the first connection fills the queue.
  FakePeer filler;
  ASSERT_TRUE(filler.Connect(full.Port(), 1000));
  const int timeoutMs = 300;
  CNetworkManager manager(full.Port(), timeoutMs);
  auto start = nettest::Clock::now();
  EXPECT_FALSE(manager.Join("127.0.0.1"));
  long elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, timeoutMs - 5);  // the waits count in whole milliseconds
  EXPECT_LT(elapsed, 10000);          // short of the 10 s default
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
}

// ---- against a raw peer that plays the host ----

class RawHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.Listen());
    manager.reset(new CNetworkManager(peer.Port()));
    ASSERT_TRUE(manager->Join("127.0.0.1"));
    ASSERT_TRUE(peer.Accept());
  }

  bool Lost() {
    return WaitFor([&] { return manager->GetState() == CNetworkManager::STATE_IDLE; }) && peer.WaitClosed();
  }

  FakePeer peer;
  std::unique_ptr<CNetworkManager> manager;
};

Bytes MoveFrame(uint16_t side, int16_t from, int16_t to) {
  MessagePtr message(MakeMove(side, from, to));
  std::unique_ptr<uint8_t[]> frame(message->Pack());
  return Bytes(frame.get(), frame.get() + 8 + message->Payload().size());
}

TEST_F(RawHost, AFrameSplitByteByByteArrivesOnceAndWhole) {
  Bytes frame = MoveFrame(1, 9, 18) + MoveFrame(0, 40, 33);
  for (uint8_t byte : frame) {
    ASSERT_TRUE(peer.Send(Bytes{byte}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // spreads the bytes over passes
  }
  std::vector<MessagePtr> got = ReceiveMessages(*manager, 2);
  ASSERT_EQ(got.size(), 2u);
  Move first = ReadMove(*got[0]);
  Move second = ReadMove(*got[1]);
  EXPECT_EQ(first.side, 1);
  EXPECT_EQ(first.from, 9);
  EXPECT_EQ(first.to, 18);
  EXPECT_EQ(second.from, 40);
  EXPECT_EQ(second.to, 33);
  EXPECT_EQ(manager->Receive(), nullptr);
  EXPECT_EQ(manager->GetState(), CNetworkManager::STATE_CONNECTED);
}

TEST_F(RawHost, SeveralFramesInOneSendArriveAsSeveralMessagesInOrder) {
  ASSERT_TRUE(peer.Send(Frame(NET_SETUP) + MoveFrame(0, 1, 2) + Frame(NET_OFFERDRAW) + Frame(NET_DECLINEDRAW)));
  std::vector<MessagePtr> got = ReceiveMessages(*manager, 4);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0]->type, static_cast<uint32_t>(NET_SETUP));
  EXPECT_EQ(got[1]->type, static_cast<uint32_t>(NET_MOVE));
  EXPECT_EQ(ReadMove(*got[1]).to, 2);
  EXPECT_EQ(got[2]->type, static_cast<uint32_t>(NET_OFFERDRAW));
  EXPECT_EQ(got[3]->type, static_cast<uint32_t>(NET_DECLINEDRAW));
}

TEST_F(RawHost, AnUnknownTypeIsDeliveredAndTheConnectionGoesOn) {
  // Types only this program makes are never taken from a peer: a forged end is dropped.
  ASSERT_TRUE(peer.Send(Frame(99, Bytes{1, 2, 3}) + Frame(NET_CONNECTIONLOST) + Frame(0xFFFFFFFFu) +
                        Frame(NET_HELLO)));
  std::vector<MessagePtr> got = ReceiveMessages(*manager, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->type, 99u);
  EXPECT_EQ(got[0]->Payload(), (Bytes{1, 2, 3}));
  EXPECT_EQ(got[1]->type, static_cast<uint32_t>(NET_HELLO));
  EXPECT_EQ(manager->GetState(), CNetworkManager::STATE_CONNECTED);
}

TEST_F(RawHost, SendsFramesThePeerCanRead) {
  manager->Send(MakeMove(1, 9, 18));
  EXPECT_EQ(peer.Receive(17), MoveFrame(1, 9, 18));
  manager->Send(MakeEmpty(NET_HELLO));
  EXPECT_EQ(peer.Receive(8), Frame(NET_HELLO));
}

TEST_F(RawHost, AFrameOfTheLargestAllowedLengthIsDelivered) {
  Bytes payload(CNetworkManager::MaxFrameBytes - 8, 0x5A);
  ASSERT_TRUE(peer.Send(Frame(NET_CHAT, payload)));
  std::vector<MessagePtr> got = ReceiveMessages(*manager, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->Payload(), payload);
  EXPECT_EQ(manager->GetState(), CNetworkManager::STATE_CONNECTED);
}

TEST_F(RawHost, APeerThatClosesIsNoticedAndWhatItSentFirstIsKept) {
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, Bytes{TAG_SQUARE, 1, 0})));
  peer.CloseConnection();
  EXPECT_TRUE(WaitFor([&] { return manager->GetState() == CNetworkManager::STATE_IDLE; }));
  std::vector<MessagePtr> got = ReceiveMessages(*manager, 2);
  EXPECT_EQ(Types(got), (std::vector<uint32_t>{NET_GAMEOVER, NET_CONNECTIONLOST}));
  EXPECT_EQ(manager->Receive(), nullptr);
  // Sending into the void neither crashes nor raises SIGPIPE.
  manager->Send(MakeEmpty(NET_HELLO));
  manager->Disconnect();
  EXPECT_EQ(manager->GetState(), CNetworkManager::STATE_IDLE);
}

TEST_F(RawHost, AFloodingPeerIsDisconnected) {
  Bytes flood;
  for (size_t i = 0; i < CNetworkManager::MaxIncoming + 50; ++i) flood = flood + Frame(NET_HELLO);
  ASSERT_TRUE(peer.Send(flood));
  EXPECT_TRUE(Lost());
  std::vector<MessagePtr> got = ReceiveMessages(*manager, CNetworkManager::MaxIncoming + 50, 200);
  ASSERT_EQ(got.size(), CNetworkManager::MaxIncoming + 1);
  EXPECT_EQ(got.back()->type, static_cast<uint32_t>(NET_CONNECTIONLOST));
}

struct BadLength {
  const char* name;
  uint32_t length;
};

class RawHostBadLength : public RawHost, public ::testing::WithParamInterface<BadLength> {};

TEST_P(RawHostBadLength, EndsTheConnectionAndDeliversNothingOfIt) {
  Bytes header;
  nettest::PutU32(header, GetParam().length);
  nettest::PutU32(header, NET_MOVE);
  // A valid frame first: it is kept.
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO) + header + Bytes(64, 0xEE)));
  EXPECT_TRUE(Lost());
  EXPECT_EQ(Types(ReceiveMessages(*manager, 2)), (std::vector<uint32_t>{NET_HELLO, NET_CONNECTIONLOST}));
  EXPECT_EQ(manager->Receive(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RawHostBadLength,
                         ::testing::Values(BadLength{"Zero", 0}, BadLength{"Four", 4}, BadLength{"Seven", 7},
                                           BadLength{"JustOverTheCap", CNetworkManager::MaxFrameBytes + 1},
                                           BadLength{"Seventy000", 70000}, BadLength{"AllOnes", 0xFFFFFFFFu}),
                         [](const ::testing::TestParamInfo<BadLength>& info) { return info.param.name; });

// ---- against a raw peer that joins ----

class RawJoiner : public ::testing::Test {
 protected:
  RawJoiner() : port(nettest::FreePort()), manager(port) {}

  void SetUp() override {
    manager.Host();
    ASSERT_TRUE(peer.Connect(port));
  }

  int port;
  CNetworkManager manager;
  FakePeer peer;
};

TEST_F(RawJoiner, APeerThatLeavesBeforeTheSetUpFreesTheSeat) {
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
  peer.CloseConnection();
  // Told in order, and hosting goes on.
  EXPECT_EQ(Types(ReceiveMessages(manager, 2)), (std::vector<uint32_t>{NET_HELLO, NET_CONNECTIONLOST}));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTING);
  FakePeer next;
  ASSERT_TRUE(next.Connect(port));
  ASSERT_TRUE(next.Send(Frame(NET_HELLO)));
  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_HELLO}));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTED);
  manager.Disconnect();
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_TRUE(next.WaitClosed());
}

TEST_F(RawJoiner, APeerThatSendsNothingIsDisconnectedCleanly) {
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  EXPECT_EQ(manager.Receive(), nullptr);
  manager.Disconnect();
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_TRUE(peer.WaitClosed());
}

TEST_F(RawJoiner, APeerThatSendsHalfAHeaderAndStallsDoesNotHoldDisconnect) {
  ASSERT_TRUE(peer.Send(Bytes{14, 0}));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  manager.Disconnect();
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
  EXPECT_EQ(manager.Receive(), nullptr);
}

// The peer reads nothing, so the worker ends up blocked in send; Disconnect must free it.
TEST_F(RawJoiner, DisconnectWakesASendThePeerNeverTakes) {
  int small = 4096;
  setsockopt(peer.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  Bytes text(60000, 'x');
  text.back() = 0;
  for (int i = 0; i < 400; ++i) {
    CMessage* chat = MakeEmpty(NET_CHAT);
    chat->Write(text.data(), static_cast<uint32_t>(text.size()), TAG_STRING);
    manager.Send(chat);
  }
  auto start = nettest::Clock::now();
  manager.Disconnect();
  EXPECT_LT(MillisecondsSince(start), 10000);
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_IDLE);
}

}  // namespace

namespace {

// ---- the host's one seat and the time limits ----

class HostWithDeadline : public ::testing::Test {
 protected:
  static constexpr int kSetupMs = 300;
  HostWithDeadline() : port(nettest::FreePort()), manager(port, ShortTimeouts(kSetupMs)) {}

  void SetUp() override { manager.Host(); }

  int port;
  CNetworkManager manager;
};

TEST_F(HostWithDeadline, ASilentFirstConnectionIsDroppedAndTheNextPeerGetsTheSeat) {
  // Before the connection, so before its set-up time starts, however late the host takes it.
  auto start = nettest::Clock::now();
  FakePeer silent;
  ASSERT_TRUE(silent.Connect(port));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  // The real opponent comes while the silent one holds the seat: it waits in the queue.
  FakePeer opponent;
  ASSERT_TRUE(opponent.Connect(port));
  ASSERT_TRUE(opponent.Send(Frame(NET_HELLO)));

  EXPECT_TRUE(silent.WaitClosed());
  EXPECT_GE(MillisecondsSince(start), kSetupMs);
  // The game hears of the seat coming free, then of the opponent.
  EXPECT_EQ(Types(ReceiveMessages(manager, 2)), (std::vector<uint32_t>{NET_CONNECTIONLOST, NET_HELLO}));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTED);

  // The set-up completes: the opponent stays past the set-up time and nobody else gets in.
  manager.SetupComplete();
  ASSERT_TRUE(WaitFor([&] { return !nettest::IsListening(port); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kSetupMs));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTED);
  manager.Send(MakeEmpty(NET_SETUP));
  EXPECT_EQ(opponent.Receive(8), Frame(NET_SETUP));
  FakePeer late;
  EXPECT_FALSE(late.Connect(port, 0));
  EXPECT_EQ(manager.Receive(), nullptr);
}

TEST_F(HostWithDeadline, APeerThatGreetsButNeverCompletesIsDroppedToo) {
  FakePeer stalling;
  ASSERT_TRUE(stalling.Connect(port));
  ASSERT_TRUE(stalling.Send(Frame(NET_HELLO)));
  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_HELLO}));
  EXPECT_TRUE(stalling.WaitClosed());
  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
  EXPECT_TRUE(WaitFor([&] { return nettest::IsListening(port); }));
  EXPECT_EQ(manager.GetState(), CNetworkManager::STATE_CONNECTING);
}

// What the game sends before it has heard that its peer went was meant for that peer: the next
// one never sees it, and a set-up completed for the gone peer does not keep the next one.
TEST_F(HostWithDeadline, WhatIsSentBeforeTheLossIsReceivedNeverReachesTheNextPeer) {
  FakePeer first;
  ASSERT_TRUE(first.Connect(port));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  first.CloseConnection();
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTING; }));
  manager.Send(MakeMove(0, 1, 1));  // answers the first peer
  FakePeer second;
  ASSERT_TRUE(second.Connect(port));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  manager.SetupComplete();  // still about the first peer: ignored

  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
  manager.Send(MakeMove(0, 2, 2));
  EXPECT_EQ(second.Receive(17), MoveFrame(0, 2, 2));
  // The second peer was never confirmed, so its set-up time still runs out.
  EXPECT_TRUE(second.WaitClosed());
}

struct Stall {
  const char* name;
  Bytes bytes;  // sent at once; the rest never comes
  int trickleMs;  // when not 0, one more byte of the frame this often
};

class RawHostStall : public ::testing::TestWithParam<Stall> {};

TEST_P(RawHostStall, AFrameLeftHalfSentEndsTheConnection) {
  const int stallMs = 300;
  FakePeer peer;
  ASSERT_TRUE(peer.Listen());
  CNetworkManager manager(peer.Port(), ShortTimeouts(10000, stallMs));
  ASSERT_TRUE(manager.Join("127.0.0.1"));
  ASSERT_TRUE(peer.Accept());
  // Before the frame's first byte is sent, so before the limit starts, however soon it is read.
  auto start = nettest::Clock::now();
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW) + GetParam().bytes));
  // Far past the limit: a limit that progress stretched would end the connection only after it.
  const long windowMs = 10000;
  if (GetParam().trickleMs > 0) {
    // Progress does not stretch the limit: it counts from the frame's first byte.
    while (manager.GetState() == CNetworkManager::STATE_CONNECTED && MillisecondsSince(start) < windowMs) {
      if (!peer.Send(Bytes{0})) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(GetParam().trickleMs));
    }
  }
  EXPECT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_IDLE; }));
  EXPECT_GE(MillisecondsSince(start), stallMs);
  EXPECT_LT(MillisecondsSince(start), windowMs);
  EXPECT_EQ(Types(ReceiveMessages(manager, 2)), (std::vector<uint32_t>{NET_OFFERDRAW, NET_CONNECTIONLOST}));
  EXPECT_TRUE(peer.WaitClosed());
}

Bytes Header(uint32_t length, uint32_t type) {
  Bytes header;
  nettest::PutU32(header, length);
  nettest::PutU32(header, type);
  return header;
}

INSTANTIATE_TEST_SUITE_P(Frames, RawHostStall,
                         ::testing::Values(Stall{"HalfALength", Bytes{14, 0}, 0},
                                           Stall{"HeaderOnly", Header(14, NET_MOVE), 0},
                                           Stall{"PartOfTheFields", Header(14, NET_MOVE) + Bytes{TAG_INDEX, 1}, 0},
                                           Stall{"Trickle", Header(1000, NET_CHAT), 20}),
                         [](const ::testing::TestParamInfo<Stall>& info) { return info.param.name; });

TEST(NetworkManager, APeerThatReadsNothingEndsTheConnectionOnceASendStalls) {
  const int stallMs = 300;
  int port = nettest::FreePort();
  CNetworkManager manager(port, ShortTimeouts(10000, stallMs));
  manager.Host();
  FakePeer peer;
  ASSERT_TRUE(peer.Connect(port));
  int small = 4096;
  setsockopt(peer.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  ASSERT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_CONNECTED; }));
  manager.SetupComplete();
  Bytes text(60000, 'x');
  text.back() = 0;
  for (int i = 0; i < 100; ++i) {
    CMessage* chat = MakeEmpty(NET_CHAT);
    chat->Write(text.data(), static_cast<uint32_t>(text.size()), TAG_STRING);
    manager.Send(chat);
  }
  EXPECT_TRUE(WaitFor([&] { return manager.GetState() == CNetworkManager::STATE_IDLE; }));
  EXPECT_EQ(Types(ReceiveMessages(manager, 1)), (std::vector<uint32_t>{NET_CONNECTIONLOST}));
  // The worker has ended by itself: nothing is left to wait for.
  auto start = nettest::Clock::now();
  manager.Disconnect();
  EXPECT_LT(MillisecondsSince(start), 1000);
}

}  // namespace
