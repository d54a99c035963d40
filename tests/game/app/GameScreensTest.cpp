// The installed screens of a game, headless: Play the Computer and Two Players set the game up
// and start it, the game screen shows the players and whose move it is and ends the game (by the
// rules, by a resignation, by a draw agreed at the board), and Game over tells the result,
// unlocks the next level and plays again. The controls are pressed as the GUI presses them,
// through the screen's handler with the item's id.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "V9GUI/GUIList.h"
#include "V9GUI/GUITextField.h"
#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "client/GameObject.h"
#include "client/Piece.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/RulesEngine.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

#include "InstalledScreens.h"
#include "NetworkGame.h"

namespace {

using screenstest::InstalledScreens;

// The fixture for the tests below. Its helpers go through the same handlers and Lua calls as the
// tests, so a state such as a finished game is reached by playing through the screens, not by
// setting it up directly. The `host` and the helpers for clicking, typing and reading items come
// from the base.
class GameScreens : public InstalledScreens {
 public:
  // Dereferences the app's pointer at once, so it may be used only while the app holds its
  // settings.
  CGameSettings& Settings() { return *host->App()->GetSettings(); }
  // Null while no game has been started: a start refused for a missing or repeated name leaves it
  // so. Tests check it before they look into the game.
  CCheckersClient* Client() { return host->App()->GetClient(); }

  // The game's end as the engine tells it: the losing side, 1 the first.
  void Lose(int32_t side) {
    // The message carries one four-byte integer, the losing side, and is handed to the client's
    // queue, not deleted here. The frame that follows lets the game take the event. Side 1 is the
    // first player and side 0 the second, so Lose(0) against the computer is a win for Ann.
    auto* over = new CMessage;
    over->SetType(EC_GAMEOVER);
    over->Write(&side, 4, TAG_INT);
    CCheckersClient::PostEvent(over);
    ASSERT_TRUE(host->Frame());
  }

  // Reads the whole file anew at each call. The tests compare it in full, so a game written twice
  // would fail as surely as a wrong result.
  std::string Records() const { return testsupport::ReadFile(host->Path("games.PDN")); }

  // Empty until a step calls emplace(), which also ends the peer of an earlier step before it
  // makes the new one. It lives in the fixture because the connection has to outlast the step that
  // opened it.
  std::optional<nettest::ScriptedPeer> peer;

  // Against the computer at that level from the title, as Ann.
  void StartAgainstTheComputer(int level) {
    // The level is unlocked before it is chosen, and nothing above it is open:
    // StartAgainstTheComputer(1) leaves level 2 locked, which the unlocking test relies on. The 1
    // is the computer's seat, the index used in m_diffLevel[1] as well. The ASSERT at the end
    // leaves only this helper, not the test that called it.
    host->Run("SetUnlockLevel(" + std::to_string(level) + ") SetDifficultyLevel(" + std::to_string(level) + ", 1)");
    Click("Title.OnEvent", "Title.ids.computer");
    Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "Ann");
    Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
  }
};

TEST_F(GameScreens, PlayTheComputerSetsTheGameUpAndStartsIt) {
  // Both values are set away from what the test ends with or runs into: level 4 is the ceiling
  // that five presses of "harder" must not pass, and the required jump is on so that switching it
  // off can be seen.
  host->Run("SetUnlockLevel(4) SetJumpRequiredWhenPossible(1)");
  Click("Title.OnEvent", "Title.ids.computer");
  ASSERT_EQ("PlayComputer.OnEvent", Screen());
  // Without a name nothing starts.
  Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
  EXPECT_EQ("PlayComputer.OnEvent", Screen());
  EXPECT_EQ(nullptr, Client());
  EXPECT_EQ("Type your name first.", Text("PlayComputer.ids.note"));

  // The spaces around the name are typed on purpose: the setting must hold "Ann" without them.
  Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "  Ann ");
  EXPECT_EQ("Ann", Settings().GetPlayerName());
  // Two presses are to end on avatar 3, which is looked up under Ann's name once the game has
  // started.
  for (int i = 0; i < 2; ++i) Click("PlayComputer.OnEvent", "PlayComputer.ids.avatar + 2");
  for (int i = 0; i < 5; ++i) Click("PlayComputer.OnEvent", "PlayComputer.ids.harder");  // held at level 4
  EXPECT_EQ("Level 4: the computer plays as a club player.", Text("PlayComputer.ids.level"));
  host->Run("ItemCommand(PlayComputer.ids.captures, 'Set', 0)");
  // The handler is called after the box itself was set to 0. Click only passes the item's id to
  // the handler, so the box must already show its new state by then.
  Click("PlayComputer.OnEvent", "PlayComputer.ids.captures");
  EXPECT_EQ(0, Settings().m_mustJump);
  Click("PlayComputer.OnEvent", "PlayComputer.ids.start");

  EXPECT_EQ("Game.OnEvent", Screen());
  ASSERT_NE(nullptr, Client());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(0)->type);
  EXPECT_EQ(CPlayer::kComputer, Client()->GetPlayer(1)->type);
  EXPECT_EQ(4, Settings().m_diffLevel[1]);
  EXPECT_EQ(3, GetScores()->GetAvatar("Ann"));
  // No scene was picked in this test, so these are the scripts the screen offers by itself.
  // Standard.LUA is the one that the scene test below finds under "Garden".
  EXPECT_EQ("Standard.LUA", Settings().GetEnvScript());
  EXPECT_EQ("StandardPieces.LUA", Settings().GetPieceScript());
  // The Lua tables count from 1 and the client's players from 0: names[1] belongs to GetPlayer(0)
  // and names[2] to GetPlayer(1).
  EXPECT_EQ("Ann", Text("Game.ids.names[1]"));
  EXPECT_EQ("Computer", Text("Game.ids.names[2]"));
  EXPECT_EQ("Your move", Text("Game.ids.states[1]"));
  EXPECT_EQ("", Text("Game.ids.states[2]"));
}

