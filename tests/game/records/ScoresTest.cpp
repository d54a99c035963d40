#include "records/Scores.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "records/GameSettings.h"
#include "support/TestSupport.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Builds the bytes of one stored record. Each counter is given as an index into results and its
// value.
std::string Record(const std::string& name, int32_t avatar = 0, int32_t arcade = 0,
                   std::initializer_list<std::pair<int, int32_t>> counters = {}) {
  PlayerRecord r;
  // Clears padding and unused name bytes too, since whole files are compared.
  std::memset(&r, 0, sizeof r);
  // A name of 64 characters fills the field and leaves no terminating zero, which
  // LoadedNameIsAlwaysTerminated depends on.
  std::memcpy(r.name, name.data(), std::min<size_t>(name.size(), 64));
  r.avatar = avatar;
  r.arcadeScore = arcade;
  for (const auto& c : counters) r.results[c.first] = c.second;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Runs what in a child process whose files cannot grow past limit bytes: a write beyond it fails
// with EFBIG, as on a full disk. True when the child ran it to the end.
bool RunWithFileSizeLimit(off_t limit, const std::function<void()>& what) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size;
    if (getrlimit(RLIMIT_FSIZE, &size) != 0) _exit(1);
    size.rlim_cur = rlim_t(limit);
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(1);
    what();
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives each test its own working directory, because scores.dat is a relative path, and its own
// registry, because CGameSettings objects write to it when destroyed. cwd_ is declared after dir_,
// so the process leaves the directory before dir_ is destroyed.
class ScoresTest : public ::testing::Test {
 protected:
  ScoresTest() : cwd_(dir_.path()) {
    if (const char* old = getenv("QUORVANE_REGISTRY_DIR")) old_ = old;
    setenv("QUORVANE_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
  }
  ~ScoresTest() override {
    if (old_)
      setenv("QUORVANE_REGISTRY_DIR", old_->c_str(), 1);
    else
      unsetenv("QUORVANE_REGISTRY_DIR");
  }
  std::string File() { return ReadFile(dir_ / "scores.dat"); }

  testsupport::TempDir dir_;
  testsupport::ScopedWorkingDir cwd_;
  std::optional<std::string> old_;
};

}  // namespace

TEST_F(ScoresTest, FirstRunCreatesRecordsOnAsking) {
  CScores scores;
  EXPECT_EQ(GetScores(), &scores);
  EXPECT_EQ(scores.GetPlayerCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "scores.dat"));
  // Asking about an unknown name is not a pure read: it adds a zeroed record and saves the file.
  // An empty name further down gets the same 0 but no record.
  EXPECT_EQ(scores.GetAvatar("Ann"), 0);
  EXPECT_EQ(scores.GetPlayerCount(), 1);
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "scores.dat.tmp"));
  EXPECT_EQ(scores.GetAvatar(""), 0);
  EXPECT_EQ(scores.FindRecord(""), nullptr);
  EXPECT_EQ(scores.GetPlayerCount(), 1);
}

TEST_F(ScoresTest, HeaderNamesTheSettingsPlayers) {
  CGameSettings settings;
  settings.SetPlayerName("Bob");
  settings.SetHotseatName("Ann");
  CScores scores(&settings);
  scores.SetAvatar(2, "Ann");
  // Ann is record 0, and Bob has no record yet, hence -1 for the player. Once he is added as
  // record 1, the header becomes 1 0.
  EXPECT_EQ(File(), "-1 0\n" + Record("Ann", 2));
  scores.SetAvatar(5, "Bob");
  EXPECT_EQ(File(), "1 0\n" + Record("Ann", 2) + Record("Bob", 5));
}

TEST_F(ScoresTest, LoadingSetsTheSettingsNames) {
  WriteFile(dir_ / "scores.dat", "1 0\n" + Record("Ann", 4) + Record("Bob", 7, 300));
  CGameSettings settings;
  CScores scores(&settings);
  EXPECT_EQ(settings.GetPlayerName(), "Bob");
  EXPECT_EQ(settings.GetHotseatName(), "Ann");
  EXPECT_EQ(scores.GetPlayerCount(), 2);
  EXPECT_EQ(scores.GetArcadeScore("Bob"), 300);
  // Saving again gives the same bytes.
  scores.Save();
  EXPECT_EQ(File(), "1 0\n" + Record("Ann", 4) + Record("Bob", 7, 300));
}

