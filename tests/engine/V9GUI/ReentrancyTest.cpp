// Handlers that change the GUI while a screen walks its items. Run under AddressSanitizer: a walk
// that touched a freed item or screen would be reported there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "lua/LuaBridge.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

using Events = std::vector<std::string>;

int g_destroyed = 0;

// Fires event 101 with its id from every update and key, then keeps using itself, as a button
// does after its click: that must never touch freed memory.
class FiringItem : public GUIItem {
 public:
  ~FiringItem() override { ++g_destroyed; }
  bool Update(float, UserInterface*) override {
    FireEvent(101);
    ++m_updates;
    return true;
  }
  bool OnKey(int key) override {
    FireEvent(102, m_id, float(key), 0, 0, 0);
    ++m_updates;
    return false;
  }

 private:
  int m_updates = 0;
};

int w_DeleteAllScreens(lua_State*) {
  GUIManager::GetInstance()->DeleteAllScreens();
  return 0;
}
const LuaFunction kTestFunctions[] = {LuaEntry<w_DeleteAllScreens>("DeleteAllScreens")};

class ReentrancyTest : public testing::Test {
 protected:
  // Items 1, 2 and 3 fire on the start screen; the handler runs the Lua text for each event.
  void SetUp() override {
    g_destroyed = 0;
    LuaRegister(host.Lua(), kTestFunctions);
    host.WriteScript("Other.lua", "SetEventHandler('OnEvent')");
    host.Start(
        "function OnStart(id, event) seen = (seen or '') .. id .. ',' "
        "  if actions and actions[id] then local act = actions[id]; actions[id] = nil; act() end end "
        "SetEventHandler('OnStart')");
    start = host.Screen();
    for (uint32_t id = 1; id <= 3; ++id) start->AddItem(id, new FiringItem);
  }
  // One frame; the ids whose events the start screen's handler saw in it.
  std::string Frame() {
    host.Run("seen = ''");
    host.Frame();
    return host.String("seen");
  }

  GUITestHost host;
  UserInterface* start = nullptr;
};

}  // namespace

TEST_F(ReentrancyTest, EveryItemIsUpdatedWhileNothingChanges) { EXPECT_EQ(Frame(), "1,2,3,"); }

TEST_F(ReentrancyTest, AnItemDeletedByItsOwnEventIsFreedAfterTheWalk) {
  host.Run("actions = {[2] = function() DeleteItem(2) end}");
  EXPECT_EQ(Frame(), "1,2,");  // the map changed: the walk ends
  EXPECT_EQ(start->FindItem(2), nullptr);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_FALSE(start->IsWalking());
  EXPECT_EQ(Frame(), "1,3,");
}

TEST_F(ReentrancyTest, AnItemReplacedByItsOwnEventEndsTheWalk) {
  host.WriteTexture("a.png", 4, 4, 0xFFFFFFFF);
  host.Run("actions = {[1] = function() CreateItem(1, 'Sprite', 'a.png') DeleteItem(3) end}");
  EXPECT_EQ(Frame(), "1,");
  EXPECT_STREQ(start->FindItem(1)->GetTypeName(), "Sprite");
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(Frame(), "2,");
}

TEST_F(ReentrancyTest, ASwitchOfScreensEndsTheWalkSoNoLaterEventReachesTheNewScreen) {
  host.Run("actions = {[1] = function() RunGUI('Other.lua') end}");
  EXPECT_EQ(Frame(), "1,");
  EXPECT_NE(host.Screen(), start);
  EXPECT_EQ(host.TakeEvents(), Events{"0,7,0,0,0,0"});  // only the new screen's own event
}

TEST_F(ReentrancyTest, ScreensDeletedByAHandlerAreFreedWhenTheWalkHasEnded) {
  host.Run("actions = {[2] = function() DeleteAllScreens() DeleteItem(3) end}");
  EXPECT_EQ(Frame(), "1,2,");
  EXPECT_EQ(host.Screen(), nullptr);
  EXPECT_EQ(g_destroyed, 3);  // the walk's screen and every item of it
  host.Frame();
  host.RunGUI("Other.lua");
  EXPECT_EQ(host.TakeEvents(), Events{"0,7,0,0,0,0"});
}

TEST_F(ReentrancyTest, AnErrorInAHandlerLeavesTheScreenWhole) {
  host.Run("actions = {[2] = function() DeleteItem(1) error('handler failed') end}");
  const std::string report = CaughtError([&] { host.Frame(); });
  EXPECT_NE(report.find("handler failed"), std::string::npos) << report;
  EXPECT_FALSE(start->IsWalking());
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(host.Screen(), start);
  EXPECT_EQ(Frame(), "2,3,");
}

TEST_F(ReentrancyTest, KeysGoNoFurtherOnceAHandlerChangedTheItems) {
  host.Run("actions = {[1] = function() DeleteItem(2) end}");
  host.TakeEvents();
  host.Run("seen = ''");
  EXPECT_TRUE(host.OnKey(65));
  EXPECT_EQ(host.String("seen"), "1,");  // neither item 3 nor the screen's own key event
  EXPECT_EQ(g_destroyed, 1);
}
