/*
 * Drives the GUI manager through a test host and checks which script runs, which screen is
 * current, what the Lua handler hears and how errors are worded. Each test builds its own host,
 * writes scripts and textures before they are used, and lets Start run the first screen's script.
 * Results come back as events recorded by the handler, Lua globals read through the host, and the
 * text of an error caught around a call. Taking the events also empties the record, so tests
 * interested in later events first discard those from loading.
 */
#include <gtest/gtest.h>

#include <cmath>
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

// Every candidate of the search, each a script that names itself.
const char* const kCandidates[] = {"Scripts/Menu.LUB", "Scripts/menu.lua", "MENU.lub", "Menu.Lua"};

}  // namespace

TEST(GUIManager, StartsOnStartGUIAndFiresTheLoadedEvent) {
  GUITestHost host;
  host.Start("SetEventHandler('OnEvent')");
  ASSERT_NE(host.Screen(), nullptr);
  // An event is recorded as id, event number and four values, so loading a screen arrives as id 0,
  // event 7.
  EXPECT_EQ(host.TakeEvents(), Events{"0,7,0,0,0,0"});
}

TEST(GUIManager, ScriptsAreSearchedCompiledFirstInScriptsThenBesideTheName) {
  // The candidates from first onwards exist, so the earliest of them must win. With first = 2
  // neither file in Scripts is there, and MENU.lub has to be chosen over Menu.Lua.
  for (size_t first = 0; first < 4; ++first) {
    SCOPED_TRACE(kCandidates[first]);
    GUITestHost host;
    for (size_t i = first; i < 4; ++i) host.WriteFile(kCandidates[i], std::string("ran = '") + kCandidates[i] + "'");
    host.Start("");
    // The extension given plays no part.
    for (const char* name : {"Menu.lua", "Menu.txt"}) {
      // Without this reset the second name could pass on the value left by the first.
      host.Run("ran = nil");
      host.Manager()->RunScriptFile(name, true);
      EXPECT_EQ(host.String("ran"), kCandidates[first]) << name;
    }
  }
}

TEST(GUIManager, SearchPathsKeepTheNamesDriveAndFolder) {
  GUITestHost host;
  host.WriteFile("Sub/Scripts/Deep.lua", "");
  host.Start("");
  // The result is the path as the search builds it, with an upper-case extension, not the spelling
  // on disk, which is Deep.lua.
  EXPECT_EQ(host.Manager()->FindScript("Sub\\Deep.txt"), "Sub\\Scripts\\Deep.LUA");
  EXPECT_EQ(host.Manager()->FindScript("StartGUI"), "Scripts\\StartGUI.LUA");
  EXPECT_EQ(CaughtError([&] { host.Manager()->FindScript("Nowhere.lua"); }),
            "--- GUIManager(798)\nScript Search failed\nScript Name:Nowhere.lua\n\n");
}

// A screen whose script set a handler is found again by name, whatever the case. Its first load
// sends event 7 and each return sends event 5, so the three RunGUI calls give 7, 5, 5 while runs
// stays at 1.
TEST(GUIManager, AKnownScreenIsShownAgainWithoutRunningItsScript) {
  GUITestHost host;
  host.WriteScript("Other.lua", "runs = (runs or 0) + 1 SetEventHandler('OnEvent')");
  host.Start("SetEventHandler('OnEvent')");
  UserInterface* start = host.Screen();
  host.TakeEvents();
  host.RunGUI("Other.lua");
  UserInterface* other = host.Screen();
  EXPECT_NE(other, start);
  host.RunGUI("other.LUA");
  EXPECT_EQ(host.Screen(), other);
  host.RunGUI("STARTGUI.LUA");
  EXPECT_EQ(host.Screen(), start);
  EXPECT_EQ(host.Number("runs"), 1);
  EXPECT_EQ(host.TakeEvents(), (Events{"0,7,0,0,0,0", "0,5,0,0,0,0", "0,5,0,0,0,0"}));
}

TEST(GUIManager, AScreenWithoutHandlerRunsItsScriptEachTimeAndHearsNothing) {
  GUITestHost host;
  host.WriteScript("Plain.lua", "runs = (runs or 0) + 1");
  host.Start("SetEventHandler('OnEvent')");
  host.TakeEvents();
  host.RunGUI("Plain.lua");
  host.RunGUI("Plain.lua");
  // The start screen does have a handler, but Plain is current, so the event must not reach it.
  host.FireEvent(101, 1, 0, 0, 0, 0);
  EXPECT_EQ(host.Number("runs"), 2);
  EXPECT_TRUE(host.TakeEvents().empty());
}

