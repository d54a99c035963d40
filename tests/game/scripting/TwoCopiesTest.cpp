// Two copies of the game program play three games over loopback. Two applications cannot share
// one process (the application, its client, records and network are process-wide), so this test
// program starts itself twice, as copy A (Ann) and copy B (Bob), each a real application with its
// own run folder and registry that plays its seats as the game screen would: the games are set
// up by hosting as either side, played to a natural end with a multi-capture and crownings, to a
// draw both agree and to a resignation, with chat both ways and a declined offer on the way. Each
// copy records each game once: the test compares both copies' "games.PDN" and "scores.dat" byte
// for byte with what the games must leave.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Graphics/TextConsole.h"
#include "lua/LuaBridge.h"
#include "records/Scores.h"
#include "support/ProcessSupport.h"
#include "NetworkPlayFixture.h"

namespace nettest {
namespace {

using Ply = ScriptedPeer::Ply;

// A game of 23 plies that the first side wins when the second has no move left: captures,
// crownings at 60 and 58, and a king's fourfold capture (ply 13) and a double capture (ply 19).
const std::vector<Ply> kGame = {
    {{17, 24}}, {{44, 35}}, {{21, 30}}, {{46, 37}}, {{30, 44}}, {{51, 37}}, {{10, 17}}, {{42, 33}},
    {{24, 42}}, {{60, 51}}, {{42, 60}}, {{58, 51}}, {{60, 46}, {46, 28}, {28, 42}, {42, 60}},
    {{62, 53}}, {{60, 46}}, {{55, 37}}, {{19, 26}}, {{40, 33}}, {{26, 40}, {40, 58}}, {{56, 49}},
    {{58, 40}}, {{37, 30}}, {{23, 37}}};

// Its moves in the record's notation.
const char kGameMoves[] =
    "1. 9-13 23-18 2. 11-16 24-19 3. 16x23 26x19 4. 6-9 22-17 \n"
    "5. 13x22 31-26 6. 22x31 30-26 7. 31x24x15x22x31 32-27 8. 31x24 28x19 \n"
    "9. 10-14 21-17 10. 14x21x30 29-25 11. 30x21 19-16 12. 12x19 ";

enum class End { kNoMoveLeft, kDrawAgreed, kResigned };

struct Game {
  char host;        // the copy that hosts
  int hostSeat;     // and the seat it plays
  size_t plies;     // of kGame, played before the end
  End end;          // a draw is offered, or the game resigned, by the side to move then
  const char* moves;  // in the record
  const char* result;
  int chatBefore;         // before this ply its mover chats and waits for the answer
  int declinedOfferBefore;  // before this ply its mover offers a draw, which is declined
};

const Game kGames[] = {
    {'A', 0, kGame.size(), End::kNoMoveLeft, kGameMoves, "1-0", 2, 4},
    {'A', 1, 4, End::kDrawAgreed, "1. 9-13 23-18 2. 11-16 24-19 ", "1/2-1/2", -1, -1},
    {'B', 0, 3, End::kResigned, "1. 9-13 23-18 2. 11-16 ", "1-0", -1, -1},
};

struct Person {
  char copy;
  const char* name;
  int avatar;
};
const Person kPeople[] = {{'A', "Ann", 3}, {'B', "Bob", 8}};

int SeatOf(char copy, const Game& game) { return copy == game.host ? game.hostSeat : 1 - game.hostSeat; }

// ---- one copy ----

class Copy : public NetworkPlay {
 protected:
  void SetUp() override {
    const char* copy = std::getenv("QUORVANE_COPY");
    if (!copy || !std::getenv("QUORVANE_COPY_OUT")) GTEST_SKIP() << "a copy of the two-copies test";
    me = &kPeople[copy[0] == 'A' ? 0 : 1];
    playerName = me->name;
    playerAvatar = me->avatar;
    NetworkPlay::SetUp();
    Network().SetPort(std::atoi(std::getenv("QUORVANE_COPY_PORT")));
    // Moves play out in a few frames and console lines stay a while.
    clock.emplace(kFrameSeconds);
  }

  static constexpr double kFrameSeconds = 0.05;