TEST_F(ScoresTest, HeaderBeyondTheRecordsChangesNoName) {
  // There is one record, so number 5 points past the end.
  WriteFile(dir_ / "scores.dat", "5 -1\n" + Record("Ann"));
  CGameSettings settings;
  settings.SetPlayerName("Zed");
  CScores scores(&settings);
  EXPECT_EQ(settings.GetPlayerName(), "Zed");
}

// Numbers too large for a record number name no record, rather than wrapping round to one.
TEST_F(ScoresTest, HeaderNumbersOutOfRangeChangeNoName) {
  // Cut to 32 bits, 4294967296 would become 0 and 4294967297 would become 1, which is why two
  // records are present. The last number does not fit 64 bits either; the 0 after it would name
  // Ann, yet the hotseat name stays as well.
  for (const char* header : {"4294967296 4294967297\n", "-4294967296 -1\n", "99999999999999999999 0\n"}) {
    SCOPED_TRACE(header);
    WriteFile(dir_ / "scores.dat", header + Record("Ann") + Record("Bob"));
    CGameSettings settings;
    settings.SetPlayerName("Zed");
    settings.SetHotseatName("Yan");
    CScores scores(&settings);
    EXPECT_EQ(scores.GetPlayerCount(), 2);
    EXPECT_EQ(settings.GetPlayerName(), "Zed");
    EXPECT_EQ(settings.GetHotseatName(), "Yan");
  }
}

TEST_F(ScoresTest, DamagedFiles) {
  struct Case { const char* what; std::string bytes; int count; };
  // Whole records are what counts: the 100 bytes left of Bob are dropped. An unreadable header
  // costs only its own line, so Ann after xx still loads.
  const Case cases[] = {
      {"truncated last record", "0 -1\n" + Record("Ann") + Record("Bob").substr(0, 100), 1},
      {"no header line", "", 0},
      {"damaged header", "xx\n" + Record("Ann"), 1},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "scores.dat", c.bytes);
    CScores scores;
    EXPECT_EQ(scores.GetPlayerCount(), c.count) << c.what;
  }
}

TEST_F(ScoresTest, LoadedNameIsAlwaysTerminated) {
  std::string full(64, 'n');
  WriteFile(dir_ / "scores.dat", "-1 -1\n" + Record(full, 9));
  CScores scores;
  ASSERT_EQ(scores.GetPlayerCount(), 1);
  // The last of the 64 stored letters gives way to the terminating zero.
  EXPECT_EQ(std::strlen(scores.GetPlayerName(0)), 63u);
  EXPECT_EQ(scores.GetAvatar(full), 9);  // the long name finds its stored record
  EXPECT_EQ(scores.GetPlayerCount(), 1);
}

TEST_F(ScoresTest, LongNamesNeverDuplicate) {
  CScores scores;
  std::string longName(70, 'a');
  scores.SetAvatar(3, longName);
  // The name of 70 letters is kept as 63, so a lookup must shorten its argument the same way
  // before comparing. Otherwise every call would miss the record and add another.
  EXPECT_EQ(scores.GetAvatar(longName), 3);
  EXPECT_TRUE(scores.SetAvatar(4, longName));
  EXPECT_EQ(scores.GetPlayerCount(), 1);
  EXPECT_EQ(scores.FindPlayerNumber(longName.c_str()), 0);
  EXPECT_EQ(std::string(scores.GetPlayerName(0)), longName.substr(0, 63));
}

