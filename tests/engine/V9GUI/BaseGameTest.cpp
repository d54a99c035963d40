/*
 * Runs the base game through a test host that supplies the screen, the Lua state and the mouse.
 * The GUI exists between Start or Init and Shutdown, and the tests call into the game before,
 * during and after that span. Events come back as text from a handler set by the script, and
 * TakeEvents empties that list, so it is called first to drop what starting up has fired.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/IGraphicsRenderer.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::GUITestHost;

namespace {

// Notes the renderer's antialias state whenever it is drawn.
class AntialiasProbe : public GUIItem {
 public:
  // Reads the state in the middle of a frame, where a change that is undone before Render returns
  // can still be seen.
  bool Render() override {
    seen.push_back(GetRenderer()->GetAntialias());
    return true;
  }
  std::vector<bool> seen;
};

}  // namespace

TEST(CBaseGame, KeysBeforeAnyScreenAreRefusedAndFireNothing) {
  GUITestHost host;
  EXPECT_FALSE(host.OnKey(65));
  EXPECT_FALSE(host.RunGUI("StartGUI.lua"));  // no GUI manager yet
  host.Start("SetEventHandler('OnEvent')");
  host.TakeEvents();
  EXPECT_TRUE(host.OnKey(65));
}

TEST(CBaseGame, RenderDrawsWithoutAntialiasingAndLeavesItAsFound) {
  GUITestHost host;
  host.Start("");
  AntialiasProbe* probe = new AntialiasProbe;
  host.Screen()->AddItem(1, probe);
  // Both starting values are needed: one alone could not tell restoring the state from setting a
  // fixed one.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    host.Renderer()->SetAntialias(on);
    host.Render();
    EXPECT_EQ(host.Renderer()->GetAntialias(), on);
  }
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, false}));
}

TEST(CBaseGame, TheCoordinateScaleIsTheCurrentScreensDivisors) {
  GUITestHost host;
  float sx = 0, sy = 0;
  host.GetCoordScale(&sx, &sy);
  // Before there is a screen the scale is 1 on both axes.
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  host.Start("SetCoordTrans(800, 600)");
  host.GetCoordScale(&sx, &sy);
  EXPECT_EQ(sx, 800.0f);
  EXPECT_EQ(sy, 600.0f);
}

TEST(CBaseGame, ASecondInitStartsAFreshGUI) {
  GUITestHost host;
  host.WriteScript("Other.lua", "SetEventHandler('OnEvent')");
  // The count lives in the Lua state, which is handed on to the second Init, so running the start
  // script again makes it 2.
  host.Start("starts = (starts or 0) + 1");
  host.RunGUI("Other.lua");
  host.Init(host.Lua());
  EXPECT_EQ(host.Number("starts"), 2);
  host.TakeEvents();
  host.RunGUI("Other.lua");  // built anew: loaded, not shown again
  EXPECT_EQ(host.TakeEvents(), std::vector<std::string>{"0,7,0,0,0,0"});
  host.Shutdown();
  // From here on there is no manager, and the calls below have to manage without one.
  EXPECT_EQ(host.Manager(), nullptr);
  EXPECT_FALSE(host.IsMouseOverGUI());
  EXPECT_FALSE(host.OnKey(65));
  host.Frame();  // nothing left to update or draw
}

TEST(CBaseGame, GameEventsReachTheHandlerInTheirOrder) {
  GUITestHost host;
  host.Start("SetEventHandler('OnEvent')");
  host.TakeEvents();
  host.FireEvent(113, 1, 0.5f, 0, 0, 2);
  EXPECT_EQ(host.TakeEvents(), std::vector<std::string>{"1,113,0.5,0,0,2"});
}

TEST(CBaseGame, WithoutAnApplicationTheGUIAsksNothingOfIt) {
  // No host is made here, so the answers are the defaults: 640 x 480 and a mouse at 0, 0 with no
  // button down. The ones set below show that zeros were really written.
  uint32_t width = 0, height = 0;
  CBaseGame::QueryScreenSize(&width, &height);
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 480u);
  int x = 1, y = 1;
  uint32_t buttons = 1;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  EXPECT_EQ(x + y + int(buttons), 0);
}
