/*
 * Checks how a GUI item turns its place, given as fractions of the screen, into pixels, and how it
 * finds textures, fonts and command arguments. Items are made on the stack and mostly belong to no
 * screen, so the tests call SetRect and Layout themselves where a screen would do so. SetRect
 * computes the pixel rectangle for the current screen size, and Layout must be called again when
 * that size changes. The texture folder and the coordinate divisors are shared by the items, not
 * held in each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/ITexture.h"
#include "V9GUI/GUI3DObject.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/GUISprite.h"
#include "V9GUI/UserInterface.h"
#include "lua/LuaBridge.h"
#include "support/GUITestHost.h"

using testsupport::CaughtError;
using testsupport::GUITestHost;

namespace {

using Rect = std::vector<int32_t>;

// The base's protected helpers, reachable from the test.
class OpenItem : public GUIItem {
 public:
  using GUIItem::CommandColor;
  using GUIItem::ScriptToFractionX;
  using GUIItem::ScriptToFractionY;
};

// GetRect points at four integers: left, top, right and bottom. The copy makes them comparable as
// one value and keeps them when the item moves.
Rect RectOf(const GUIItem& item) { return Rect(item.GetRect(), item.GetRect() + 4); }

// The textures written by these tests differ in width, so this number tells which file an item
// took. The sprite must not be null.
uint32_t TextureWidth(ISprite* sprite) {
  uint32_t width = 0, height = 0;
  sprite->GetMaterial()->GetTexture(0)->GetSize(&width, &height);
  return width;
}

class GUIItemTest : public testing::Test {
 protected:
  void SetUp() override {
    host.WriteTexture("wide.png", 128, 64, 0xFFFFFFFF);
    host.Start("");
  }
  GUITestHost host{GUITestHost::Options{800, 600, false}};
};

}  // namespace

TEST_F(GUIItemTest, TheRectangleInPixelsRoundsTheTopAndTruncatesTheRest) {
  // SetRect adds half a pixel to the top before truncating, and the bottom is that top plus the
  // truncated height. On 600 lines, y = 0.251 is 150.6, so the top is 151 and the bottom 151 + 60
  // = 211. Truncation goes toward zero, so -300 becomes -299. Values too large are held at the
  // integer limits, and NaN gives 0.
  const struct {
    uint32_t width, height;
    float x, y, w, h;
    Rect rect;  // after SetRect
    int32_t layoutTop;
  } cases[] = {
      {800, 600, 0.25f, 0.5f, 0.5f, 0.25f, {200, 300, 600, 450}, 300},
      {800, 600, 0, 0.251f, 0.1f, 0.1f, {0, 151, 80, 211}, 150},  // H * y = 150.6
      {640, 480, 0.999f, 0.999f, 0.0001f, 0.0001f, {639, 480, 639, 480}, 479},
      {800, 600, -0.5f, -0.5f, 0.25f, 0.25f, {-400, -299, -200, -149}, -300},
      {800, 600, 1e30f, 1e30f, 1e30f, 1e30f, {2147483647, 2147483647, 2147483647, 2147483647}, 2147483647},
      {800, 600, NAN, 0, INFINITY, -INFINITY, {0, 0, 2147483647, -2147483647 - 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " on " << c.width << " x " << c.height);
    host.SetScreenSize(c.width, c.height);
    GUI3DObject item;
    item.SetRect(c.x, c.y, c.w, c.h, 0.5f);
    EXPECT_EQ(RectOf(item), c.rect);
    // Layout truncates the top without the half pixel, so 150.6 gives 150 here where SetRect gave
    // 151. The two may differ by one pixel.
    item.Layout();
    EXPECT_EQ(item.GetRect()[1], c.layoutTop);
  }
}

TEST_F(GUIItemTest, ANegativeSizeWithASpriteIsTheTexturesSizeInScriptUnits) {
  GUISprite item;
  item.SetTexture("wide.png", true);
  // A negative size asks for the texture's own size divided by the number without its sign: 128 /
  // 640 = 0.2 and 64 / 480 = 0.133. The sprite therefore has to be set before the rectangle.
  item.SetRect(0.1f, 0.1f, -640, -480, 0.99f);
  EXPECT_FLOAT_EQ(item.GetWidth(), 0.2f);
  EXPECT_FLOAT_EQ(item.GetHeight(), 64.0f / 480.0f);
  float w = 0, h = 0;
  item.GetSprite()->GetSize(&w, &h);
  EXPECT_FLOAT_EQ(w, 160.0f);  // 0.2 of 800
  EXPECT_FLOAT_EQ(h, 80.0f);
  Vector3 position;
  item.GetSprite()->GetPosition(&position);
  EXPECT_FLOAT_EQ(position.x, 80);
  EXPECT_FLOAT_EQ(position.y, 60);
  EXPECT_FLOAT_EQ(position.z, 0.99f);
  // Without a sprite the size stays negative.
  GUI3DObject bare;
  bare.SetRect(0, 0, -640, -480, 0);
  EXPECT_FLOAT_EQ(bare.GetWidth(), -640);
}

TEST_F(GUIItemTest, TheHitTestIncludesEveryEdgeAndFailsWhenDisabled) {
  GUI3DObject item;
  item.SetRect(0.25f, 0.5f, 0.5f, 0.25f, 0);  // 200, 300 to 600, 450
  // Right and bottom count as inside, unlike a half-open rectangle: 600 hits and 601 misses.
  const struct {
    int x, y;
    bool hit;
  } cases[] = {{200, 300, true},  {600, 450, true},  {601, 450, false},
               {600, 451, false}, {199, 300, false}, {400, 299, false}};
  for (const auto& c : cases) EXPECT_EQ(item.HitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
  item.SetDisabled(true, true);
  // The point lies well inside, so the disabled state alone makes it miss, even with the second
  // flag set.
  EXPECT_FALSE(item.HitTest(400, 400));
}

TEST_F(GUIItemTest, TexturesFallBackToTheJPGThenTheBMPName) {
  host.WriteTexture("only.JPG", 16, 16, 0xFFFFFFFF);
  host.WriteTexture("bmp.BMP", 32, 32, 0xFFFFFFFF);
  host.WriteTexture("both.JPG", 16, 16, 0xFFFFFFFF);
  host.WriteTexture("both.BMP", 32, 32, 0xFFFFFFFF);
  // Width 16 marks a JPG and 32 a BMP. For both.tga the two exist and the JPG wins because it is
  // tried first. wide.png exists under its own name and needs no fallback.
  const struct {
    const char* name;
    uint32_t width;
  } cases[] = {{"only.png", 16}, {"bmp.png", 32}, {"both.tga", 16}, {"wide.png", 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GUISprite item;
    item.SetTexture(c.name, true);
    ASSERT_NE(item.GetSprite(), nullptr);
    EXPECT_EQ(TextureWidth(item.GetSprite()), c.width);
  }
  GUISprite item;
  const std::string report = CaughtError([&] { item.SetTexture("none.png", true); });
  EXPECT_NE(report.find("Missing texture:none.BMP Not in file or panes"), std::string::npos) << report;
  // A failed load leaves an item that had no sprite without one, besides raising the error.
  EXPECT_EQ(item.GetSprite(), nullptr);
}

TEST_F(GUIItemTest, TexturePathsHaveNoLengthLimit) {
  std::string folder;  // four folders of 80 characters
  // Four times 81 characters make 324, more than a buffer of 255 would hold.
  for (char c : {'a', 'b', 'c', 'd'}) folder += std::string(80, c) + "/";
  host.WriteTexture(folder + "deep.png", 8, 8, 0xFFFFFFFF);
  // The slash at the end is cut off. The backslash is doubled twice, since the text passes through
  // a C++ literal and then a Lua one.
  std::string luaFolder = "Textures\\\\" + folder.substr(0, folder.size() - 1);
  host.Run("SetGUITexturePath('" + luaFolder + "')");
  GUISprite item;
  EXPECT_EQ(CaughtError([&] { item.SetTexture("deep.png", true); }), "");
  ASSERT_NE(item.GetSprite(), nullptr);
  EXPECT_EQ(TextureWidth(item.GetSprite()), 8u);
  EXPECT_GT(GUIItem::GetTextureFolder().size(), 255u);
  // The folder outlives the item and the script call that set it, so it is put back here.
  host.Run("ResetGUITexturePath()");
  EXPECT_EQ(GUIItem::GetTextureFolder(), "Textures");
}

TEST_F(GUIItemTest, ANullTextureKeepsTheSpriteAndNoResetKeepsThePlace) {
  GUISprite item;
  item.SetTexture("wide.png", true);
  EXPECT_EQ(RectOf(item), (Rect{0, 0, 800, 600}));  // the whole screen until placed
  ISprite* sprite = item.GetSprite();
  // Null counts as success and changes nothing, which is why the same sprite pointer is expected
  // afterwards.
  EXPECT_TRUE(item.SetTexture(nullptr, true));
  EXPECT_EQ(item.GetSprite(), sprite);
  item.SetRect(0.5f, 0.5f, 0.25f, 0.25f, 0.3f);
  host.WriteTexture("other.png", 4, 4, 0xFFFFFFFF);
  // With false the new sprite takes over the rectangle and the depth: 0.5 of 800 is still 400, and
  // z stays 0.3.
  item.SetTexture("other.png", false);
  EXPECT_EQ(RectOf(item), (Rect{400, 300, 600, 450}));
  Vector3 position;
  item.GetSprite()->GetPosition(&position);
  EXPECT_FLOAT_EQ(position.x, 400);
  EXPECT_FLOAT_EQ(position.z, 0.3f);
  // Eight different values, so any two that were swapped would show.
  float uv[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  item.SetTextureUV(uv);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(item.GetSprite()->GetTexCoords()[i], uv[i]);
  GUI3DObject bare;
  bare.SetTextureUV(uv);  // no sprite: nothing
}

TEST_F(GUIItemTest, LayoutPlacesTheSpriteAndRebuildsTheFontForTheNewScreen) {
  host.WriteFont("Arial");
  GUISprite item;
  item.SetTexture("wide.png", false);
  item.SetRect(0.5f, 0.5f, 0.25f, 0.25f, 0);
  EXPECT_TRUE(item.SetFont("Arial", 0.02f));
  IV9Font* before = item.GetFont();
  ASSERT_NE(before, nullptr);
  host.SetScreenSize(1600, 1200);
  // The item was not added to a screen, so the change of resolution reaches it through this call.
  // The fractions stay and the pixels double: 0.25 of 1600 is 400.
  item.Layout();
  EXPECT_EQ(RectOf(item), (Rect{800, 600, 1200, 900}));
  float w = 0, h = 0;
  item.GetSprite()->GetSize(&w, &h);
  EXPECT_FLOAT_EQ(w, 400);
  EXPECT_NE(item.GetFont(), nullptr);
  EXPECT_EQ(item.GetFontName(), "Arial");
  // The size is kept as the fraction that was passed in, not in pixels, so the font can be built
  // again for another screen.
  EXPECT_FLOAT_EQ(item.GetFontSize(), 0.02f);
  // A font that cannot be found replaces the good one with none; the old font is not kept.
  EXPECT_FALSE(item.SetFont("NoSuchFont", 0.02f));
  EXPECT_EQ(item.GetFont(), nullptr);
}

TEST_F(GUIItemTest, TypeNamesAndTheBaseCommandsAreFixed) {
  GUIItem base;
  GUISprite sprite;
  GUI3DObject object;
  EXPECT_STREQ(base.GetTypeName(), "BASE");
  EXPECT_STREQ(sprite.GetTypeName(), "Sprite");
  EXPECT_STREQ(object.GetTypeName(), "3DObject");
  // 0 is the number of results left for Lua. Names the item does not know are ignored without an
  // error, the empty one included.
  for (const char* name : {"SetRotation", "SetCenter", "", "Anything"}) {
    EXPECT_EQ(base.Command(name, host.Lua()), 0) << name;
    EXPECT_EQ(object.Command(name, host.Lua()), 0) << name;
  }
  EXPECT_TRUE(base.Update(0.1f, host.Screen()));
  EXPECT_FALSE(base.OnKey('a'));
  EXPECT_TRUE(object.Render());
}

TEST_F(GUIItemTest, CommandArgumentsFollowTheConvention) {
  lua_State* L = host.Lua();
  // The numbers are red, green, blue and an optional alpha, which is 255 when left out. 10, 20, 30
  // become 0A, 14, 1E, and an alpha of 40 becomes 28. 256.9 is cut to 256, whose low byte is 0,
  // while -1 and 511 both end in FF.
  const struct {
    const char* args;  // pushed from index 1; the colour is read from 2
    uint32_t colour;
  } cases[] = {
      {"0, 10, 20, 30", 0xFF0A141E},
      {"0, 10, 20, 30, 40", 0x280A141E},
      {"0, 256.9, -1, 511", 0xFF00FFFF},      // the low byte of each, truncated
      {"0, 'x', nil, 0/0, 1/0", 0xFF000000},  // 0 for what is no number; infinity held at the top
      {"0", 0xFF000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Emptied first, so the values returned by the chunk land at index 1 and up, where
    // CommandColor expects them.
    lua_settop(L, 0);
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + c.args).c_str()), 0);
    EXPECT_EQ(OpenItem::CommandColor(L, 2).argb, c.colour);
  }
  lua_settop(L, 0);
  host.Run("SetCoordTrans(800, 600)");
  // 400 / 800 and 150 / 600: both helpers divide by the divisors set just before.
  EXPECT_FLOAT_EQ(OpenItem::ScriptToFractionX(400), 0.5f);
  EXPECT_FLOAT_EQ(OpenItem::ScriptToFractionY(150), 0.25f);
}
