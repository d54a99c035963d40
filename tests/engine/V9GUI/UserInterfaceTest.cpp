/*
 * Drives one GUI screen through a test host, partly by direct calls and partly by script strings,
 * and compares what comes out with fixed expectations. Results arrive by three routes: script
 * events that the host collects as text, values stored by a probe item, and draw calls recorded in
 * the Direct3D 8 journal. Taking the events empties the list and clearing the journal restarts its
 * count, so each check must drain or clear first to see only its own step. Time passes only
 * through the host's frames, which carry the updates and the timer.
 */
#include <gtest/gtest.h>

#include <d3d8_recording.h>

#include <string>
#include <vector>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

using Events = std::vector<std::string>;
using Ids = std::vector<uint32_t>;

// Remembers what the screen hands it; its updates fire event 101 (returning false) while told to.
class ProbeItem : public GUIItem {
 public:
  // The arguments are stored before the base class sees them, so a test reads exactly what the
  // screen passed.
  void SetRect(float x, float y, float w, float h, float z) override {
    rect = {x, y, w, h, z};
    GUIItem::SetRect(x, y, w, h, z);
  }
  // The count rises before the fire check, so a count of 0 proves that the screen never reached
  // this item.
  bool Update(float, UserInterface*) override {
    ++updates;
    if (!fire) return true;
    FireEvent(101);
    return false;
  }
  // The size is kept even when the base class fails to load the font; the result is still the
  // base's.
  bool SetFont(const char* name, float size) override {
    fontSize = size;
    return GUIItem::SetFont(name, size);
  }
  bool OnKey(int key) override { return key == takes; }

  // Empty until the first SetRect, so a size of 5 also proves that the call arrived.
  std::vector<float> rect;
  int updates = 0;
  bool fire = false;
  int takes = -1;
  float fontSize = 0;
};

// The screen pointer is taken once in SetUp and keeps naming that first screen, even in a test
// that makes another one current.
class UserInterfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    host.WriteTexture("a.png", 32, 16, 0xFFFFFFFF);
    host.Start("SetEventHandler('OnEvent')");
    // Discards whatever starting up produced, so that each test begins with an empty event list.
    host.TakeEvents();
    screen = host.Screen();
  }
  // The fixture never deletes the probe after handing it to the screen; the returned pointer only
  // serves to set it up and read it.
  ProbeItem* Probe(uint32_t id) {
    ProbeItem* item = new ProbeItem;
    screen->AddItem(id, item);
    return item;
  }
  // An item placed at a pixel rectangle (right and bottom inclusive) of the 800 x 600 screen.
  void Place(uint32_t id, const char* type, int left, int top, int right, int bottom) {
    host.Run("CreateItem(" + std::to_string(id) + ", '" + type + "', 'a.png')");
    // SetRect takes fractions of the screen. The width is right - left with no 1 added, because
    // both edges count as inside: 100 to 200 gives 100 / 800 = 0.125, and pixel 200 still hits.
    screen->FindItem(id)->SetRect(left / 800.0f, top / 600.0f, (right - left) / 800.0f, (bottom - top) / 600.0f, 0);
  }

  GUITestHost host;
  UserInterface* screen = nullptr;
};

}  // namespace

