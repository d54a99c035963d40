// The game's Lua functions that need no game in progress, called as the screens call them: each
// a table of calls, their results and their effects on the application, the settings, the player
// records, the rules engine, the console and the camera.
#include <d3d8_recording.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/Profiler.h"
#include "Graphics/TextConsole.h"
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "network/NetworkManager.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/RulesEngine.h"
#include "rules/Search.h"
#include "sound/IMusic.h"
#include "sound/ISoundSystem.h"
#include "support/AppTestHost.h"
#include "support/FakePeer.h"
#include "support/TestSupport.h"

namespace {

using testsupport::AppTestHost;

// The results of a list of Lua expressions as text, separated by spaces ("" for none).
const char kJoin[] =
    "function Join(...)\n"
    "  local out = ''\n"
    "  for i = 1, select('#', ...) do\n"
    "    out = out .. (i > 1 and ' ' or '') .. tostring(select(i, ...))\n"
    "  end\n"
    "  return out\n"
    "end\n";

// One row of a test's table. RunCalls pastes code between the brackets of Join, so it may be
// several expressions: "GetDifficultyLevel(0), GetDifficultyLevel(1)" yields "5 7". An empty
// results string stands both for no result and for a single empty string, while a nil would read
// "nil".
struct Call {
  const char* code;  // Lua expressions, usually one call
  std::string results;
  std::function<void(CCheckersApp&)> effect = nullptr;
};

class GameFunctions : public ::testing::Test {
 protected:
  // The music file is written before the application exists; the PlayMusic rows play it by this
  // name.
  void SetUp() override { host.WriteMusic("theme.ogg"); }
  // Kept out of SetUp so that a test can first write the registry values the application is to
  // start with. The script passed in defines Join, which RunCalls depends on.
  void Start() { ASSERT_TRUE(host.Start(kJoin)); }

  // Each call in turn, in one application.
  void RunCalls(const std::vector<Call>& calls) {
    // The rows share one application and run in order, so a row sees what earlier rows left
    // behind. Moving or removing one can change the expected results of those after it.
    for (const Call& c : calls) {
      // Names the Lua text in a failure, including one raised inside the row's effect.
      SCOPED_TRACE(c.code);
      EXPECT_EQ(c.results, host.String(std::string("Join(") + c.code + ")"));
      // The effect runs after the call has returned, and is empty for rows that check results
      // only.
      if (c.effect) c.effect(*host.App());
    }
  }

  // Asks the application afresh each time, so it may be used only after Start.
  CGameSettings& Settings() { return *host.App()->GetSettings(); }

  AppTestHost host;
};

// GetScreenSize fills both dimensions at once; the height is fetched only because the call needs
// somewhere to put it.
uint32_t Width(CCheckersApp& app) {
  uint32_t w = 0, h = 0;
  app.GetScreenSize(&w, &h);
  return w;
}

uint32_t Height(CCheckersApp& app) {
  uint32_t w = 0, h = 0;
  app.GetScreenSize(&w, &h);
  return h;
}

// The last device reset's parameters, "" without one; the journal starts afresh.
std::string TakeReset() {
  const std::vector<std::string> resets = D3D8JournalMatching("Reset(");
  // Clearing makes each call answer for the time since the previous one. It has to follow the read
  // above, or the resets would be lost.
  D3D8ClearJournal();
  return resets.empty() ? "" : resets.back();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(GameFunctions, DisplayModes) {
  Start();
  // Drops what the start-up wrote to the journal, so the first TakeReset sees only the resets
  // caused by the rows below.
  D3D8ClearJournal();
  RunCalls({
      {"GetScreenRes()", "1 32"},
      {"SetScreenRes(2, 24)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(1024u, Width(app));
         EXPECT_EQ(768u, Height(app));
         EXPECT_EQ(32, app.GetColourDepth());  // 24 is neither 16 nor 32
         // Taking the reset here also empties the journal for the next row, whose change of depth
         // alone, at the same size, must show a reset of its own.
         EXPECT_TRUE(Has(TakeReset(), "1024x768 A8R8G8B8"));
         Viewport viewport;
         app.GetCamera()->GetCamera()->GetViewport(&viewport);
         // The camera's viewport has to follow the new mode, not just the device.
         EXPECT_EQ(1024, viewport.width);
         EXPECT_EQ(768, viewport.height);
       }},
      {"GetScreenRes()", "2 32"},
      {"SetScreenRes(2, 16)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(16, app.GetColourDepth());
         EXPECT_TRUE(Has(TakeReset(), "1024x768 R5G6B5"));
       }},
      {"SetScreenRes(3.9, 16)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(1600u, Width(app));
         EXPECT_EQ(1200u, Height(app));
         EXPECT_TRUE(Has(TakeReset(), "1600x1200 R5G6B5"));
       }},
      {"SetScreenRes(7, 16)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(1600u, Width(app));  // no resolution of that index
         // The empty journal shows that an index outside the list leaves the device alone, rather
         // than resetting it to the mode it already has.
         EXPECT_EQ("", TakeReset());
       }},
      {"SetScreenRes(0, 32)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(640u, Width(app));
         EXPECT_EQ(32, app.GetColourDepth());
         // Called only to empty the journal: the next row asks for the same mode again and expects
         // no reset at all.
         TakeReset();
       }},
      {"SetScreenRes(0, 32)", "", [](CCheckersApp&) { EXPECT_EQ("", TakeReset()); }},
      {"GetScreenRes()", "0 32"},
  });
}