  // A frame; what the screen heard, and the answer to a chat line.
  void Step() {
    host.Frame();
    usleep(200);
    for (const std::string& event : host.TakeEvents()) {
      const int code = std::atoi(event.c_str() + event.find(',') + 1);
      heard.push_back(code);
      if (code == 108) seat = std::atoi(event.c_str());
    }
    // Console lines run out on the stepped clock, which runs as fast as the frames of the waits
    // for the other copy: each line counts as shown from the frame it first stands in.
    for (const CTextConsoleLine& line : App().GetConsole()->GetLines()) m_shown.insert(line.text);
    if (!m_answered && Shown("good luck")) {
      host.Run("AddChatMessage('thank you', 60)");
      m_answered = true;
    }
  }
  bool Until(const std::function<bool()>& condition) {
    return nettest::WaitFor(
        [&] {
          Step();
          return condition();
        },
        30000);
  }
  // In this game, at any frame so far.
  bool Shown(const std::string& text) const { return m_shown.count(text) > 0; }
  bool Idle() {
    CCheckersClient* client = Client();
    return client && !client->GetMovingPiece() && !client->GetQueuedMoveCount();
  }

  void Play(char me, const Game& game) {
    SCOPED_TRACE(std::string("the game hosted by ") + game.host);
    m_answered = false;
    m_shown.clear();
    host.Run(game.end == End::kDrawAgreed ? "function answerOffer() AcceptDraw() EndGame(0) end"
                                          : "function answerOffer() DeclineDraw() end");
    heard.clear();
    seat = -1;
    if (me == game.host) {
      host.Run(std::string("HostMPGame(") + (game.hostSeat == 0 ? "1" : "0") + ") StartGame()");
    } else {
      // Until the other copy hosts.
      ASSERT_TRUE(Until([&] { return host.Number("JoinMPGame('127.0.0.1')") == 1; }));
      host.Run("StartGame()");
    }
    ASSERT_TRUE(Until([&] { return seat >= 0; }));
    EXPECT_EQ(SeatOf(me, game), seat);

    CCheckersEngine board;  // where the game should stand
    board.Reset();
    board.NewGame();
    for (size_t i = 0; i <= game.plies && i < kGame.size(); ++i) {
      const int mover = int(i % 2);
      if (i == game.plies) {
        if (mover == seat && game.end == End::kDrawAgreed) host.Run("OfferDraw()");
        if (mover == seat && game.end == End::kResigned) host.Run(mover == 0 ? "EndGame(-1)" : "EndGame(1)");
        break;
      }
      if (mover == seat) {
        ASSERT_TRUE(Until([&] { return Idle() && Engine().GetSideToMove() == uint32_t(seat); }));
        if (int(i) == game.chatBefore) {
          host.Run("AddChatMessage('good luck', 60)");
          ASSERT_TRUE(Until([&] { return Shown("thank you"); }));
        }
        if (int(i) == game.declinedOfferBefore) {
          host.Run("OfferDraw()");
          ASSERT_TRUE(Until([&] { return std::count(heard.begin(), heard.end(), 116) == 1; }));
        }
        for (const ScriptedPeer::Hop& hop : kGame[i]) {
          bool accepted = false;
          delete Client()->GetPlayer(seat)->MakeMove(int8_t(hop.from), int8_t(hop.to), &accepted);
          ASSERT_TRUE(accepted) << "ply " << i + 1;
        }
      }
      for (const ScriptedPeer::Hop& hop : kGame[i]) delete board.MakeMove(int8_t(hop.from), int8_t(hop.to));
      ASSERT_TRUE(Until([&] { return ScriptedPeer::Board(Engine()) == ScriptedPeer::Board(board); }))
          << "ply " << i + 1;
    }
    ASSERT_TRUE(Until([&] { return Client()->IsRecorded(); }));
    // The end was heard once, and nothing came after it: no echo. What the other copy sent
    // before a line it sends once it has recorded the game has been handled here by the time
    // that line shows.
    host.Run(std::string("AddChatMessage('recorded by ") + me + "', 60)");
    ASSERT_TRUE(Until([&] { return Shown(std::string("recorded by ") + (me == 'A' ? 'B' : 'A')); }));
    for (int i = 0; i < 20; ++i) Step();
    const auto count = [&](int code) { return std::count(heard.begin(), heard.end(), code); };
    const bool resignedThere = game.end == End::kResigned && SeatOf(me, game) != int(game.plies % 2);
    EXPECT_EQ(game.end == End::kNoMoveLeft || resignedThere ? 1 : 0, count(102));
    EXPECT_EQ(0, count(103));
    EXPECT_EQ(0, count(117));
    if (game.chatBefore >= 0) {
      EXPECT_TRUE(Shown("good luck"));
      EXPECT_TRUE(Shown("thank you"));
    }
  }