// With divisors 640 and 480, x = 320 becomes 0.5 and h = 48 becomes 0.1. A negative width is not
// divided: -5 gives -640, not -5 / 640. The fifth value, 0.99, is the depth, which the screen
// supplies itself.
TEST_F(UserInterfaceTest, PositionsAreDividedByTheCoordinateDivisors) {
  ProbeItem* item = Probe(1);
  const struct {
    float dx, dy, x, y, w, h;
    std::vector<float> rect;
  } cases[] = {
      {640, 480, 320, 120, 64, 48, {0.5f, 0.25f, 0.1f, 0.1f, 0.99f}},
      {640, 480, 320, 120, -5, 48, {0.5f, 0.25f, -640, 0.1f, 0.99f}},  // negative: minus the divisor
      {640, 480, 0, 0, 10, -1, {0, 0, 10 / 640.0f, -480, 0.99f}},
      {1, 1, 0.25f, 0.5f, 0.5f, 0.25f, {0.25f, 0.5f, 0.5f, 0.25f, 0.99f}},
  };
  for (const auto& c : cases) {
    screen->SetCoordTrans(c.dx, c.dy);
    screen->SetItemPosition(1, c.x, c.y, c.w, c.h);
    // Must be an ASSERT, since the loop below would index past the end of an empty vector.
    ASSERT_EQ(item->rect.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(item->rect[i], c.rect[i]) << i;
  }
  screen->SetItemPosition(2, 1, 1, 1, 1);  // no such item: nothing
}

// The size is cut to a whole number before the division: 11.7 becomes 11, then 11 / 600. Rounding
// would give 12, and the horizontal divisor 800 plays no part.
TEST_F(UserInterfaceTest, FontSizesAreWholeScriptUnitsOverTheVerticalDivisor) {
  ProbeItem* item = Probe(3);
  host.WriteFont("Arial");
  host.Run("SetCoordTrans(800, 600) SetFont(3, 'Arial', 11.7)");
  EXPECT_FLOAT_EQ(item->fontSize, 11.0f / 600.0f);
  EXPECT_NE(item->GetFont(), nullptr);
  // A font that can't be found replaces the working one with null, yet the requested name is still
  // stored.
  host.Run("SetFont(3, 'NoSuchFont', 12)");
  EXPECT_EQ(item->GetFont(), nullptr);
  EXPECT_EQ(item->GetFontName(), "NoSuchFont");
}

// Item 0 comes first in id order, so its count of 0 shows that disabled items are skipped. Item 1
// then fires and returns false, which keeps item 2 from being updated until the next frame.
TEST_F(UserInterfaceTest, AnUpdateThatFiresEndsTheWalkForTheFrame) {
  ProbeItem* first = Probe(1);
  ProbeItem* second = Probe(2);
  ProbeItem* disabled = Probe(0);
  disabled->SetDisabled(true, true);
  first->fire = second->fire = true;
  host.Frame();
  EXPECT_EQ(host.TakeEvents(), Events{"1,101,0,0,0,0"});
  EXPECT_EQ(second->updates, 0);
  EXPECT_EQ(disabled->updates, 0);
  first->fire = false;
  host.Frame();
  EXPECT_EQ(host.TakeEvents(), Events{"2,101,0,0,0,0"});
}

// The sum first passes 0.5 in the third frame, at 0.525. The last two frames stay silent because
// the timer stops once it has fired.
TEST_F(UserInterfaceTest, TheTimerFiresOnceWhenTheFramesReachItsTime) {
  host.Run("StartTimer(0.5)");
  const float frames[] = {0.2f, 0.2f, 0.125f, 0.2f, 0.2f};  // sums 0.2, 0.4, 0.525, ...
  std::vector<size_t> counts;
  for (float dt : frames) {
    host.Frame(dt);
    counts.push_back(host.TakeEvents().size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 0, 0}));
  // If the first start still counted, the 0.1 timer would fire in the next 0.2 frame. Only the
  // second frame, at 0.4, passes the new time of 0.3. The event carries id 0 and code 6.
  host.Run("StartTimer(0.1) StartTimer(0.3)");  // a running timer starts again
  host.Frame(0.2f);
  EXPECT_TRUE(host.TakeEvents().empty());
  host.Frame(0.2f);
  EXPECT_EQ(host.TakeEvents(), Events{"0,6,0,0,0,0"});
  host.Run("StartTimer(0.1) KillTimer()");
  host.Frame(0.2f);
  EXPECT_TRUE(host.TakeEvents().empty());
}

TEST_F(UserInterfaceTest, AScreensTimerWaitsWhileAnotherScreenIsCurrent) {
  host.WriteScript("Other.lua", "SetEventHandler('OnEvent')");
  host.Run("StartTimer(0.3)");
  host.RunGUI("Other.lua");
  // Longer than the timer's 0.3, so the timer would have run out here if it counted while its
  // screen was not current.
  host.Frame(1.0f);
  // Returns to the same screen object rather than a new one: the timer started on it is still
  // pending.
  host.RunGUI("StartGUI.lua");
  host.TakeEvents();
  EXPECT_TRUE(screen->IsTimerRunning());
  host.Frame(0.3f);
  EXPECT_EQ(host.TakeEvents(), Events{"0,6,0,0,0,0"});
}

