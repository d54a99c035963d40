// Every installed screen at each resolution of the Options screen, headless, in the states a player
// meets it in (a note shown, a dialog open, the longest names and texts, a network game with a
// scripted peer): every text is drawn whole (a field draws one line and cuts what does not fit) at
// a readable size, no two controls or texts lie over each other but a button and its own label,
// which stands clear of the button's sides, everything lies on the screen and on the panel it
// stands on, and a dialog's heading stands in the middle of its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Graphics/IV9Font.h"
#include "V9GUI/GUIChart.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIList.h"
#include "V9GUI/GUITextField.h"
#include "app/CheckersApp.h"

#include "InstalledScreens.h"
#include "NetworkGame.h"

namespace {

using testsupport::AppTestHost;

using screenstest::Name;
using screenstest::Size;

// Names as long as the set-up screens take, in wide letters.
const char kLongName[] = "Wilhelmina M";
// Differs from kLongName although both have twelve characters: the Two Players screen refuses two
// equal names and shows a note instead of starting the game.
const char kOtherLongName[] = "Maximilian W";

// Pixels: left, top, right, bottom.
struct Box {
  // Right and bottom lie just past the box, so a width is right minus left, and two boxes that
  // share an edge do not overlap at slack 0.
  int left, top, right, bottom;
  // True when the boxes share more than slack pixels both across and down. With slack 1, spans
  // 0-10 and 9-20 pass as apart (9 + 1 < 10 is false), while 0-10 and 8-20 overlap.
  bool Overlaps(const Box& o, int slack) const {
    return left + slack < o.right && o.left + slack < right && top + slack < o.bottom && o.top + slack < bottom;
  }
  // Each side may stick out of o by up to slack pixels; a box equal to o counts as inside.
  bool Inside(const Box& o, int slack) const {
    return left + slack >= o.left && top + slack >= o.top && right <= o.right + slack && bottom <= o.bottom + slack;
  }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// A panel image and the field inside its frame, in units from its corner (tools/gui/README.md), and
// the heading centred over it, if it has one.
struct Panel {
  // A Lua expression that gives the item's id, evaluated only while its screen is up: a plain
  // number, or a name such as "Game.ids.dialog". The heading below works the same way.
  const char* item;
  // Offsets from the image's own corner at a screen width of 800, multiplied by Scale() before
  // use: a left of 32 is 64 pixels in from the image's left edge at 1600x1200.
  float left, top, right, bottom;
  const char* heading = nullptr;
};
const Panel kLarge = {"2", 32, 28, 688, 484};

// Units a button's label keeps clear of the sides of the button's body, whose brass rim takes 2.5.
constexpr double kLabelMargin = 6;

// Drives the real screens through their Lua handlers at one screen size per test instance.
// Visible() turns an item into the box the player sees and checks its text on the way; Check()
// then compares those boxes with each other, the screen and the panels.
class ScreenLayout : public screenstest::InstalledScreens, public ::testing::WithParamInterface<Size> {
 public:
  void SetUp() override { Start(AppTestHost::Options(), GetParam().width, GetParam().height); }

  // The other player of a network game.
  std::optional<nettest::ScriptedPeer> peer;

  // Taken from the width alone, which also serves for heights because every size in the suite is
  // 4:3: 640 gives 0.8, 1024 gives 1.28, 1600 gives 2.
  double Scale() const { return GetParam().width / 800.0; }