// Where each control of each screen leads, pressed as a player presses it: the mouse pressed and let
// go on the middle of the item, or the key on the keyboard. `expect` checks what else it did.
TEST_F(GameScreens, EveryControlLeadsWhereItSays) {
  using Step = std::function<void(GameScreens&)>;
  // Does nothing, because the loop below shows the title before it calls a route's open step.
  const Step title = [](GameScreens&) {};
  // Makes a step out of a button's name. The pointer kept in the lambda stays valid because the
  // names passed in are string literals.
  const auto from = [](const char* button) {
    return [button](GameScreens& t) { t.Click("Title.OnEvent", std::string("Title.ids.") + button); };
  };
  const Step computerGame = [](GameScreens& t) { t.StartAgainstTheComputer(1); };
  const Step named = [](GameScreens& t) { t.host->Run("SetPlayerName('Ann') SetHotseatName('Bob')"); };
  // Sets the names before the screen is opened, so that the screen fills its fields with them and
  // its start button is not refused. Both names are given and differ, as the game for two
  // requires.
  const auto namedFrom = [named, from](const char* button) {
    return [named, button, from](GameScreens& t) {
      named(t);
      from(button)(t);
    };
  };
  const Step twoPlayersGame = [namedFrom](GameScreens& t) {
    namedFrom("players")(t);
    t.Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  };
  const Step paused = [](GameScreens& t) {
    t.StartAgainstTheComputer(1);
    t.Click("Game.OnEvent", "Game.ids.menu");
  };
  // Waits for the screen after the loss, since the single frame run by Lose() need not be enough
  // to bring up Game over.
  const Step gameOver = [](GameScreens& t) {
    t.StartAgainstTheComputer(1);
    t.Lose(1);
    t.AwaitScreen("GameOver.OnEvent");
  };
  // tostring turns a missing dialog into the text "nil", so one check serves for an open dialog
  // and, as dialog("nil"), for a closed one.
  const auto dialog = [](const char* kind) {
    return [kind](GameScreens& t) { EXPECT_EQ(kind, t.host->String("tostring(Game.dialog)")); };
  };
  const auto page = [](int number) {
    return [number](GameScreens& t) {
      EXPECT_EQ(number, t.host->Number("ItemCommand(HowToPlay.ids.diagram, 'GetSpriteID')"));
    };
  };
  const auto note = [](const char* screen, const char* text) {
    return [screen, text](GameScreens& t) { EXPECT_EQ(text, t.Text(std::string(screen) + ".ids.note")); };
  };
  // While nobody is waited for, the Lua value is nil, which `or ''` makes an empty string. That is
  // why waiting("") stands for a wait that was cancelled.
  const auto waiting = [](const char* what) {
    return [what](GameScreens& t) { EXPECT_EQ(what, t.host->String("Network.waiting or ''")); };
  };
  // The port is set before the host button is pressed, as hosting starts with that press. A free
  // one is asked for each time, so that the routes do not get in each other's way.
  const Step hosting = [namedFrom](GameScreens& t) {
    namedFrom("network")(t);
    t.host->App()->GetNetwork()->SetPort(nettest::FreePort());
    t.Click("Network.OnEvent", "Network.ids.host");
  };
  const Step networkGame = [namedFrom](GameScreens& t) {
    namedFrom("network")(t);
    t.peer.emplace();
    screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
  };
  // Setting the name and asking for its avatar is enough to have a player in the list: the test of
  // screens met again finds Zed there after the same two calls. Without a player there would be
  // nothing to remove.
  const Step withPlayer = [](GameScreens& t) {
    t.host->Run("SetPlayerName('Ann') GetPlayerAvatar()");
    t.Click("Title.OnEvent", "Title.ids.records");
  };
  // The count goes into a Lua global before the question is asked. It is still there when
  // removed() works out the difference after the answer.
  const Step asked = [withPlayer](GameScreens& t) {
    withPlayer(t);
    t.host->Run("playersBefore = GetNumberOfPlayers()");
    t.Click("Records.OnEvent", "Records.ids.remove");
  };
  const auto asking = [](bool on) {
    return [on](GameScreens& t) { EXPECT_EQ(on, t.host->String("tostring(Records.confirming)") != "nil"); };
  };
  // Counts the players lost since asked(): with "no" or Escape the difference is 0, with "yes" it
  // is 1. In each case the question must be closed again.
  const auto removed = [](int count) {
    return [count](GameScreens& t) {
      EXPECT_EQ("nil", t.host->String("tostring(Records.confirming)"));
      EXPECT_EQ(count, t.host->Number("playersBefore - GetNumberOfPlayers()"));
    };
  };
  // The ASSERT guards the line after it. It leaves only this lambda, so the loop goes on with the
  // next route.
  const Step gameOn = [](GameScreens& t) {
    ASSERT_NE(nullptr, t.Client());
    EXPECT_FALSE(t.Client()->IsGameOver());
  };
  // Also used for the route that leaves to the title: the client of the resigned game is still
  // there and says that it is over.
  const Step lost = [](GameScreens& t) {
    ASSERT_NE(nullptr, t.Client());
    EXPECT_TRUE(t.Client()->IsGameOver());
  };
  struct Route {
    const char* screen;
    Step open;
    const char* control;  // an item of the screen, or "Escape"
    const char* next;
    // May be null, which makes an empty std::function. The loop tests for that before calling it.
    Step expect;
  };
  // One program runs the whole table, so settings and players left by one route are there for the
  // next. Each route therefore opens its screen from the title and sets the names it needs. For
  // example, leaving the pause menu starts a game at level 1, presses menu, then leave, and must
  // end on Title.OnEvent with the game lost.
  const Route routes[] = {
      {"title", title, "Title.ids.computer", "PlayComputer.OnEvent", nullptr},
      {"title", title, "Title.ids.players", "TwoPlayers.OnEvent", nullptr},
      {"title", title, "Title.ids.options", "Options.OnEvent", nullptr},
      {"title", title, "Title.ids.help", "HowToPlay.OnEvent", page(1)},
      {"title", title, "Title.ids.network", "Network.OnEvent", nullptr},
      {"title", title, "Title.ids.records", "Records.OnEvent", nullptr},
      {"Play the Computer", from("computer"), "PlayComputer.ids.back", "Title.OnEvent", nullptr},
      {"Play the Computer", from("computer"), "Escape", "Title.OnEvent", nullptr},
      {"Play the Computer", namedFrom("computer"), "PlayComputer.ids.start", "Game.OnEvent", gameOn},
      {"Two Players", from("players"), "TwoPlayers.ids.back", "Title.OnEvent", nullptr},
      {"Two Players", from("players"), "Escape", "Title.OnEvent", nullptr},
      {"Two Players", namedFrom("players"), "TwoPlayers.ids.start", "Game.OnEvent", gameOn},
      {"Network Game", from("network"), "Network.ids.back", "Title.OnEvent", nullptr},
      {"Network Game", from("network"), "Escape", "Title.OnEvent", nullptr},
      {"Network Game", namedFrom("network"), "Network.ids.join", "Network.OnEvent",
       note("Network", "Type the address of the host first.")},
      {"Network Game", namedFrom("network"), "Network.ids.host", "Network.OnEvent", waiting("hosting")},
      {"the wait for a player", hosting, "Network.ids.cancel", "Network.OnEvent", waiting("")},
      {"the wait for a player", hosting, "Escape", "Network.OnEvent", waiting("")},
      {"Records", withPlayer, "Records.ids.back", "Title.OnEvent", nullptr},
      {"Records", withPlayer, "Escape", "Title.OnEvent", nullptr},
      {"Records", withPlayer, "Records.ids.remove", "Records.OnEvent", asking(true)},
      {"Remove player", asked, "Records.ids.no", "Records.OnEvent", removed(0)},
      {"Remove player", asked, "Escape", "Records.OnEvent", removed(0)},
      {"Remove player", asked, "Records.ids.yes", "Records.OnEvent", removed(1)},
      {"Options", from("options"), "Options.ids.back", "Title.OnEvent", nullptr},
      {"Options", from("options"), "Escape", "Title.OnEvent", nullptr},
      {"How to Play", from("help"), "HowToPlay.ids.next", "HowToPlay.OnEvent", page(2)},
      {"How to Play", from("help"), "HowToPlay.ids.back", "Title.OnEvent", nullptr},
      {"How to Play", from("help"), "Escape", "Title.OnEvent", nullptr},
      {"the game", computerGame, "Game.ids.menu", "Game.OnEvent", dialog("pause")},
      {"the game", computerGame, "Escape", "Game.OnEvent", dialog("pause")},
      {"the game", computerGame, "Game.ids.draw", "Game.OnEvent", gameOn},  // the start is no draw
      {"the game", twoPlayersGame, "Game.ids.draw", "Game.OnEvent", dialog("draw")},
      {"the pause menu", paused, "Game.ids.resume", "Game.OnEvent", dialog("nil")},
      {"the pause menu", paused, "Escape", "Game.OnEvent", dialog("nil")},
      {"the pause menu", paused, "Game.ids.resign", "Game.OnEvent", lost},
      {"the pause menu", paused, "Game.ids.leave", "Title.OnEvent", lost},
      {"Game over", gameOver, "GameOver.ids.again", "Game.OnEvent", gameOn},
      {"Game over", gameOver, "GameOver.ids.menu", "Title.OnEvent", nullptr},
      {"Game over", gameOver, "Escape", "Title.OnEvent", nullptr},
      // Last, as their games go on behind the screens.
      {"the network game", networkGame, "Game.ids.chat + 1", "Game.OnEvent",
       [](GameScreens& t) {
         // The screen does not change here, so the focus is what shows that the press arrived. The
         // cast gives null if the item is not a text field.
         auto* field = dynamic_cast<GUITextField*>(t.Item("Game.ids.chat + 1"));
         ASSERT_NE(nullptr, field);
         EXPECT_TRUE(field->IsFocused());
       }},
      {"the network game", networkGame, "Game.ids.draw", "Game.OnEvent",
       [](GameScreens& t) { EXPECT_TRUE(t.host->String("tostring(Game.offered)") == "true"); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(std::string(route.screen) + ": " + route.control);
    host->Run("RunGUI('StartGUI.lua')");
    ASSERT_TRUE(host->Frame());
    route.open(*this);
    // Compared as a std::string, since comparing the two pointers would not compare the text.
    // Escape goes in as a key, the other controls through the mouse.
    if (std::string(route.control) == "Escape") {
      PressKey(SDLK_ESCAPE);
    } else {
      Press(route.control);
    }
    // The press is given a frame to take effect before the screen's name is read.
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(route.next, Screen());
    if (route.expect) route.expect(*this);
  }
  // Last, as it ends the program.
  host->Run("RunGUI('StartGUI.lua')");
  ASSERT_TRUE(host->Frame());
  Press("Title.ids.quit");
  EXPECT_FALSE(host->App()->IsRunning());
}

// A quick tap presses a control as a held press does, on the title and in a game; a press
// carried onto a control from the board presses nothing, also when it came and went between two
// frames.
TEST_F(GameScreens, AQuickTapPressesAControlAndADragOntoOneNothing) {
  Tap("Title.ids.options");
  EXPECT_EQ("Options.OnEvent", Screen());
  Tap("Options.ids.back");
  EXPECT_EQ("Title.OnEvent", Screen());

  StartAgainstTheComputer(1);
  // The point is in the units of the 800x600 layout. ToWindow changes both numbers in place to
  // window positions, which the mouse event needs.
  int x = 400, y = 300;  // the middle of the board
  ToWindow(&x, &y);
  host->Push(testsupport::MouseMotionEvent(x, y));
  ASSERT_TRUE(host->Frame());
  // Makes sure that the drag starts off the controls. If something of the GUI lay under this
  // point, the drags below would prove nothing about the board.
  ASSERT_FALSE(host->App()->IsMouseOverGUI());
  DragOnto("Game.ids.menu", 400, 300);
  EXPECT_EQ("nil", host->String("tostring(Game.dialog)"));
  DragOnto("Game.ids.menu", 400, 300, /*betweenTwoFrames=*/true);
  EXPECT_EQ("nil", host->String("tostring(Game.dialog)"));
  // The same control now answers to a tap, so the two drags before it had no effect because they
  // were drags and not because the button was dead.
  Tap("Game.ids.menu");
  EXPECT_EQ("pause", host->String("tostring(Game.dialog)"));
  Tap("Game.ids.resume");
  EXPECT_EQ("nil", host->String("tostring(Game.dialog)"));
  EXPECT_FALSE(Client()->IsGameOver());
}

// On every screen hovering over a control plays the hover sound and a click the click sound.
TEST_F(GameScreens, EveryScreenClicksAndHovers) {
  // Puts a recorder in front of the Lua PlaySound, which still passes the call on with its
  // arguments and result. Each name ends in a semicolon, so a sound played twice gives
  // "hover.wav;hover.wav;" and fails the comparison.
  host->Run(
      "played = '' local play = PlaySound "
      "PlaySound = function(name, ...) played = played .. name .. ';' return play(name, ...) end");
  const auto from = [](const char* button) {
    return [button](GameScreens& t) { t.Click("Title.OnEvent", std::string("Title.ids.") + button); };
  };
  const struct {
    const char* handler;
    std::function<void(GameScreens&)> open;
  } screens[] = {
      {"Title.OnEvent", [](GameScreens&) {}},
      {"PlayComputer.OnEvent", from("computer")},
      {"TwoPlayers.OnEvent", from("players")},
      {"Network.OnEvent", from("network")},
      {"Records.OnEvent", from("records")},
      {"Options.OnEvent", from("options")},
      {"HowToPlay.OnEvent", from("help")},
      {"Game.OnEvent", [](GameScreens& t) { t.StartAgainstTheComputer(1); }},
      {"GameOver.OnEvent",
       [](GameScreens& t) {
         t.StartAgainstTheComputer(1);
         t.Lose(1);
         t.AwaitScreen("GameOver.OnEvent");
       }},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.handler);
    host->Run("RunGUI('StartGUI.lua')");
    screen.open(*this);
    ASSERT_EQ(screen.handler, Screen());
    // Emptied in the same call, so that the clicks which opened the screen are not counted. The
    // second argument is the kind of event: 10 must give the hover sound, 0 the click.
    host->Run("played = '' " + std::string(screen.handler) + "(0, 10, 0, 0, 0, 0)");
    EXPECT_EQ("hover.wav;", host->String("played"));
    host->Run("played = '' " + std::string(screen.handler) + "(0, 0, 0, 0, 0, 0)");
    EXPECT_EQ("click.wav;", host->String("played"));
  }
}

// A screen met again is shown again (event 5), not loaded: it shows what the game holds now, not
// what it held the first time.
TEST_F(GameScreens, EveryScreenShowsTheGamesValuesWhenMetAgain) {
  using Step = std::function<void(GameScreens&)>;
  const Step twoPlayersGame = [](GameScreens& t) {
    t.Click("Title.OnEvent", "Title.ids.players");
    t.Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  };
  struct Visit {
    const char* screen;
    // A visit runs open, use, change, open again and check. Only `use` may be null. The others are
    // called without a test, which is why How to Play passes an empty lambda as its change.
    Step open, use, change, check;
  };
  // In the Two Players visit, for instance, the field first holds Bob, the setting becomes Yan
  // while the title is shown, and the second opening must show Yan. How to Play turns a page
  // instead and must be back on page 1.
  const Visit visits[] = {
      {"Play the Computer", [](GameScreens& t) { t.Click("Title.OnEvent", "Title.ids.computer"); }, nullptr,
       [](GameScreens& t) { t.host->Run("SetPlayerName('Zoe') SetUnlockLevel(5) SetDifficultyLevel(5, 1)"); },
       [](GameScreens& t) {
         EXPECT_EQ("Zoe", t.Text("PlayComputer.ids.name + 1"));
         EXPECT_EQ("Level 5: the computer plays as a club player.", t.Text("PlayComputer.ids.level"));
       }},
      {"Two Players", [](GameScreens& t) { t.Click("Title.OnEvent", "Title.ids.players"); }, nullptr,
       [](GameScreens& t) { t.host->Run("SetHotseatName('Yan') SetJumpRequiredWhenPossible(0)"); },
       [](GameScreens& t) {
         EXPECT_EQ("Yan", t.Text("TwoPlayers.ids.secondName + 1"));
         EXPECT_FALSE(t.Checked("TwoPlayers.ids.captures"));
       }},
      {"Options", [](GameScreens& t) { t.OpenOptions(); }, nullptr,
       [](GameScreens& t) { t.host->Run("SetSoundVolume(0) SetTutorialLevel(2)"); },
       [](GameScreens& t) {
         // The marks count from 1 and the settings from 0: volume 0 is sound[1] and help level 2
         // is help[3].
         EXPECT_TRUE(t.Checked("Options.ids.sound[1]"));
         EXPECT_TRUE(t.Checked("Options.ids.help[3]"));
       }},
      {"Network Game", [](GameScreens& t) { t.Click("Title.OnEvent", "Title.ids.network"); }, nullptr,
       [](GameScreens& t) { t.host->Run("SetPlayerName('Zoe') SetJumpRequiredWhenPossible(0)"); },
       [](GameScreens& t) {
         EXPECT_EQ("Zoe", t.Text("Network.ids.name + 1"));
         EXPECT_FALSE(t.Checked("Network.ids.captures"));
       }},
      {"Records", [](GameScreens& t) { t.Click("Title.OnEvent", "Title.ids.records"); }, nullptr,
       [](GameScreens& t) { t.host->Run("SetPlayerName('Zed') GetPlayerAvatar()"); },
       [](GameScreens& t) {
         auto* list = dynamic_cast<GUIList*>(t.Item("Records.ids.list"));
         ASSERT_NE(nullptr, list);
         EXPECT_NE(list->GetRows().end(), std::find(list->GetRows().begin(), list->GetRows().end(), "Zed"));
       }},
      {"How to Play", [](GameScreens& t) { t.Click("Title.OnEvent", "Title.ids.help"); },
       [](GameScreens& t) { t.Click("HowToPlay.OnEvent", "HowToPlay.ids.next"); }, [](GameScreens&) {},
       [](GameScreens& t) { EXPECT_EQ(1, t.host->Number("ItemCommand(HowToPlay.ids.diagram, 'GetSpriteID')")); }},
      {"the game", twoPlayersGame, nullptr, [](GameScreens& t) { t.host->Run("SetHotseatName('Cy')"); },
       [](GameScreens& t) {
         EXPECT_EQ("Cy", t.Text("Game.ids.names[2]"));
         EXPECT_EQ("To move", t.Text("Game.ids.states[1]"));
       }},
      {"Game over",
       [twoPlayersGame](GameScreens& t) {
         twoPlayersGame(t);
         // The first side loses, so the heading names the second player, and that is the name
         // changed between the two visits.
         t.Lose(1);
         t.AwaitScreen("GameOver.OnEvent");
       },
       nullptr, [](GameScreens& t) { t.host->Run("SetHotseatName('Cy')"); },
       [](GameScreens& t) { EXPECT_EQ("Cy wins!", t.Text("GameOver.ids.heading")); }},
  };
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.screen);
    // Earlier visits leave other names behind, so both are set again. They must differ, or the
    // game for two would not start.
    host->Run("RunGUI('StartGUI.lua') SetPlayerName('Ann') SetHotseatName('Bob')");
    visit.open(*this);
    // Taken from the first opening instead of the table: the second one must lead to the same
    // handler.
    const std::string first = Screen();
    if (visit.use) visit.use(*this);
    // The change is made with the title in front, so the screen cannot pick it up while it is
    // open. It has to read the value when it is shown again.
    host->Run("RunGUI('StartGUI.lua')");
    visit.change(*this);
    visit.open(*this);
    EXPECT_EQ(first, Screen());
    visit.check(*this);
  }
}