TEST_F(GameFunctions, AnUnlistedWidthReadsAsTheFirstResolution) {
  // These must be set before Start, which brings the settings in. The width 1280 matches no listed
  // resolution, so index 0 is reported, while the depth of 16 is passed through: "0 16".
  host.SetRegistryInt("SCREENWIDTH", 1280);
  host.SetRegistryInt("SCREENHEIGHT", 1024);
  host.SetRegistryInt("DISPBITDEPTH", 16);
  Start();
  RunCalls({{"GetScreenRes()", "0 16"}});
}

TEST_F(GameFunctions, SoundMusicEffectsAndProfiler) {
  Start();
  // Volumes lose their fraction, so 1.9 is stored as 1, but the effects switch only asks whether
  // the number is zero, so 0.5 turns it on. The music volume is raised from 0 again before the
  // PlayMusic rows, because 0 disables music.
  RunCalls({
      {"GetSoundVolume()", "3"},
      {"SetSoundVolume(1.9)", "", [](CCheckersApp&) { EXPECT_FLOAT_EQ(-1000.0f, GetSoundSystem()->GetSoundVolume()); }},
      {"GetSoundVolume()", "1"},
      {"SetMusicVolume(0)", "", [](CCheckersApp&) { EXPECT_FALSE(GetSoundSystem()->IsMusicEnabled()); }},
      {"GetMusicVolume()", "0"},
      {"SetMusicVolume(2)", ""},
      {"GetMusicVolume()", "2"},
      {"SetMusicVolume(3)", ""},
      {"GetFXEnabled()", "1"},
      {"SetFXEnabled(0)", "", [](CCheckersApp& app) { EXPECT_FALSE(app.GetEffects()); }},
      {"GetFXEnabled()", "0"},
      {"SetFXEnabled(0.5)", ""},
      {"GetFXEnabled()", "1"},
      {"PlayMusic('theme.ogg')", "",
       [](CCheckersApp& app) {
         // The assertion leaves the lambda on null, so the lines below never dereference a missing
         // music object.
         ASSERT_NE(nullptr, app.GetMusic());
         EXPECT_TRUE(app.GetMusic()->IsPlaying());
         EXPECT_FALSE(app.GetMusic()->GetReleaseWhenDone());
       }},
      {"PlayMusic('theme.ogg', 0, 0.5, 1)", "",
       [](CCheckersApp& app) {
         ASSERT_NE(nullptr, app.GetMusic());
         // With the file name alone this flag was off; the additional arguments turn it on.
         EXPECT_TRUE(app.GetMusic()->GetReleaseWhenDone());
       }},
      {"StopMusic()", "", [](CCheckersApp& app) { EXPECT_EQ(nullptr, app.GetMusic()); }},
      {"PlayMusic('none such.ogg')", "", [](CCheckersApp& app) { EXPECT_EQ(nullptr, app.GetMusic()); }},
      {"SetProfiler(0)", "", [](CCheckersApp& app) { EXPECT_FALSE(app.GetProfiler()->m_visible); }},
      {"SetProfiler(2)", "", [](CCheckersApp& app) { EXPECT_TRUE(app.GetProfiler()->m_visible); }},
      {"StartParticleEffect('Sparks', 1, {}, nil)", ""},
      {"EndParticleEffect()", ""},
  });
}

