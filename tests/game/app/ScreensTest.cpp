// The installed title and Options screens, headless: what each control does to the game, what
// the screens show of it when they come, the keys, and the buttons not yet to be pressed. The
// controls are pressed as the GUI presses them, through the screen's handler with the item's id.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "records/GameSettings.h"
#include "sound/IMusic.h"
#include "support/AppTestHost.h"

#include "InstalledScreens.h"

namespace {

using screenstest::InstalledScreens;
using testsupport::AppTestHost;

TEST_F(InstalledScreens, TheTitlePlaysTheThemeAndEveryButtonCanBePressed) {
  ASSERT_NE(nullptr, host->App()->GetMusic());
  EXPECT_TRUE(host->App()->GetMusic()->IsPlaying());
  UserInterface* title = GUIManager::CurrentScreen();
  ASSERT_NE(nullptr, title);
  for (const char* ready : {"computer", "players", "network", "records", "options", "help", "quit"}) {
    SCOPED_TRACE(ready);
    EXPECT_FALSE(title->FindItem(uint32_t(host->Number(std::string("Title.ids.") + ready)))->IsDisabled());
  }
}

TEST_F(InstalledScreens, OptionsGoesAndComesBack) {
  struct Way {
    const char* name;
    std::function<void(InstalledScreens&)> open;
    std::function<void(InstalledScreens&)> back;
  };
  const Way ways[] = {
      {"buttons", [](InstalledScreens& t) { t.OpenOptions(); },
       [](InstalledScreens& t) { t.Click("Options.OnEvent", "Options.ids.back"); }},
      {"keys", [](InstalledScreens& t) { t.Key("Title.OnEvent", 'o'); },
       [](InstalledScreens& t) { t.Key("Options.OnEvent", 27); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.open(*this);
    EXPECT_EQ("Options.OnEvent", Screen());
    way.back(*this);
    EXPECT_EQ("Title.OnEvent", Screen());
  }
  host->Run("Title.OnEvent(string.byte('Q'), 4, 0, 0, 0, 0)");
  EXPECT_FALSE(host->App()->IsRunning());
}

// Each control changes the game at once; the screen then shows the game's values.
TEST_F(InstalledScreens, EachOptionTakesEffectAtOnce) {
  OpenOptions();
  CCheckersApp* app = host->App();
  struct Control {
    const char* item;
    std::function<void(CCheckersApp&)> effect;
    const char* checked;  // the box the screen shows checked afterwards, or null
  };
  auto screen = [](uint32_t width, uint32_t height) {
    return [width, height](CCheckersApp& a) {
      uint32_t w = 0, h = 0;
      a.GetScreenSize(&w, &h);
      EXPECT_EQ(width, w);
      EXPECT_EQ(height, h);
    };
  };
  const Control controls[] = {
      {"Options.ids.resolution[3]", screen(1024, 768), "Options.ids.resolution[3]"},
      {"Options.ids.resolution[4]", screen(1600, 1200), "Options.ids.resolution[4]"},
      {"Options.ids.resolution[1]", screen(640, 480), "Options.ids.resolution[1]"},
      {"Options.ids.depth[1]", [](CCheckersApp& a) { EXPECT_EQ(16, a.GetColourDepth()); }, "Options.ids.depth[1]"},
      {"Options.ids.depth[2]", [](CCheckersApp& a) { EXPECT_EQ(32, a.GetColourDepth()); }, "Options.ids.depth[2]"},
      {"Options.ids.sound[1]", [](CCheckersApp& a) { EXPECT_EQ(0, a.GetSoundVolume()); }, "Options.ids.sound[1]"},
      {"Options.ids.sound[2]", [](CCheckersApp& a) { EXPECT_EQ(1, a.GetSoundVolume()); }, "Options.ids.sound[2]"},
      {"Options.ids.music[1]",
       [](CCheckersApp& a) {
         EXPECT_EQ(0, a.GetMusicVolume());
         EXPECT_FALSE(a.GetMusic() && a.GetMusic()->IsPlaying());
       },
       "Options.ids.music[1]"},
      {"Options.ids.music[3]",
       [](CCheckersApp& a) {
         EXPECT_EQ(3, a.GetMusicVolume());
         ASSERT_NE(nullptr, a.GetMusic());
         EXPECT_TRUE(a.GetMusic()->IsPlaying());
       },
       "Options.ids.music[3]"},
      {"Options.ids.help[3]",
       [](CCheckersApp& a) {
         EXPECT_EQ(2, a.GetSettings()->m_tutorLevel);
         EXPECT_EQ(1, a.GetSettings()->m_showHint);
       },
       "Options.ids.help[3]"},
      {"Options.ids.faster", [](CCheckersApp& a) { EXPECT_FLOAT_EQ(4.5f, a.GetCamera()->m_speed); }, nullptr},
      {"Options.ids.slower", [](CCheckersApp& a) { EXPECT_FLOAT_EQ(4.0f, a.GetCamera()->m_speed); }, nullptr},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.item);
    Click("Options.OnEvent", c.item);
    c.effect(*app);
    if (c.checked) {
      EXPECT_TRUE(Checked(c.checked));
    }
  }
  EXPECT_FALSE(Checked("Options.ids.resolution[3]"));  // one box of a row at a time
  EXPECT_EQ("Options.OnEvent", Screen());
}

// The camera's speed stays between its ends, however often a button is pressed.
TEST_F(InstalledScreens, TheCameraSpeedStopsAtItsEnds) {
  OpenOptions();
  for (int i = 0; i < 20; ++i) Click("Options.OnEvent", "Options.ids.faster");
  EXPECT_FLOAT_EQ(8.0f, host->App()->GetCamera()->m_speed);
  EXPECT_EQ(100.0, host->Number("ItemCommand(Options.ids.speed, 'GetValue')"));
  for (int i = 0; i < 20; ++i) Click("Options.OnEvent", "Options.ids.slower");
  EXPECT_FLOAT_EQ(0.5f, host->App()->GetCamera()->m_speed);
}

// The screen shows the stored values when it comes; a level without a box of its own checks none.
TEST(InstalledOptions, ShowTheStoredValues) {
  AppTestHost::Options options;
  options.runData = true;
  AppTestHost host(options);
  host.SetRegistryInt("SCREENWIDTH", 1024);
  host.SetRegistryInt("SCREENHEIGHT", 768);
  host.SetRegistryInt("DISPBITDEPTH", 16);
  host.SetRegistryInt("SOUNDVOL", 2);
  host.SetRegistryInt("MUSICVOL", 1);
  host.SetRegistryInt("TUTORLEVEL", 3);
  ASSERT_TRUE(host.StartInstalled());
  host.Run("Title.OnEvent(Title.ids.options, 0, 0, 0, 0, 0)");
  ASSERT_TRUE(host.Frame());
  struct Box {
    const char* box;
    bool checked;
  };
  const Box boxes[] = {
      {"Options.ids.resolution[2]", false}, {"Options.ids.resolution[3]", true}, {"Options.ids.depth[1]", true},
      {"Options.ids.depth[2]", false},      {"Options.ids.sound[1]", false},     {"Options.ids.sound[2]", false},
      {"Options.ids.sound[3]", false},      {"Options.ids.music[2]", true},      {"Options.ids.help[4]", true},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.box);
    EXPECT_EQ(b.checked ? 1.0 : 0.0, host.Number(std::string("ItemCommand(") + b.box + ", 'Get')"));
  }
}

}  // namespace