TEST(GUIManager, TheEventCallTextNamesIdThenEventWithSixDecimals) {
  GUITestHost host;
  host.Start("");
  // A handler name that cannot load shows the call text in the report.
  host.Run("SetEventHandler('bad name')");
  std::string report = CaughtError([&] { host.OnKey(65); });
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test. Lua's own message follows the prefix and is not compared.
  EXPECT_EQ(report.rfind("--- GUIManager(167)\nLua Error - GUI Manager::ScriptExecuteString Load\n"
                         "String:bad name(65,4,0.000000,0.000000,0.000000,0.000000);\nError Message:",
                         0),
            0u)
      << report;
  // A call to Missing is valid Lua, so it loads and then fails because the global is nil; the name
  // with a space fails earlier, as a syntax error.
  host.Run("SetEventHandler('Missing')");
  // FireEvent takes the event before the id, while the call text puts the id first: event 101 with
  // id 7 becomes Missing(7,101,...).
  report = CaughtError([&] { host.FireEvent(101, 7, 1.5f, -2, 0.25f, 1e6f); });
  EXPECT_EQ(report.rfind("--- GUIManager(174)\nLua Error - GUI Manager::ScriptExecuteString Call\n"
                         "String:Missing(7,101,1.500000,-2.000000,0.250000,1000000.000000);\nError Message:",
                         0),
            0u)
      << report;
  EXPECT_NE(report.find("Missing"), std::string::npos);
}

TEST(GUIManager, AHandlerNameOfAnyLengthIsCalled) {
  GUITestHost host;
  const std::string name(300, 'h');
  host.Start("function " + name + "(id, event) got = id * 1000 + event end SetEventHandler('" + name + "')");
  host.FireEvent(4, 65, 0, 0, 0, 0);
  // Id 65 and event 4 give 65 * 1000 + 4, so swapped arguments would show.
  EXPECT_EQ(host.Number("got"), 65004);
}

TEST(GUIManager, FloatsWithoutDecimalTextStillReachTheHandlerAsNumbers) {
  GUITestHost host;
  host.Start(
      "function Check(id, event, a, b, c, d) nan = a ~= a; inf = b == 1/0; ninf = c == -1/0; big = d end "
      "SetEventHandler('Check')");
  // Pasted into Lua source as text, nan and inf would be undefined globals, that is nil, and nil
  // ~= nil is false. The handler's comparisons hold only if real numbers arrive.
  host.FireEvent(101, 0, NAN, INFINITY, -INFINITY, 3.0e38f);
  EXPECT_EQ(host.String("tostring(nan) .. tostring(inf) .. tostring(ninf)"), "truetruetrue");
  EXPECT_FLOAT_EQ(float(host.Number("big")), 3.0e38f);
}

TEST(GUIManager, KeysNeedAScreen) {
  GUITestHost host;
  EXPECT_FALSE(host.OnKey(65));
  host.Start("SetEventHandler('OnEvent')");
  host.TakeEvents();
  EXPECT_TRUE(host.OnKey(65));
  EXPECT_EQ(host.TakeEvents(), Events{"65,4,0,0,0,0"});
}