TEST_F(GameFunctions, ConsoleAndChat) {
  Start();
  // The newest line is at the front, so this gives the one the current row has just added. The
  // lambda returns a copy, which stays valid when the console changes.
  auto line = [](CCheckersApp& app) { return app.GetConsole()->GetLines().front(); };
  RunCalls({
      {"AddTextToConsole('hello')", "",
       [&](CCheckersApp& app) {
         EXPECT_EQ("hello", line(app).text);
         // With only a text given, the line lasts five seconds and is opaque white.
         EXPECT_FLOAT_EQ(5.0f, line(app).secondsLeft);
         EXPECT_EQ(Color(255, 255, 255, 255), line(app).colour);
       }},
      {"AddTextToConsole('coloured', 2, 10, 20, 30, 40)", "",
       [&](CCheckersApp& app) {
         EXPECT_FLOAT_EQ(2.0f, line(app).secondsLeft);
         EXPECT_EQ(Color(10, 20, 30, 40), line(app).colour);
       }},
      // Each channel is the integer's low byte.
      {"AddTextToConsole('bytes', 1, 300, -1, 256, 511.7)", "",
       [&](CCheckersApp& app) { EXPECT_EQ(Color(44, 255, 0, 255), line(app).colour); }},
      {"ClearConsole()", "", [](CCheckersApp& app) { EXPECT_TRUE(app.GetConsole()->GetLines().empty()); }},
      {"PlaceConsole(0.1, 0.2, 0.3, 0.4)", "",
       [](CCheckersApp& app) {
         EXPECT_FLOAT_EQ(0.1f, app.GetConsole()->GetX());
         EXPECT_FLOAT_EQ(0.2f, app.GetConsole()->GetY());
         EXPECT_FLOAT_EQ(0.3f, app.GetConsole()->GetWidth());
         EXPECT_FLOAT_EQ(0.4f, app.GetConsole()->GetHeight());
       }},
      // Without a connection a chat line is only shown here.
      {"AddChatMessage('anyone there?', 3)", "",
       [&](CCheckersApp& app) {
         // Exactly one line, because the ClearConsole row above removed the earlier ones.
         ASSERT_EQ(1u, app.GetConsole()->GetLines().size());
         EXPECT_EQ("anyone there?", line(app).text);
       }},
      {"IsNetworkGame()", "0"},
  });
}

TEST_F(GameFunctions, Camera) {
  Start();
  RunCalls({
      {"GetCameraSpeed()", "4"},
      {"SetCameraSpeed(2.5)", "", [](CCheckersApp& app) { EXPECT_FLOAT_EQ(2.5f, app.GetCamera()->m_speed); }},
      {"GetCameraSpeed()", "2.5"},
      {"StartCamera(90, 45, 10, 5, 4, 20)", "",
       [](CCheckersApp& app) {
         const COrbitCamera& camera = *app.GetCamera();
         // The script gives angles in degrees and the camera holds radians: the fourth argument,
         // 5, becomes 0.0872665, and the pitch of 45 becomes 0.7853982. The last two arguments are
         // the distance limits and are not converted.
         EXPECT_NEAR(0.0872665, camera.GetMinPitch(), 1e-6);
         EXPECT_FLOAT_EQ(4.0f, camera.GetMinDistance());
         EXPECT_FLOAT_EQ(20.0f, camera.GetMaxDistance());
         EXPECT_FLOAT_EQ(float(90 * 0.01745329166667), camera.GetYaw());
         EXPECT_NEAR(0.7853982, camera.GetPitch(), 1e-6);
         EXPECT_FLOAT_EQ(10.0f, camera.GetDistance());
       }},
      // Outside the limits until the next turn clamps it.
      {"StartCamera(0, 89.9, 30, 10, 4, 20)", "",
       [](CCheckersApp& app) { EXPECT_FLOAT_EQ(30.0f, app.GetCamera()->GetDistance()); }},
  });
}