TEST_F(ScoresTest, ResultsAgainstTheComputer) {
  CScores scores;
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", 1, 10));
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann", 0, 0, {{29, 1}}));
  // Level 11 shares counter 29 with level 10, so the two additions make 2 and either level reads
  // back 2. Sign -1 at level 1 is counter 0.
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", 1, 11));
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", -1, 1));
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann", 0, 0, {{29, 2}, {0, 1}}));
  EXPECT_EQ(scores.GetResultVsComputer("Ann", 1, 10), 2);
  EXPECT_EQ(scores.GetResultVsComputer("Ann", 1, 11), 2);
  EXPECT_EQ(scores.GetResultVsComputer("Ann", 0, 1), 0);
  // Levels outside 1..11 and signs outside -1..1 address no counter.
  struct Case { int sign, level; };
  const Case bad[] = {{1, 0}, {1, 12}, {2, 5}, {-2, 5}, {1, -3}};
  // An index worked out from such values could fall outside the counters or hit another result's,
  // so they are refused for adding and read as 0.
  for (const Case& c : bad) {
    EXPECT_FALSE(scores.AddResultVsComputer("Ann", c.sign, c.level));
    EXPECT_EQ(scores.GetResultVsComputer("Ann", c.sign, c.level), 0);
  }
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann", 0, 0, {{29, 2}, {0, 1}}));
  EXPECT_FALSE(scores.AddResultVsComputer("", 1, 3));
}

// A damaged file can hold a full counter: another result keeps it full instead of wrapping round.
TEST_F(ScoresTest, FullCounterStaysFull) {
  WriteFile(dir_ / "scores.dat", "-1 -1\n" + Record("Ann", 0, 0, {{29, INT32_MAX}, {0, INT32_MAX - 1}}));
  CScores scores;
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", 1, 10));
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", -1, 1));
  EXPECT_TRUE(scores.AddResultVsComputer("Ann", -1, 1));
  EXPECT_EQ(scores.GetResultVsComputer("Ann", 1, 10), INT32_MAX);
  EXPECT_EQ(scores.GetResultVsComputer("Ann", -1, 1), INT32_MAX);
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann", 0, 0, {{29, INT32_MAX}, {0, INT32_MAX}}));
}

TEST_F(ScoresTest, AvatarsAndArcadeScores) {
  CScores scores;
  EXPECT_FALSE(scores.SetAvatar(3, ""));
  EXPECT_EQ(scores.GetPlayerCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "scores.dat"));
  // The return value tells whether the player already had a record, not whether the avatar was
  // stored; false still stores it.
  EXPECT_FALSE(scores.SetAvatar(3, "Ann"));  // a new record
  EXPECT_TRUE(scores.SetAvatar(6, "Ann"));
  EXPECT_EQ(scores.GetAvatar("Ann"), 6);
  EXPECT_TRUE(scores.SetArcadeScore("Ann", 50));
  // An update must beat the stored score: 50 against 50 is refused, 51 is taken.
  EXPECT_FALSE(scores.UpdateArcadeScore("Ann", 50));
  EXPECT_FALSE(scores.UpdateArcadeScore("Ann", -5));
  EXPECT_TRUE(scores.UpdateArcadeScore("Ann", 51));
  EXPECT_EQ(scores.GetArcadeScore("Ann"), 51);
  EXPECT_FALSE(scores.SetArcadeScore("", 5));
  EXPECT_EQ(scores.GetArcadeScore(""), 0);
  EXPECT_EQ(File(), "-1 -1\n" + Record("Ann", 6));  // arcade scores wait for the next save
}

TEST_F(ScoresTest, RemoveAndLookUp) {
  CScores scores;
  scores.GetAvatar("Ann");
  scores.GetAvatar("Bob");
  EXPECT_FALSE(scores.RemovePlayer(2));
  EXPECT_FALSE(scores.RemovePlayer(-1));
  EXPECT_EQ(scores.FindPlayerNumber("Bob"), 1);
  EXPECT_EQ(scores.FindPlayerNumber("bob"), -1);
  EXPECT_EQ(scores.GetPlayerName(2), nullptr);
  EXPECT_EQ(scores.GetPlayerName(-1), nullptr);
  // Removing a record moves the later ones down, so Bob goes from 1 to 0. A record number must not
  // be kept across a removal.
  EXPECT_TRUE(scores.RemovePlayer(0));
  EXPECT_EQ(scores.FindPlayerNumber("Bob"), 0);
  EXPECT_EQ(scores.GetPlayerCount(), 1);
}