TEST(GUIManager, ScriptAndStringFailuresAreReportedWithTheirLocations) {
  GUITestHost host;
  host.WriteScript("Broken.lua", "this is not Lua");
  host.WriteScript("Fails.lua", "error('from the script')");
  host.Start("");
  GUIManager* gui = host.Manager();
  // Each case gives the exact opening of the report and a fragment of Lua's message. The second
  // argument of RunScriptFile turns the search on: with true, Broken.lua becomes
  // Scripts\Broken.LUA; with false, the path is used as given, and a missing file is a load error
  // rather than a failed search.
  const struct {
    const char* what;
    std::function<void()> call;
    const char* start;
    const char* error;
  } cases[] = {
      {"file load", [&] { gui->RunScriptFile("Broken.lua", true); },
       "--- GUIManager(819)\nLua Error - Script Load\nScript Name:Scripts\\Broken.LUA\nError Message:", "near"},
      {"file run", [&] { gui->RunScriptFile("Scripts\\Fails.lua", false); },
       "--- GUIManager(826)\nLua Error - Script Run\nScript Name:Scripts\\Fails.lua\nError Message:",
       "from the script"},
      {"missing file", [&] { gui->RunScriptFile("Scripts\\None.lua", false); },
       "--- GUIManager(819)\nLua Error - Script Load\nScript Name:Scripts\\None.lua\nError Message:", "open"},
      {"string load", [&] { gui->RunString("x ="); },
       "--- GUIManager(840)\nLua Error - String Load\nString:x =\nError Message:", "expected"},
      {"string run", [&] { gui->RunString("error('no')"); },
       "--- GUIManager(847)\nLua Error - String Run\nString:error('no')\nError Message:", "no"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int top = lua_gettop(host.Lua());
    const std::string report = CaughtError(c.call);
    EXPECT_EQ(report.rfind(c.start, 0), 0u) << report;
    // The fragment is looked for after the opening, because the opening may echo it: "no" already
    // occurs in String:error('no').
    EXPECT_NE(report.find(c.error, std::string(c.start).size()), std::string::npos) << report;
    EXPECT_EQ(lua_gettop(host.Lua()), top);
  }
}

TEST(GUIManager, AnArgumentErrorInAGUIFunctionEndsTheScriptWithAReport) {
  GUITestHost host;
  host.Start("");
  const std::string report = CaughtError([&] { host.Manager()->RunString("SetItemPosition(1, 2)"); });
  // The bad argument surfaces as an ordinary run error of the string; #3 is the first argument the
  // call leaves out.
  EXPECT_EQ(report.rfind("--- GUIManager(847)\nLua Error - String Run\n", 0), 0u) << report;
  EXPECT_NE(report.find("bad argument #3 to 'SetItemPosition'"), std::string::npos) << report;
}

TEST(GUIManager, AFailingScriptLeavesItsScreenCurrentWithWhatItBuilt) {
  GUITestHost host;
  host.WriteTexture("a.png", 4, 4, 0xFFFFFFFF);
  // The error sits between the two items, so item 1 must survive and item 2 must never be created.
  host.WriteScript("Half.lua", "CreateItem(1, 'Sprite', 'a.png') error('stop') CreateItem(2, 'Sprite', 'a.png')");
  host.Start("");
  UserInterface* start = host.Screen();
  EXPECT_NE(CaughtError([&] { host.RunGUI("Half.lua"); }), "");
  ASSERT_NE(host.Screen(), start);
  EXPECT_NE(host.Screen()->FindItem(1), nullptr);
  EXPECT_EQ(host.Screen()->FindItem(2), nullptr);
}

TEST(GUIManager, ScriptResultsDoNotStayOnTheStack) {
  GUITestHost host;
  host.WriteScript("Returns.lua", "return 1, 2, 3");
  host.Start("return 'a', 'b'");
  const int top = lua_gettop(host.Lua());
  host.RunGUI("Returns.lua");
  host.Manager()->RunString("return 4, 5");
  EXPECT_EQ(lua_gettop(host.Lua()), top);
}

TEST(GUIManager, LayoutPlacesTheItemsOfEveryScreen) {
  GUITestHost host;
  host.WriteTexture("a.png", 4, 4, 0xFFFFFFFF);
  host.Start("SetCoordTrans(800, 600) CreateItem(1, 'Sprite', 'a.png') SetItemPosition(1, 400, 300, 80, 60)");
  UserInterface* start = host.Screen();
  host.WriteScript("Other.lua", "");
  host.RunGUI("Other.lua");
  host.SetScreenSize(1600, 1200);
  host.Layout();
  // The start screen is no longer current here, yet it is laid out too. Doubling 800 x 600 to 1600
  // x 1200 doubles the position to (800, 600) and the size to 160 x 120, and the rectangle holds
  // right and bottom edges, hence 960 and 720.
  const int32_t* rect = start->FindItem(1)->GetRect();
  EXPECT_EQ(rect[0], 800);
  EXPECT_EQ(rect[1], 600);
  EXPECT_EQ(rect[2], 960);
  EXPECT_EQ(rect[3], 720);
}

TEST(GUIManager, TheMouseOverFlagFollowsTheLastUpdate) {
  GUITestHost host;
  host.WriteTexture("a.png", 4, 4, 0xFFFFFFFF);
  host.Start("CreateItem(1, 'Sprite', 'a.png') SetItemPosition(1, 0.25, 0.25, 0.5, 0.5)");
  EXPECT_FALSE(host.IsMouseOverGUI());
  for (const auto& c : {std::make_pair(400, true), std::make_pair(100, false), std::make_pair(600, true)}) {
    SCOPED_TRACE(c.first);
    // The points are (400, 300), (100, 75) and (600, 450). On an 800 x 600 screen the last is the
    // item's far corner, which still counts as over it.
    host.SetMouse(c.first, c.first * 3 / 4);
    host.Frame();
    EXPECT_EQ(host.IsMouseOverGUI(), c.second);
  }
}