// A key taken by an item produces no event. Key 65 is refused by both probes, so the handler gets
// it with the key code in the id position and event code 4.
TEST_F(UserInterfaceTest, KeysGoToTheFirstItemThatTakesThemElseToTheHandler) {
  Probe(1)->takes = 66;
  Probe(2)->takes = 67;
  screen->OnKey(66);
  screen->OnKey(67);
  EXPECT_TRUE(host.TakeEvents().empty());
  screen->OnKey(65);
  EXPECT_EQ(host.TakeEvents(), Events{"65,4,0,0,0,0"});
}

// The id -1 is stored as 4294967295 and therefore comes last; a signed comparison would put it
// first.
TEST_F(UserInterfaceTest, ItemsAreWalkedInUnsignedIdOrder) {
  for (int id : {-1, 0, 7, 2147483647}) host.Run("CreateItem(" + std::to_string(id) + ", 'Sprite', 'a.png')");
  EXPECT_EQ(screen->HitTest(10, 10), (Ids{0, 7, 2147483647u, 4294967295u}));
  // The script receives a table indexed from 1 with its length in n, so t[4] is the last and
  // highest id.
  host.Run("t = HitTest(10, 10)");
  EXPECT_EQ(host.Number("t.n"), 4);
  EXPECT_EQ(host.Number("t[4]"), 4294967295.0);
  // Drawn in the same order, so the highest id is drawn last.
  D3D8ClearJournal();
  screen->Render();
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive").size(), 4u);
}