// Each scene of the list builds the whole board: 64 squares, 24 capture spots, the six markers,
// lights and scenery, and pieces with their models.
TEST_F(GameScreens, EachInstalledSceneBuildsTheWholeBoard) {
  Click("Title.OnEvent", "Title.ids.computer");
  Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "Ann");
  // The row is the index in the screen's list, counted from 0. The name is checked as well, so a
  // list in another order is noticed before the script is compared.
  const struct {
    int row;
    const char* name;
    const char* script;
  } scenes[] = {{0, "Library", "Room.LUA"}, {1, "Garden", "Standard.LUA"}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    host->Run("ItemCommand(PlayComputer.ids.scenes + 3, 'SetSelectedIndex', " + std::to_string(scene.row) +
              ") PlayComputer.OnEvent(PlayComputer.ids.scenes + 3, 2, 0, 0, 0, 0)");
    EXPECT_EQ(scene.name, host->String("ItemCommand(PlayComputer.ids.scenes + 3, 'GetSelectedString')"));
    Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
    EXPECT_EQ(scene.script, Settings().GetEnvScript());
    ASSERT_TRUE(host->Frame());
    CCheckersClient& client = *Client();
    for (int i = 0; i < CCheckersClient::kSquareCount; ++i) EXPECT_EQ(0.5f, client.GetSquare(i).halfSize) << i;
    // The men of the two sides are types 0 and 2, and each type's spots begin at type * 8. The
    // loop looks at 0 to 11 and at 16 to 27, since 2 * 8 + 11 is 27: 24 spots in all.
    for (int type : {0, 2})
      for (int i = 0; i < 12; ++i) EXPECT_TRUE(client.GetReserveRecord(type * 8 + i).IsReserve()) << type << " " << i;
    // Relies on the markers being numbered from 0 without gaps, with MARKER_COUNT after the last.
    for (int marker = 0; marker < CCheckersClient::MARKER_COUNT; ++marker) {
      ASSERT_NE(nullptr, client.GetMarker(CCheckersClient::Marker(marker))) << marker;
      EXPECT_NE(nullptr, client.GetMarker(CCheckersClient::Marker(marker))->GetModel()) << marker;
    }
    EXPECT_GE(client.GetLights().size(), 3u);
    EXPECT_NE(nullptr, client.GetSkyDome());
    EXPECT_NE(nullptr, client.GetGroundPlane());
    for (const auto& object : client.GetSceneObjects()) EXPECT_NE(nullptr, object->GetModel());
    // Twelve men a side. The count is checked first, as the loop over the models would pass on an
    // empty board.
    ASSERT_EQ(24u, client.GetPieces().size());
    for (const auto& piece : client.GetPieces()) EXPECT_NE(nullptr, piece->GetModel());
    host->Run("RunGUI('PlayComputer.lua')");
  }
}