  // What a player sees of an item, or false for an item drawn as a backdrop, or not at all.
  struct Shown {
    // The box is what is drawn, which for a button or a text field is smaller than the item's
    // rectangle.
    int id;
    std::string kind;
    Box box;
  };
  // Also reports text that is cut off or too small, so a call can fail the test whatever it
  // returns. Parts of shown are filled in before some of the false returns; use it only after
  // true.
  bool Visible(GUIItem* item, Shown* shown) {
    if (item->IsDisabled() && !item->IsShownWhenDisabled()) return false;
    const int32_t* r = item->GetRect();
    shown->id = item->GetId();
    shown->kind = item->GetTypeName();
    shown->box = {r[0], r[1], r[2], r[3]};
    // Panels and pictures lie under the controls by design, so counting them would make everything
    // standing on them an overlap.
    if (shown->kind == "Sprite" || shown->kind == "3DObject") return false;
    // A chart of nothing draws nothing.
    if (shown->kind == "Chart" && static_cast<GUIChart*>(item)->GetSum() == 0) return false;
    if (shown->kind == "Button") {
      // The lacquered body, inside the room the image leaves for the glow and the shadow.
      const double s = Scale();
      // The casts drop fractions. At 640x480 (s = 0.8) a button at (100,100)-(200,140) gets the
      // body (103,102)-(196,134).
      shown->box = {int(r[0] + 4 * s), int(r[1] + 3.5 * s), int(r[2] - 4 * s), int(r[3] - 6.5 * s)};
    }
    if (shown->kind == "TextField") {
      auto* field = static_cast<GUITextField*>(item);
      // An empty field draws nothing, so it may share its place with other items until it gets a
      // text.
      if (field->GetText().empty()) return false;
      int width = 0, height = 0;
      EXPECT_NE(nullptr, field->GetFont()) << item->GetId();
      // Repeats the font check because EXPECT_NE records the failure but does not leave the
      // method.
      if (!field->GetFont() || !field->GetFont()->MeasureText(field->GetText().c_str(), &width, &height)) return false;
      // The font's line height replaces the measured one, so the vertical checks do not depend on
      // which letters the text holds.
      height = field->GetFont()->GetHeight();
      EXPECT_LE(width, r[2] - r[0]) << "cut off: \"" << field->GetText() << "\"";
      EXPECT_LE(height, r[3] - r[1] + 1) << "cut off below: \"" << field->GetText() << "\"";
      EXPECT_GE(height, 12) << "too small to read: \"" << field->GetText() << "\"";
      // The drawn text, not the field: a wide field may reach over a neighbour as long as its text
      // does not.
      shown->box = {field->GetTextLeft(), r[1], field->GetTextLeft() + width, r[1] + height};
    }
    if (shown->kind == "List") {
      auto* list = static_cast<GUIList*>(item);
      const int height = list->GetFont() ? list->GetFont()->GetHeight() : 0;
      // Each row is counted as the font's height plus one pixel: ten rows of a 16 pixel font need
      // 170. The list keeps its whole rectangle as its box, so nothing may stand even in its empty
      // part.
      EXPECT_LE(int(list->GetRows().size()) * (height + 1), r[3] - r[1]) << "rows cut off below";
      for (const std::string& row : list->GetRows()) {
        int width = 0, h = 0;
        EXPECT_TRUE(list->GetFont() && list->GetFont()->MeasureText(row.c_str(), &width, &h)) << row;
        EXPECT_LE(width, r[2] - r[0]) << "cut off: \"" << row << "\"";
      }
    }
    return true;
  }