  const Person* me = nullptr;
  int seat = -1;
  std::vector<int> heard;

 private:
  std::optional<testsupport::SteppedClock> clock;
  bool m_answered = false;
  std::set<std::string> m_shown;
};

// Runs only as a copy, started by the test below.
TEST_F(Copy, PlaysTheGames) {
  for (const Game& game : kGames) {
    Play(me->copy, game);
    if (HasFatalFailure()) return;
  }
  for (const char* file : {"games.PDN", "scores.dat"})
    std::filesystem::copy_file(host.Path(file), std::filesystem::path(std::getenv("QUORVANE_COPY_OUT")) / file,
                               std::filesystem::copy_options::overwrite_existing);
}

// ---- what the two copies must leave ----

// A copy's game records: its own person by name, the other as "Network <name>".
std::string ExpectedRecords(const Person& me, const Person& other) {
  std::string records;
  for (const Game& game : kGames) {
    const int seat = SeatOf(me.copy, game);
    const std::string mine = me.name, theirs = std::string("Network ") + other.name;
    records += "[Black \"" + (seat == 1 ? mine : theirs) + "\"]\n";
    records += "[White \"" + (seat == 0 ? mine : theirs) + "\"]\n";
    records += std::string("[Result \"") + game.result + "\"]\n" + game.moves + game.result + "\n\n";
  }
  return records;
}

// The move scores the engine gives one side.
struct SeatScores : IMoveScores {
  void AddMoveScore(int player, float delta) override { score[player] += delta; }
  float score[2] = {0, 0};
};

// A copy's one record: its person, the avatar, the best arcade score (the truncated score after
// each of its steps, the rounded score at each game's end) and no results against the computer.
std::string ExpectedScores(const Person& me) {
  int32_t best = 0;
  for (const Game& game : kGames) {
    const int seat = SeatOf(me.copy, game);
    CCheckersEngine engine;
    SeatScores scores;
    engine.SetMoveScores(&scores);
    engine.Reset();
    engine.NewGame();
    for (size_t i = 0; i < game.plies; ++i)
      for (const ScriptedPeer::Hop& hop : kGame[i]) {
        delete engine.MakeMove(int8_t(hop.from), int8_t(hop.to));
        if (int(i % 2) == seat) best = std::max(best, LuaToInt32(scores.score[seat]));
      }
    best = std::max(best, LuaToInt32(double(scores.score[seat]) + 0.5));
  }
  PlayerRecord record = {};
  std::strcpy(record.name, me.name);
  record.avatar = me.avatar;
  record.arcadeScore = best;
  std::string bytes = "0 -1\n";  // the player name's record; no hot-seat name
  bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  return bytes;
}

TEST(TwoCopies, PlayOverLoopbackAndEachRecordsEveryGameOnce) {
  if (std::getenv("QUORVANE_COPY")) GTEST_SKIP() << "only the copies run here";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string port = std::to_string(FreePort());
  testsupport::TempDir dirs[2];
  pid_t copies[2];
  for (int i = 0; i < 2; ++i)
    copies[i] = testsupport::StartProcess(self, {"--gtest_filter=Copy.PlaysTheGames", "--gtest_brief=1"}, dirs[i].path(),
                                          {{"QUORVANE_COPY", std::string(1, kPeople[i].copy)},
                                           {"QUORVANE_COPY_PORT", port},
                                           {"QUORVANE_COPY_OUT", dirs[i].path().string()}});
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kPeople[i].name);
    EXPECT_EQ(0, testsupport::WaitProcess(copies[i], std::chrono::minutes(3)))
        << testsupport::ReadFile(dirs[i] / "stderr.txt");
    EXPECT_EQ(ExpectedRecords(kPeople[i], kPeople[1 - i]), testsupport::ReadFile(dirs[i] / "games.PDN"));
    EXPECT_EQ(ExpectedScores(kPeople[i]), testsupport::ReadFile(dirs[i] / "scores.dat"));
  }
}

}  // namespace
}  // namespace nettest