TEST_F(GameFunctions, LevelsTypesAndTheHelpWhilePlaying) {
  Start();
  auto flags = [this](int legal, int hint, int tutorial) {
    // The three numbers are captured by value because the lambda runs from RunCalls, long after
    // flags has returned.
    return [this, legal, hint, tutorial](CCheckersApp&) {
      EXPECT_EQ(legal, Settings().m_showLegal);
      EXPECT_EQ(hint, Settings().m_showHint);
      EXPECT_EQ(tutorial, Settings().m_showTutorial);
    };
  };
  // Going from 2 to 3 and then to 1 shows that flags are cleared as well as set. Level 7 switches
  // all three off, yet is still read back as 7. Any index other than 0 and 1 reads as difficulty 0
  // but as player type 2, and a jump rule of -3 is read back as 1.
  RunCalls({
      {"GetTutorialLevel()", "0"},
      {"SetTutorialLevel(2)", "", flags(1, 1, 0)},
      {"SetTutorialLevel(3)", "", flags(1, 1, 1)},
      {"SetTutorialLevel(1)", "", flags(1, 0, 0)},
      {"SetTutorialLevel(7)", "", flags(0, 0, 0)},
      {"GetTutorialLevel()", "7"},
      {"SetTutorialLevel(0)", "", flags(0, 0, 0)},
      {"GetDifficultyLevel()", "1"},
      {"SetDifficultyLevel(5)", "", [this](CCheckersApp&) { EXPECT_EQ(5, Settings().m_diffLevel[0]); }},
      {"SetDifficultyLevel(7, 1)", "", [this](CCheckersApp&) { EXPECT_EQ(7, Settings().m_diffLevel[1]); }},
      {"GetDifficultyLevel(0), GetDifficultyLevel(1)", "5 7"},
      // An index other than 0 and 1 addresses no setting.
      {"SetDifficultyLevel(9, 2)", "",
       [this](CCheckersApp&) {
         // Both values come from the rows before; the write to index 2 must not have spilled into
         // either.
         EXPECT_EQ(5, Settings().m_diffLevel[0]);
         EXPECT_EQ(7, Settings().m_diffLevel[1]);
       }},
      {"GetDifficultyLevel(2)", "0"},
      {"GetPlayerType(0), GetPlayerType(1), GetPlayerType(5)", "1 2 2"},
      {"SetPlayerType(0, 2)", ""},
      {"SetPlayerType(1, 1)", ""},
      {"SetPlayerType(2, 3)", ""},
      {"GetPlayerType(0), GetPlayerType(1)", "2 1"},
      {"GetJumpRequiredWhenPossible()", "1"},
      {"SetJumpRequiredWhenPossible(0)", "", [this](CCheckersApp&) { EXPECT_EQ(0, Settings().m_mustJump); }},
      {"GetJumpRequiredWhenPossible()", "0"},
      {"SetJumpRequiredWhenPossible(-3)", ""},
      {"GetJumpRequiredWhenPossible()", "1"},
      {"GetUnlockLevel()", "1"},
      {"SetUnlockLevel(4.7)", ""},
      {"GetUnlockLevel()", "4"},
  });
}