TEST_F(ScoresTest, FailedSaveKeepsTheOldFile) {
  CScores scores;
  scores.GetAvatar("Ann");
  std::string before = File();
  // Saving writes the temporary file first and touches scores.dat only after that, so a failure
  // here leaves the old contents whole.
  std::filesystem::create_directory(dir_ / "scores.dat.tmp");  // the temporary cannot be made
  scores.SetAvatar(4, "Ann");
  EXPECT_EQ(File(), before);
}

// Written to a temporary and renamed, so a save that runs out of room keeps the records on disk.
TEST_F(ScoresTest, SaveOnAFullDiskKeepsTheOldFile) {
  WriteFile(dir_ / "scores.dat", "-1 -1\n" + Record("Ann", 1) + Record("Bob", 2) + Record("Cid", 3));
  CScores scores;
  const std::string before = File();
  for (size_t room : {size_t(0), size_t(100), before.size()}) {
    SCOPED_TRACE(room);
    EXPECT_TRUE(RunWithFileSizeLimit(off_t(room), [&] { scores.SetAvatar(9, "Dan"); }));
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "scores.dat.tmp"));
  }
  scores.SetAvatar(9, "Dan");
  EXPECT_EQ(File(), before + Record("Dan", 9));
}

TEST_F(ScoresTest, MoveTexts) {
  CScores scores;
  scores.AddMove(11, 15, 0, '-');
  scores.AddMove(22, 15, 2, 'x');   // second side starts a capture...
  scores.AddMove(15, 6, 2, 'x');    // ...and goes on in the same move
  scores.AddMove(9, 13, 1, '-');    // a first-side king
  scores.AddMove(23, 18, 3, '?');   // nothing
  // This capture starts on 6, where 22x15x6 ended, but with 9-13 played in between it is a new
  // move and not a further jump.
  scores.AddMove(6, 1, 2, 'x');
  EXPECT_EQ(scores.GetFirstMoves(), (std::list<std::string>{"11-15", "9-13"}));
  EXPECT_EQ(scores.GetSecondMoves(), (std::list<std::string>{"22x15x6", "6x1"}));
}

TEST_F(ScoresTest, GameRecordOfTheExample) {
  CScores scores;
  for (const char* m : {"11-15", "8-11", "4-8"}) {
    int a, b;
    std::sscanf(m, "%d-%d", &a, &b);
    scores.AddMove(a, b, 0, '-');
    // The second side answers the first two moves but not the third, so the last numbered pair in
    // the text has one half.
    if (std::string(m) == "11-15") scores.AddMove(23, 19, 2, '-');
    if (std::string(m) == "8-11") scores.AddMove(22, 17, 2, '-');
  }
  char level[32];
  std::snprintf(level, sizeof level, "AI Level %d", 3);
  // The names are passed White first, although the Black tag is written first. The a is the open
  // mode for appending, and result 0 is a draw.
  scores.WritePDN("games.PDN", "a", "Ann", level, 0);
  EXPECT_EQ(ReadFile(dir_ / "games.PDN"),
            "[Black \"AI Level 3\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n"
            "1. 11-15 23-19 2. 8-11 22-17 3. 4-8 1/2-1/2\n\n");
  // The next game starts with empty move lists and is appended.
  EXPECT_TRUE(scores.GetFirstMoves().empty());
  scores.AddMove(9, 14, 0, '-');
  // Result 7 is none of -1, 0 and 1: the tag stays empty and nothing follows the moves. The line
  // break inside the Black name is dropped, not replaced.
  scores.WritePDN("games.PDN", "a", "A\"n\\n", "B\r\nob", 7);
  EXPECT_EQ(ReadFile(dir_ / "games.PDN"),
            "[Black \"AI Level 3\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n"
            "1. 11-15 23-19 2. 8-11 22-17 3. 4-8 1/2-1/2\n\n"
            "[Black \"Bob\"]\n[White \"A\\\"n\\\\n\"]\n[Result \"\"]\n1. 9-14 \n\n");
}