  // The current screen as it is now.
  void Check(const std::vector<Panel>& panels) {
    UserInterface* screen = GUIManager::CurrentScreen();
    ASSERT_NE(nullptr, screen);
    std::vector<Shown> shown;
    // Items are found by trying the ids, so one numbered 256 or more would go unchecked. The
    // rising order leaves shown sorted by id, which the button and label test below relies on.
    for (uint32_t id = 0; id < 256; ++id) {
      GUIItem* item = screen->FindItem(id);
      Shown s;
      if (item && Visible(item, &s)) shown.push_back(s);
    }
    // Without this, a screen that showed nothing would pass, having nothing to compare.
    ASSERT_FALSE(shown.empty());
    const Box whole = {0, 0, GetParam().width, GetParam().height};
    for (size_t i = 0; i < shown.size(); ++i) {
      const Shown& a = shown[i];
      SCOPED_TRACE(a.kind + " " + std::to_string(a.id) + " " + Describe(screen, a.id));
      EXPECT_TRUE(a.box.Inside(whole, 0)) << a.box;
      // Starting after i compares each pair once, always with the lower id as a.
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& b = shown[j];
        // A labelled button's icon and label take the two ids after it.
        GUIItem* icon = screen->FindItem(uint32_t(a.id + 1));
        // For example button 20, icon 21, label 22. The icon is looked up on the screen because
        // sprites never get into shown; without a sprite there, a text two ids on is treated as a
        // stranger and must not overlap the button.
        const bool ownLabel = a.kind == "Button" && b.kind == "TextField" && b.id == a.id + 2 && icon &&
                              std::strcmp(icon->GetTypeName(), "Sprite") == 0;
        if (ownLabel) {
          // Rounded down: 4 pixels at 640, 6 at 800, 7 at 1024 and 12 at 1600.
          const int margin = int(kLabelMargin * Scale());
          // Narrowed at the sides only; above and below, the label may use the full height of the
          // body.
          const Box room = {a.box.left + margin, a.box.top, a.box.right - margin, a.box.bottom};
          EXPECT_TRUE(b.box.Inside(room, 1)) << "label " << b.box << " " << Describe(screen, b.id)
                                             << " not clear of its button's sides " << a.box << " by " << margin;
        } else {
          EXPECT_FALSE(a.box.Overlaps(b.box, 1))
              << a.box << " under " << b.kind << " " << b.id << " " << Describe(screen, b.id) << " " << b.box;
        }
      }
      for (const Panel& panel : panels) {
        GUIItem* image = screen->FindItem(uint32_t(host->Number(panel.item)));
        ASSERT_NE(nullptr, image) << panel.item;
        const int32_t* r = image->GetRect();
        const Box outer = {r[0], r[1], r[2], r[3]};
        const double s = Scale();
        // The part of the image inside its frame, in screen pixels. For kLarge at 640x480 it
        // begins 25.6 pixels right of the image's left edge and ends 550.4 right of it, before the
        // casts.
        const Box inner = {int(r[0] + panel.left * s), int(r[1] + panel.top * s), int(r[0] + panel.right * s),
                           int(r[1] + panel.bottom * s)};
        // Tested against the whole image, so an item lying on the frame is caught too. Items clear
        // of the panel, such as those of the bar while a dialog is open, are exempt from this
        // panel's field.
        if (a.box.Overlaps(outer, 0)) {
          EXPECT_TRUE(a.box.Inside(inner, 1)) << a.box << " off the panel's field " << inner;
        }
      }
    }
    for (const Panel& panel : panels) {
      if (!panel.heading) continue;
      SCOPED_TRACE(panel.heading);
      // Searched among the shown items, so a heading that is hidden or empty fails, and the box
      // found is that of its drawn text rather than of its field.
      const auto heading = std::find_if(shown.begin(), shown.end(),
                                        [&](const Shown& s) { return s.id == int(host->Number(panel.heading)); });
      ASSERT_NE(shown.end(), heading) << "no heading shown";
      const int32_t* r = screen->FindItem(uint32_t(host->Number(panel.item)))->GetRect();
      // Compares the middles, with two pixels of tolerance for rounding; dividing by 2.0 keeps the
      // half pixels.
      EXPECT_NEAR((heading->box.left + heading->box.right) / 2.0, (r[0] + r[2]) / 2.0, 2.0)
          << Describe(screen, heading->id) << " " << heading->box << " over " << Box{r[0], r[1], r[2], r[3]};
    }
  }

  // The text of a text field, to tell the items apart in a failure.
  std::string Describe(UserInterface* screen, int id) {
    // The cast gives null both for a missing item and for one of another kind, and either yields
    // an empty string.
    auto* field = dynamic_cast<GUITextField*>(screen->FindItem(uint32_t(id)));
    return field ? "\"" + field->GetText() + "\"" : "";
  }