TEST_F(GameFunctions, NamesAvatarsScenesAndTheAddress) {
  Start();
  // The first row expects a single space: two empty names with Join's separator between them. An
  // empty scene script is stored as it is, and only the Lua getter turns it into "None".
  RunCalls({
      {"GetPlayerName(), GetHotseatName()", " "},
      {"SetPlayerName('Ann')", ""},
      {"SetHotseatName('Bo')", ""},
      {"GetPlayerName(), GetHotseatName()", "Ann Bo"},
      // Asking for a name's avatar creates its record.
      {"GetPlayerAvatar()", "0", [](CCheckersApp&) { EXPECT_EQ(1, GetScores()->GetPlayerCount()); }},
      {"SetPlayerAvatar(4)", ""},
      {"SetHotseatAvatar(9)", ""},
      {"GetPlayerAvatar(), GetHotseatAvatar()", "4 9"},
      {"GetPieceVariation()", ""},
      {"SetPieceVariation('walnut')", ""},
      {"GetPieceVariation()", "walnut"},
      {"GetEnvScript(), GetPieceScript()", "Standard.LUA StandardPieces.LUA"},
      {"SetEnvScript('Garden.LUA')", ""},
      {"SetPieceScript('Glass.LUA')", ""},
      {"GetEnvScript(), GetPieceScript()", "Garden.LUA Glass.LUA"},
      {"SetEnvScript('')", "", [this](CCheckersApp&) { EXPECT_EQ("", Settings().GetEnvScript()); }},
      {"GetEnvScript()", "None"},
      {"GetIPAddr()", "xxx.xxx.xxx.xxx"},
      {"SetIPAddr('10.0.0.2')", ""},
      {"GetIPAddr()", "10.0.0.2"},
  });
  // The application is ended first, so the checks below read what remains in the registry after a
  // shutdown.
  host.End();
  // A missing value becomes "" and fails the comparison, instead of an empty optional being read.
  EXPECT_EQ("10.0.0.2", host.RegistryString("IPADDR").value_or(""));
  EXPECT_EQ("walnut", host.RegistryString("PIECEVARSTR").value_or(""));
}

TEST_F(GameFunctions, PlayerRecords) {
  Start();
  RunCalls({
      {"GetNumberOfPlayers()", "0"},
      {"GetRecordForName_vsAI('Cy', 3)", "0:0:0"},
      {"GetNumberOfPlayers()", "1"},
      {"GetPlayerNameNumbered(0)", "Cy"},
      {"GetPlayerNameNumbered(1)", ""},  // no result at all
      {"GetPlayerNameNumbered(-1)", ""},
  });
  // The second argument is the outcome: 1 adds to the first number of the record, -1 to the second
  // and 0 to the third. Two wins and a loss at level 3 therefore read "2:1:0", and the draw is
  // kept apart under level 10.
  GetScores()->AddResultVsComputer("Cy", 1, 3);
  GetScores()->AddResultVsComputer("Cy", 1, 3);
  GetScores()->AddResultVsComputer("Cy", -1, 3);
  GetScores()->AddResultVsComputer("Cy", 0, 10);
  // Asking for Dee's number answers -1 and adds nobody, but asking for her arcade score creates
  // her record. That makes her player 1, whom the removal row then deletes; index 5 has no player
  // and gives 0.
  RunCalls({
      {"GetRecordForName_vsAI('Cy', 3)", "2:1:0"},
      {"GetRecordForName_vsAI('Cy', 11)", "0:0:1"},  // level 11 counts as 10
      {"GetPlayerNumberForName('Cy'), GetPlayerNumberForName('Dee')", "0 -1"},
      {"GetNumberOfPlayers()", "1"},  // finding a number creates nothing
      {"SetArcadeScoreForName('Cy', 120)", ""},
      {"GetArcadeScoreForName('Cy')", "120"},
      {"GetArcadeScoreForName('Dee')", "0"},
      {"GetNumberOfPlayers()", "2"},
      {"RemovePlayerNumbered(1)", "1"},
      {"RemovePlayerNumbered(5)", "0"},
      {"GetNumberOfPlayers()", "1"},
  });
  // The removal reaches the file only with the next save.
  const auto stored = [&] { return testsupport::ReadFile(host.Path("scores.dat")); };
  // Dee is in the file before WriteScoreFile is called here, so she was stored by an earlier row.
  // Without this check, her absence below would prove nothing about the removal.
  EXPECT_NE(std::string::npos, stored().find("Dee"));
  RunCalls({{"WriteScoreFile()", ""}});
  EXPECT_EQ(std::string::npos, stored().find("Dee"));
  EXPECT_NE(std::string::npos, stored().find("Cy"));
}