// With the mouse and the keyboard: a click on the field gives it the keys, the text stops at the
// length its place shows whole (a name's in the game screen's strip, a chat line's in its field),
// and Enter confirms it.
TEST_F(GameScreens, TextIsTypedIntoItsFieldAndStopsAtItsLength) {
  // Longer than the 48 characters a chat line keeps, so the end of it must be cut.
  const std::string longLine(60, 'o');
  struct Case {
    const char* screen;
    std::function<void(GameScreens&)> open;
    const char* field;
    // `kept` is what the field shows before Enter. "Bartholomew Quince" stops after 12 characters,
    // the last of them the space, and the confirmed name is then the 11 letters without it.
    std::string typed, kept;
    std::function<void(GameScreens&)> confirmed;
  };
  const auto from = [](const char* button) {
    return [button](GameScreens& t) { t.Click("Title.OnEvent", std::string("Title.ids.") + button); };
  };
  // The order matters: the chat case expects its line to begin with "Maximiliana", the name that
  // the case before it has confirmed.
  const Case cases[] = {
      {"Play the Computer", from("computer"), "PlayComputer.ids.name + 1", "Bartholomew Quince", "Bartholomew ",
       [](GameScreens& t) { EXPECT_EQ("Bartholomew", t.Settings().GetPlayerName()); }},
      {"Two Players", from("players"), "TwoPlayers.ids.secondName + 1", "Eve", "Eve",
       [](GameScreens& t) { EXPECT_EQ("Eve", t.Settings().GetHotseatName()); }},
      {"Network Game", from("network"), "Network.ids.name + 1", "Maximiliana Rose", "Maximiliana ",
       [](GameScreens& t) { EXPECT_EQ("Maximiliana", t.Settings().GetPlayerName()); }},
      {"the network game's chat",
       [from](GameScreens& t) {
         from("network")(t);
         t.peer.emplace();
         screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
       },
       "Game.ids.chat + 1", longLine, longLine.substr(0, 48),
       [longLine](GameScreens& t) {
         nettest::Received chat;
         // The wait runs the host's frames itself, because the chat line can only go out while the
         // program is running.
         ASSERT_TRUE(t.peer->WaitFor(
             NET_CHAT, [&] { t.host->Frame(); }, &chat));
         EXPECT_EQ("Maximiliana: " + longLine.substr(0, 48), chat.String());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    host->Run("RunGUI('StartGUI.lua')");
    c.open(*this);
    // The field may already hold a name from the settings, which would use up part of the length,
    // so it is emptied before it gets the focus.
    host->Run("ItemCommand(" + std::string(c.field) + ", 'SetString', '')");
    Press(c.field);
    TypeText(c.typed);
    EXPECT_EQ(c.kept, Text(c.field));
    PressKey(SDLK_RETURN);
    c.confirmed(*this);
  }
}

TEST_F(GameScreens, TwoPlayersNeedTwoNamesAndPlayAtThisMachine) {
  Click("Title.OnEvent", "Title.ids.players");
  ASSERT_EQ("TwoPlayers.OnEvent", Screen());
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", "Ann");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Ann");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  // The same name twice is refused just as a missing one is, and no game is made. Changing only
  // the second name is then enough to start.
  EXPECT_EQ("The two players need names of their own.", Text("TwoPlayers.ids.note"));
  EXPECT_EQ(nullptr, Client());
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Bob");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.secondAvatar");  // the ring turns back, to the last avatar
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  ASSERT_EQ("Game.OnEvent", Screen());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(1)->type);
  EXPECT_EQ("Bob", Settings().GetHotseatName());
  // One press goes back from the first avatar to number 10, the last of the ring.
  EXPECT_EQ(10, GetScores()->GetAvatar("Bob"));
  EXPECT_EQ("Bob", Text("Game.ids.names[2]"));
  EXPECT_EQ("To move", Text("Game.ids.states[1]"));
}