  // Two players of the longest names at the board.
  void StartTwoPlayers() {
    // Expects the title screen to be up, as do the other helpers and views that begin with a click
    // on Title.
    Click("Title.OnEvent", "Title.ids.players");
    Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", kLongName);
    Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", kOtherLongName);
    Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
  }
  void StartAgainstTheComputer(int level) {
    // Runs before the set-up screen opens. All levels are unlocked so that any level up to 10 can
    // be asked for, and the name is set because an empty one keeps the game from starting.
    host->Run("SetUnlockLevel(10) SetDifficultyLevel(" + std::to_string(level) + ", 1) SetPlayerName('" + kLongName +
              "')");
    Click("Title.OnEvent", "Title.ids.computer");
    Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
  }
};

struct View {
  const char* name;
  // Leads from the title screen to the state to check. An ASSERT inside leaves only this function,
  // so Check() still runs afterwards on whatever screen was reached.
  std::function<void(ScreenLayout&)> open;
  std::vector<Panel> panels;
};

TEST_P(ScreenLayout, NothingIsCutOffOrOverlaps) {
  const Panel dialog = {"Game.ids.dialog", 28, 24, 392, 208, "Game.ids.heading"};
  const Panel gameOver = {"GameOver.ids.panel", 28, 24, 392, 208, "GameOver.ids.heading"};
  const Panel bar = {"Game.ids.bar", 8, 6, 792, 64};
  const View views[] = {
      {"title", [](ScreenLayout&) {}, {{"2", 30, 26, 290, 416}}},
      {"Play the Computer, a note and the last level",
       [](ScreenLayout& t) {
         // The empty name makes the start button show the note instead of a game; the long name is
         // typed only afterwards, so that it is measured as well.
         t.host->Run("SetUnlockLevel(10) SetDifficultyLevel(10, 1) SetPlayerName('')");
         t.Click("Title.OnEvent", "Title.ids.computer");
         t.Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
         ASSERT_EQ("Type your name first.", t.Text("PlayComputer.ids.note"));
         t.Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", kLongName);
       },
       {kLarge}},
      {"Play the Computer at level 1",
       [](ScreenLayout& t) {
         t.host->Run("SetDifficultyLevel(1, 1)");
         t.Click("Title.OnEvent", "Title.ids.computer");
       },
       {kLarge}},
      {"Two Players and their note",
       [](ScreenLayout& t) {
         // The same name goes into both fields on purpose: that is what brings up the note.
         t.Click("Title.OnEvent", "Title.ids.players");
         t.Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", kLongName);
         t.Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", kLongName);
         t.Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
         ASSERT_EQ("The two players need names of their own.", t.Text("TwoPlayers.ids.note"));
       },
       {kLarge}},
      {"Options", [](ScreenLayout& t) { t.OpenOptions(); }, {kLarge}},
      {"How to Play", [](ScreenLayout& t) { t.Click("Title.OnEvent", "Title.ids.help"); }, {kLarge}},
      {"the game against the computer, thinking",
       [](ScreenLayout& t) {
         t.StartAgainstTheComputer(1);
         // As the strip shows the computer's move.
         t.host->Run(
             "ItemCommand(Game.ids.states[1], 'SetString', '') ItemCommand(Game.ids.states[2], 'SetString', "
             "'Thinking...') EnableObject(Game.ids.busy, 1)");
       },
       {bar}},
      {"the pause menu",
       [](ScreenLayout& t) {
         t.StartAgainstTheComputer(1);
         t.Click("Game.OnEvent", "Game.ids.menu");
       },
       {bar, dialog}},
      {"two players, a draw offered",
       [](ScreenLayout& t) {
         t.StartTwoPlayers();
         t.Click("Game.OnEvent", "Game.ids.draw");
       },
       {bar, dialog}},
      {"Network Game and its note",
       [](ScreenLayout& t) {
         t.host->Run(std::string("SetPlayerName('") + kLongName + "')");
         t.Click("Title.OnEvent", "Title.ids.network");
         t.Click("Network.OnEvent", "Network.ids.join");
         ASSERT_EQ("Type the address of the host first.", t.Text("Network.ids.note"));
         t.Type("Network.OnEvent", "Network.ids.address + 1", "192.168.100.200");
       },
       {kLarge}},
      {"Network Game, waiting for a player",
       [](ScreenLayout& t) {
         t.host->Run(std::string("SetPlayerName('") + kLongName + "')");
         t.Click("Title.OnEvent", "Title.ids.network");
         // Must come before the click on host, so that the game listens on a port that is free on
         // this machine.
         t.host->App()->GetNetwork()->SetPort(nettest::FreePort());
         t.Click("Network.OnEvent", "Network.ids.second");
         t.Click("Network.OnEvent", "Network.ids.host");
       },
       {kLarge, {"Network.ids.dialog", 28, 24, 392, 208, "Network.ids.heading"}}},
      {"Records of long names",
       [](ScreenLayout& t) {
         t.host->Run(std::string("SetPlayerName('") + kLongName + "') GetPlayerAvatar() SetPlayerName('" +
                     kOtherLongName + "') GetPlayerAvatar() SetArcadeScoreForName('" + kOtherLongName + "', 123456)");
         t.Click("Title.OnEvent", "Title.ids.records");
       },
       {kLarge}},
      {"Records, asking to remove a player",
       [](ScreenLayout& t) {
         t.host->Run(std::string("SetPlayerName('") + kLongName + "') GetPlayerAvatar()");
         t.Click("Title.OnEvent", "Title.ids.records");
         t.Click("Records.OnEvent", "Records.ids.remove");
       },
       {kLarge, {"Records.ids.dialog", 28, 24, 392, 208, "Records.ids.heading"}}},
      {"the network game, chatting, offered a draw",
       [](ScreenLayout& t) {
         t.host->Run(std::string("SetPlayerName('") + kLongName + "')");
         t.Click("Title.OnEvent", "Title.ids.network");
         // The peer belongs to the fixture, not to this function, so the connection stays open
         // while Check() runs. A later emplace() destroys the old peer first.
         t.peer.emplace();
         screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
         t.host->Run(
             "Game.OnEvent(Game.ids.chat + 1, 3, 0, 0, 0, 0) ItemCommand(Game.ids.chat + 1, 'SetString', "
             "'Good luck, and may the best one win')");
         // The draw offer is handed straight to the screen's handler; the peer does not send it.
         t.host->Run("Game.OnEvent(0, 114, 0, 0, 0, 0)");
       },
       {bar, dialog}},
      {"the network game, the connection lost",
       [](ScreenLayout& t) {
         t.Click("Title.OnEvent", "Title.ids.network");
         t.peer.emplace();
         screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
         t.peer->socket.CloseConnection();
         // The game notices the closed connection only while frames run, so the wait draws them
         // itself. The "or ''" gives a string to compare while no dialog is open.
         ASSERT_TRUE(nettest::WaitFor([&] {
           t.host->Frame();
           return t.host->String("Game.dialog or ''") == "lost";
         }));
       },
       {bar, dialog}},
      {"Game over, a win that unlocks a level",
       [](ScreenLayout& t) {
         t.StartAgainstTheComputer(1);
         // Lowers the level again after StartAgainstTheComputer() raised it to 10; otherwise the
         // win at level 1 would have no further level to unlock.
         t.host->Run("SetUnlockLevel(1)");
         t.host->Run("Game.OnEvent(0, 102, 0, 0, 0, 0)");  // the computer's side lost
         t.AwaitScreen("GameOver.OnEvent");
       },
       {gameOver}},
      {"Game over, the computer wins",
       [](ScreenLayout& t) {
         t.StartAgainstTheComputer(10);
         t.host->Run("Game.OnEvent(1, 102, 0, 0, 0, 0)");  // the person's side lost
         t.AwaitScreen("GameOver.OnEvent");
       },
       {gameOver}},
      {"Game over, a network game lost",
       [](ScreenLayout& t) {
         t.Click("Title.OnEvent", "Title.ids.network");
         t.peer.emplace();
         screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
         t.host->Run("Game.OnEvent(1, 102, 0, 0, 0, 0)");
         t.AwaitScreen("GameOver.OnEvent");
       },
       {gameOver}},
      {"Game over, two players",
       [](ScreenLayout& t) {
         t.StartTwoPlayers();
         t.host->Run("Game.OnEvent(1, 102, 0, 0, 0, 0)");
         t.AwaitScreen("GameOver.OnEvent");
       },
       {gameOver}},
  };
  // All views share one host. Reloading the start script returns to the title, but settings made
  // through Lua, such as the unlocked level, are not reset here, so a view should set whatever it
  // depends on.
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    host->Run("RunGUI('StartGUI.lua')");
    ASSERT_TRUE(host->Frame());
    view.open(*this);
    Check(view.panels);
  }
}

// Each size is a test of its own with a fresh fixture. A size that is not 4:3 would break Scale(),
// which looks at the width only.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout,
                         ::testing::Values(Size{640, 480}, Size{800, 600}, Size{1024, 768}, Size{1600, 1200}),
                         [](const ::testing::TestParamInfo<Size>& info) { return Name(info.param); });

}  // namespace