TEST_F(GameFunctions, RulesEngine) {
  // This is the stored level of the second player, m_diffLevel[1]. RestoreLevel at the end of the
  // table must bring it back after a row has changed it to 8.
  host.SetRegistryInt("DIFFLEVEL2", 5);
  Start();
  host.App()->GetEngine()->NewGame();
  // PlacePiece turns x and y into square (7 - y) * 8 + (7 - x): (0, 1) gives 48 + 7 = 55, and (1,
  // 0) gives 56 + 6 = 62.
  RunCalls({
      {"GetCurrentPlayer()", "0"},
      {"IsDraw()", "0"},
      {"ClearBoard()", "",
       [](CCheckersApp& app) {
         // -1 marks an empty square; 0 is already a piece.
         for (int8_t square = 0; square < 64; ++square) EXPECT_EQ(-1, app.GetEngine()->GetPieceAtSquare(square));
       }},
      // x and y count from the other corner: (0, 1) is row 6, column 7.
      {"PlacePiece(0, 1, 2)", "", [](CCheckersApp& app) { EXPECT_EQ(2, app.GetEngine()->GetPieceAtSquare(55)); }},
      {"PlacePiece(1, 0, 3)", "", [](CCheckersApp& app) { EXPECT_EQ(3, app.GetEngine()->GetPieceAtSquare(62)); }},
      {"ConfigureLevel(1, 3, 40)", "",
       [](CCheckersApp&) {
         EXPECT_EQ(3, GetLevelRow(1).depth);
         EXPECT_EQ(40, GetLevelRow(1).weakChance);
       }},
      {"ConfigureLevel(11, 5, 0)", "",
       [](CCheckersApp&) {
         // Level 11 is refused, not lowered to 10 as in the player records: row 10 keeps its depth
         // of 10 and does not take the 5.
         EXPECT_EQ(10, GetLevelRow(10).depth);
         EXPECT_EQ(0, GetLevelRow(10).weakChance);
       }},
      {"SetDifficultyLevel(8, 1)", ""},
      {"RestoreLevel()", "", [this](CCheckersApp&) { EXPECT_EQ(5, Settings().m_diffLevel[1]); }},
  });
}

// Hosting, chat with the peer, joining, and the end, on a port of the test's own (the game's own
// may be taken on this machine).
TEST_F(GameFunctions, NetworkPlayAndQuit) {
  Start();
  const int port = nettest::FreePort();
  // The port has to be set before HostMPGame starts to listen on it.
  host.App()->GetNetwork()->SetPort(port);
  // Connected, a chat line also goes to the peer, with the same seconds and colour.
  host.Run("HostMPGame(1)");
  // A second manager in the same process plays the remote machine.
  CNetworkManager peer(port, 1000);
  ASSERT_TRUE(nettest::WaitFor([&] { return peer.Join("127.0.0.1"); }));
  // The peer's Join may succeed before the host has noticed the connection. A chat line sent in
  // between would only be shown locally, and the wait for it below would fail.
  ASSERT_TRUE(
      nettest::WaitFor([&] { return host.App()->GetNetwork()->GetState() == CNetworkManager::STATE_CONNECTED; }));
  host.Run("AddChatMessage('good move', 2.5, 1, 2, 3, 4)");
  EXPECT_EQ("good move", host.App()->GetConsole()->GetLines().front().text);
  CMessage* chat = nullptr;
  // Receive gives null until a message has arrived, so the poll stores each answer and stops at
  // the first real one.
  ASSERT_TRUE(nettest::WaitFor([&] { return (chat = peer.Receive()) != nullptr; }));
  EXPECT_EQ(uint32_t(NET_CHAT), chat->type);
  char text[64] = {};
  float seconds = 0;
  uint8_t colour[4] = {};
  // The fields must be read in the order they were written: text, seconds, then the four colour
  // channels as single bytes.
  chat->ReadString(text, sizeof text).Read(&seconds, sizeof seconds, TAG_FLOAT);
  for (uint8_t& channel : colour) chat->Read(&channel, 1, TAG_BYTE);
  EXPECT_STREQ("good move", text);
  EXPECT_FLOAT_EQ(2.5f, seconds);
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), std::vector<uint8_t>(colour, colour + 4));
  // Nothing may follow the colour, so the message holds exactly these fields.
  EXPECT_EQ(uint32_t(TAG_END), chat->PeekTag());
  // The received message belongs to the caller.
  delete chat;
  RunCalls({
      {"IsNetworkGame()", "1"},
      {"HostMPGame(0)", "",
       [this](CCheckersApp&) {
         // The argument picks the side: 0 gives the first player type 3 and the second type 0, and
         // 1 in the next row swaps them.
         EXPECT_EQ(3, Settings().m_playerType[0]);
         EXPECT_EQ(0, Settings().m_playerType[1]);
       }},
      {"HostMPGame(1)", "",
       [this](CCheckersApp&) {
         EXPECT_EQ(0, Settings().m_playerType[0]);
         EXPECT_EQ(3, Settings().m_playerType[1]);
       }},
      // Nobody can answer at an address that is none: both types stay in set-up.
      {"JoinMPGame('256.0.0.1')", "0",
       [this](CCheckersApp&) {
         // The second type was 3 after the row before, so the failed join itself has put it back
         // to 0.
         EXPECT_EQ(0, Settings().m_playerType[0]);
         EXPECT_EQ(0, Settings().m_playerType[1]);
       }},
      {"QuitProgram()", "", [](CCheckersApp& app) { EXPECT_FALSE(app.IsRunning()); }},
  });
  // QuitProgram only ends the running state; the loop lets the application finish its turns. The
  // limit turns an application that never stops into a failure instead of a hang.
  int turns = 0;
  while (host.Step()) ASSERT_LT(++turns, 100);
}