// Names of a network peer reach the tags: each record stays three tag lines and its moves.
TEST_F(ScoresTest, TagValuesKeepOneLineOfPrintingCharacters) {
  // Control characters and 0x7f are dropped, quotes and backslashes gain a backslash, and bytes
  // from 0x80 up pass through. The last matters where char is signed: there the two bytes of the
  // accented letter are negative and a simple test for values below a space would drop them.
  const struct {
    const char* name;
    const char* tag;
  } cases[] = {
      {"plain", "plain"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"back\\slash\\", "back\\\\slash\\\\"},
      {"two\r\nlines\n", "twolines"},
      {"tab\tform\fvertical\vescape\x1b[31mdel\x7f", "tabformverticalescape[31mdel"},
      {"\"]\n[Result \"1-0", "\\\"][Result \\\"1-0"},  // a forged tag stays inside the value
      {"caf\xc3\xa9", "caf\xc3\xa9"},                   // UTF-8 is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScores scores;
    scores.AddMove(9, 14, 0, '-');
    // Mode w starts the file afresh, so each case is compared without the records before it.
    scores.WritePDN("tags.pdn", "w", c.name, "B", 1);
    EXPECT_EQ(ReadFile(dir_ / "tags.pdn"),
              std::string("[Black \"B\"]\n[White \"") + c.tag + "\"]\n[Result \"1-0\"]\n1. 9-14 1-0\n\n");
  }
}

TEST_F(ScoresTest, LongGameBreaksAfterEveryFourthPair) {
  CScores scores;
  // Nine pairs reach the line break twice, after the fourth and the eighth. The space that follows
  // every move stays in front of the break, and the result comes after the ninth pair.
  for (int i = 1; i <= 9; ++i) {
    scores.AddMove(i, i + 4, 0, '-');
    scores.AddMove(32 - i, 28 - i, 2, '-');
  }
  scores.WritePDN("out.pdn", "w", "W", "B", -1);
  EXPECT_EQ(ReadFile(dir_ / "out.pdn"),
            "[Black \"B\"]\n[White \"W\"]\n[Result \"0-1\"]\n"
            "1. 1-5 31-27 2. 2-6 30-26 3. 3-7 29-25 4. 4-8 28-24 \n"
            "5. 5-9 27-23 6. 6-10 26-22 7. 7-11 25-21 8. 8-12 24-20 \n"
            "9. 9-13 23-19 0-1\n\n");
}

// A game record that runs out of room leaves the file as it was, so the next one starts on a
// record boundary instead of inside a torn tag.
TEST_F(ScoresTest, GameRecordOnAFullDiskGoesInWholeOrNotAtAll) {
  CScores scores;
  scores.AddMove(11, 15, 0, '-');
  scores.AddMove(23, 19, 2, '-');
  scores.WritePDN("games.PDN", "a", "Ann", "AI Level 3", 1);
  const std::string before = ReadFile(dir_ / "games.PDN");
  scores.AddMove(9, 14, 0, '-');
  const std::string record = "[Black \"AI Level 5\"]\n[White \"cat\"]\n[Result \"1/2-1/2\"]\n1. 9-14 1/2-1/2\n\n";
  for (size_t room : {size_t(0), size_t(12), record.size() - 1}) {
    SCOPED_TRACE(room);
    EXPECT_TRUE(RunWithFileSizeLimit(off_t(before.size() + room),
                                     [&] { scores.WritePDN("games.PDN", "a", "cat", "AI Level 5", 0); }));
    EXPECT_EQ(ReadFile(dir_ / "games.PDN"), before);
  }
  scores.WritePDN("games.PDN", "a", "cat", "AI Level 5", 0);
  EXPECT_EQ(ReadFile(dir_ / "games.PDN"), before + record);
}

TEST_F(ScoresTest, UnopenableRecordWritesNothing) {
  CScores scores;
  // A directory of that name cannot be opened for writing, so WritePDN has to give up quietly.
  std::filesystem::create_directory(dir_ / "dir.pdn");
  scores.WritePDN("dir.pdn", "a", "A", "B", 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "dir.pdn"));
}

TEST_F(ScoresTest, SingletonFollowsTheObject) {
  {
    // The inner block ends the object's life, after which GetScores must give null and not the
    // address of a destroyed object.
    CScores scores;
    EXPECT_EQ(GetScores(), &scores);
  }
  EXPECT_EQ(GetScores(), nullptr);
}