// A win against the computer at the unlocked level: recorded once, the next level unlocked.
TEST_F(GameScreens, AWinIsRecordedAndUnlocksTheNextLevel) {
  StartAgainstTheComputer(1);
  Lose(0);  // the second side, the computer's
  // Read right after the one frame in Lose(), before Game over is awaited: the record is written
  // when the game ends and does not depend on that screen. No move was made, so the result follows
  // the headings directly.
  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1-0\n\n", Records());
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("You win!", Text("GameOver.ids.heading"));
  EXPECT_EQ("At level 1: 1 win, 0 losses, 0 draws.", Text("GameOver.ids.lines[1]"));
  EXPECT_EQ("Level 2 is unlocked.", Text("GameOver.ids.lines[2]"));
  EXPECT_EQ(2, Settings().m_unlockLevel);
}

TEST_F(GameScreens, AResignationFromThePauseMenuIsALoss) {
  StartAgainstTheComputer(2);
  Click("Game.OnEvent", "Game.ids.menu");
  Click("Game.OnEvent", "Game.ids.resign");
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("The computer wins", Text("GameOver.ids.heading"));
  EXPECT_EQ("At level 2: 0 wins, 1 loss, 0 draws.", Text("GameOver.ids.lines[1]"));
  EXPECT_EQ(2, Settings().m_unlockLevel);  // no unlock after a loss
  // The first player stands under White, so a loss for Ann reads 0-1.
  EXPECT_EQ("[Black \"AI Level 2\"]\n[White \"Ann\"]\n[Result \"0-1\"]\n0-1\n\n", Records());
  // Play again: the same game once more.
  Click("GameOver.OnEvent", "GameOver.ids.again");
  EXPECT_EQ("Game.OnEvent", Screen());
  EXPECT_FALSE(Client()->IsGameOver());
  EXPECT_EQ(CPlayer::kComputer, Client()->GetPlayer(1)->type);
}