// Fractions are dropped before comparing: 300.9 counts as 300 and hits the edge, while 99.9 counts
// as 99 and misses. Item 2 is disabled but is still listed. The huge coordinates must simply miss,
// although they don't fit an integer.
TEST_F(UserInterfaceTest, HitTestsHoldTheBoundsAndDisabledItems) {
  Place(1, "Sprite", 100, 100, 200, 150);
  Place(2, "3DObject", 150, 120, 300, 300);
  host.Run("EnableObject(2, 0)");
  const struct {
    float x, y;
    Ids ids;
  } cases[] = {
      {100, 100, {1}},       {200, 150, {1, 2}}, {201, 150, {2}}, {99.9f, 100, {}},   {120, 130, {1}},
      {300.9f, 300.9f, {2}}, {301, 300, {}},     {-1, -1, {}},    {1e30f, 1e30f, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(screen->HitTest(c.x, c.y), c.ids);
  }
  // The mouse-over test asks the items, and a disabled one answers no.
  host.SetMouse(250, 250);
  // Only the disabled item 2 lies under (250, 250), whereas (200, 150) is also on the edge of the
  // enabled item 1.
  EXPECT_FALSE(screen->IsMouseOver());
  host.SetMouse(200, 150);
  EXPECT_TRUE(screen->IsMouseOver());
}

TEST_F(UserInterfaceTest, SpritesCollideWhenACornerLiesInside) {
  Place(1, "Sprite", 100, 100, 300, 300);  // the large one
  Place(2, "Sprite", 110, 110, 140, 140);  // inside it
  Place(3, "Sprite", 180, 50, 220, 400);   // a plus sign with 4: no corner inside the other
  Place(4, "Sprite", 50, 180, 400, 220);
  Place(5, "3DObject", 120, 120, 130, 130);  // not a sprite
  Place(6, "Sprite", 300, 300, 350, 350);    // touches the large one's corner
  // The relation is one-sided: the corners of the other sprites are tested against the given one.
  // Sprite 2 lies inside 1 and is listed for it, but no corner of 1 lies inside 2, so
  // GetCollisions(2) is empty.
  EXPECT_EQ(screen->GetCollisions(1), (Ids{2, 6}));
  EXPECT_EQ(screen->GetCollisions(2), Ids{});
  EXPECT_EQ(screen->GetCollisions(3), Ids{});
  EXPECT_EQ(screen->GetCollisions(4), Ids{});
  EXPECT_EQ(screen->GetCollisions(5), Ids{});
  // An unknown id gives an empty list, not an error.
  EXPECT_EQ(screen->GetCollisions(99), Ids{});
  host.Run("c = GetCollisions(1)");
  EXPECT_EQ(host.String("c.n .. ':' .. c[1] .. ',' .. c[2]"), "2:2,6");
}

// Everything up to the last separator is removed, then the rest must match the recorded name in
// full, including extension and letter case.
TEST_F(UserInterfaceTest, PaneImagesAreFoundByTheExactFileName) {
  host.WriteTexture("pane.png", 64, 64, 0xFF00FF00);
  host.Run(
      "CreateGUIPane(3, 'pane.png') CreateGUIPaneImage('btn.tga', 3, 0, 0.5, 0.25, 1) "
      "CreateGUIPaneImage('btn.tga', 3, 0.5, 0, 1, 0.25)");  // the later record replaces the earlier
  for (const char* name : {"btn.tga", "Textures\\btn.tga", "C:Folder/btn.tga"}) {
    SCOPED_TRACE(name);
    ISprite* sprite = nullptr;
    screen->GetTexture(name, &sprite);
    ASSERT_NE(sprite, nullptr);
    // Four u, v pairs in the order top left, top right, bottom left, bottom right, built from left
    // 0.5, top 0, right 1, bottom 0.25.
    const float expected[8] = {0.5f, 0, 1, 0, 0.5f, 0.25f, 1, 0.25f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(sprite->GetTexCoords()[i], expected[i]);
    uint32_t w = 0, h = 0;
    sprite->GetMaterial()->GetTexture(0)->GetSize(&w, &h);
    // A width of 64 shows that the sprite draws from the pane's texture, with no texture of its
    // own.
    EXPECT_EQ(w, 64u);
    EXPECT_FALSE(sprite->GetMaterial()->GetRenderState()->GetLinearFiltering());
    // GetTexture hands over a reference that the caller has to release.
    sprite->Release();
  }
  for (const char* name : {"Textures\\btn", "Textures\\BTN.TGA"}) {
    SCOPED_TRACE(name);
    ISprite* sprite = nullptr;
    const std::string report = CaughtError([&] { screen->GetTexture(name, &sprite); });
    // Skips the nine characters of the folder prefix, because the message names the bare file.
    EXPECT_NE(report.find(std::string("Missing texture:") + (name + 9) + " Not in file or panes\n"), std::string::npos)
        << report;
    EXPECT_EQ(sprite, nullptr);
  }
}

TEST_F(UserInterfaceTest, APaneImageNeedsItsPane) {
  // The whole text is compared, so a change to the number in the reported location must be
  // repeated here.
  EXPECT_EQ(CaughtError([&] { screen->CreateGUIPaneImage("x", 9, 0, 0, 1, 1); }), "--- UserInterface(289)\n");
  host.WriteTexture("pane.png", 8, 8, 0xFFFFFFFF);
  screen->CreateGUIPane(9, "pane.png");
  screen->CreateGUIPane(9, "pane.png");  // the first pane's material is given back
  // CaughtError gives an empty string when nothing is thrown, so this expects success now that
  // pane 9 exists.
  EXPECT_EQ(CaughtError([&] { screen->CreateGUIPaneImage("x", 9, 0, 0, 1, 1); }), "");
  EXPECT_NE(CaughtError([&] { screen->CreateGUIPane(10, "missing.png"); }), "");
}

TEST_F(UserInterfaceTest, DebugModeWritesTheIdsOfTheDrawnItems) {
  host.WriteFont("System");
  Place(12, "Sprite", 40, 30, 60, 50);
  Place(13, "Sprite", 0, 0, 10, 10);
  host.Run("EnableObject(13, 0) GUIDebugMode(1)");
  ASSERT_NE(CBaseGame::GetDebugFont(), nullptr);
  IV9Font* font = CBaseGame::GetDebugFont();
  host.Run("GUIDebugMode(1) GUIDebugMode(0.5) GUIDebugMode(1)");
  EXPECT_EQ(CBaseGame::GetDebugFont(), font);  // made once
  // Clears the journal before each pass, so the returned count belongs to a single Render.
  auto draws = [&] {
    D3D8ClearJournal();
    screen->Render();
    return D3D8JournalMatching("DrawPrimitive").size();
  };
  // The sprite, then the sprite and the text "12": the disabled item and its id are not drawn.
  host.Run("GUIDebugMode(0)");
  EXPECT_EQ(draws(), 1u);
  host.Run("GUIDebugMode(1)");
  EXPECT_EQ(draws(), 2u);
}