// Joining fails where nobody answers, and the game is then no network game.
TEST_F(GameFunctions, AFailedJoinLeavesNoNetworkGame) {
  Start();
  // A fresh application starts with types 1 and 2, so the zeros in the last row come from the join
  // attempt, even though it failed.
  RunCalls({
      {"JoinMPGame('256.0.0.1')", "0"},
      {"IsNetworkGame()", "0"},
      {"GetPlayerType(0), GetPlayerType(1)", "0 0"},
  });
}

// A missing or wrong required argument is the calling script's Lua error; nothing is done.
TEST_F(GameFunctions, RequiredArgumentsAreChecked) {
  Start();
  // Each call lacks a required argument or passes one of the wrong kind, such as 'loud' for a
  // number or a table for a string.
  const char* const calls[] = {
      "SetScreenRes(1)",
      "SetSoundVolume()",
      "SetMusicVolume('loud')",
      "SetFXEnabled()",
      "PlayMusic()",
      "SetProfiler()",
      "AddTextToConsole()",
      "PlaceConsole(1, 2, 3)",
      "StartCamera(1, 2, 3)",
      "SetCameraSpeed()",
      "SetTutorialLevel()",
      "SetPlayerType(1)",
      "SetPlayerName()",
      "SetPlayerAvatar()",
      "SetIPAddr({})",
      "GetPlayerNameNumbered()",
      "GetRecordForName_vsAI('x')",
      "SetArcadeScoreForName('x')",
      "ConfigureLevel(1, 2)",
      "PlacePiece(1, 2)",
      "JoinMPGame()",
      "HostMPGame()",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // pcall catches the error and returns false with the message. The inner brackets keep only the
    // first of these, which tostring turns into text.
    EXPECT_EQ("false", host.String(std::string("tostring((pcall(function() ") + call + " end)))"));
    // Runs the call a second time to fetch the message. "bad argument" is how Lua's auxiliary
    // library begins its argument errors, so an error of another origin, such as a misspelt
    // function name, does not pass.
    EXPECT_TRUE(Has(host.String(std::string("select(2, pcall(function() ") + call + " end))"), "bad argument"));
  }
  // The starting values are still in place, so the rejected calls stopped before changing the
  // volume, the name or the network state.
  EXPECT_EQ(3, host.App()->GetSoundVolume());
  EXPECT_EQ("", Settings().GetPlayerName());
  EXPECT_FALSE(host.App()->IsNetworkGame());
}

}  // namespace