TEST_F(GameScreens, TheComputerTakesADrawOnlyWhereThePositionIsOne) {
  StartAgainstTheComputer(1);
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_FALSE(Client()->IsGameOver()) << "the start position is no draw";
  EXPECT_EQ("Game.OnEvent", Screen());
  // Two kings against one: the computer agrees.
  host->Run("ClearBoard() PlacePiece(1, 0, 3) PlacePiece(6, 7, 1) PlacePiece(4, 7, 1)");
  // The frame lets the game take in the new position before the draw is offered. The pieces are
  // types 1 and 3, one above the men's 0 and 2, and the lone king is the computer's.
  ASSERT_TRUE(host->Frame());
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_TRUE(Client()->IsGameOver());
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
}

TEST_F(GameScreens, TwoPlayersAgreeADrawAndPlayAgainAtTheMachine) {
  Click("Title.OnEvent", "Title.ids.players");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", "Ann");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Bob");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_EQ("Bob, Ann offers a draw.", Text("Game.ids.text"));
  Click("Game.OnEvent", "Game.ids.decline");
  EXPECT_FALSE(Client()->IsGameOver());
  // Offered a second time after being declined, which shows that a refusal leaves the game and the
  // draw button working.
  Click("Game.OnEvent", "Game.ids.draw");
  Click("Game.OnEvent", "Game.ids.accept");
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
  EXPECT_EQ("[Black \"Bob\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n1/2-1/2\n\n", Records());
  Click("GameOver.OnEvent", "GameOver.ids.again");
  ASSERT_EQ("Game.OnEvent", Screen());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(1)->type) << "the second person again, not the computer";
}

TEST_F(GameScreens, TheMainMenuFromAGameResignsIt) {
  StartAgainstTheComputer(1);
  host->Run("Game.OnEvent(27, 4, 0, 0, 0, 0)");  // Escape opens the pause menu
  EXPECT_EQ("pause", host->String("Game.dialog"));
  Click("Game.OnEvent", "Game.ids.leave");
  EXPECT_EQ("Title.OnEvent", Screen());
  // The same record as after a resignation from the pause menu: leaving for the title counts as a
  // loss and does not drop the game.
  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"0-1\"]\n0-1\n\n", Records());
}

}  // namespace
