#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Graphics/D3DFont.h"
#include "Graphics/IV9Font.h"
#include "Graphics/IVertexBuffer.h"
#include "Graphics/V9FFont.h"
#include "support/ImageHeaders.h"
#include "support/ModelFixtures.h"

namespace {

// Laid over the raw vertex buffer, so the order and size of the fields must match what the font
// writes there.
struct GlyphVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};

// A glyph texture of 256 x 128 texels whose cells are 32 texels high: at size 20/600 on a
// 600-line screen a texel is 0.625 pixels, so a glyph 16 texels wide advances 10 pixels.
std::string Tga(int width, int height) {
  std::string out(18, '\0');
  // Type 2 is an uncompressed true-colour image. The sizes follow low byte first, so a width of
  // 256 is stored as 0, 1.
  out[2] = 2;
  out[12] = char(width & 0xFF);
  out[13] = char(width >> 8);
  out[14] = char(height & 0xFF);
  out[15] = char(height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // top-left origin, 8 alpha bits
  // The bytes of a pixel are blue, green, red and alpha: white, about half transparent.
  for (int i = 0; i < width * height; ++i) out += std::string("\xFF\xFF\xFF\x80", 4);
  return out;
}

V9FFont Table() {
  V9FFont table;
  std::memset(&table, 0, sizeof table);
  table.cellHeight = 0.25f;
  for (int c = 0; c < 256; ++c) {
    // Widths are fractions of the texture's 256 texels: 16 texels at 0.625 make 10 pixels.
    table.widths[c] = 16.0f / 256;
    // No two entries are equal, as 7/4096 stays below the step of 1/256 between characters, so a
    // mixed-up glyph or corner shows. Sums of binary fractions like these are exact and can be
    // compared with ==.
    for (int k = 0; k < 8; ++k) table.coords[c][k] = float(c) / 256 + float(k) / 4096;
  }
  table.widths[int('W')] = 32.0f / 256;     // 20 pixels
  table.widths[int('i')] = 5.0f / 256;      // 3.125, drawn and measured as 3
  table.widths[0xE9] = 24.0f / 256;         // e acute: 15 pixels
  return table;
}

// The table file is the struct's memory as it stands, so it follows the struct's layout.
std::string TableBytes(const V9FFont& table) {
  return std::string(reinterpret_cast<const char*>(&table), sizeof table);
}

class FontTest : public ModelTest {
 protected:
  explicit FontTest(const DisplaySettings& settings = WindowedSettings()) : ModelTest(settings) {
    Write("Fonts/Test.TGA", Tga(256, 128));
    Write("Fonts/Test.V9F", TableBytes(Table()));
  }
  // Gives null when the font can't be created; otherwise the caller has to release it. The size is
  // a fraction of the screen height.
  D3DFont* Make(const char* name = "Test", float size = 20.0f / 600) {
    IV9Font* font = nullptr;
    if (!Renderer()->CreateFont(name, &font, size, 0)) return nullptr;
    return dynamic_cast<D3DFont*>(font);
  }
  // Copies the vertices while the buffer is locked, because the pointer must not be used after
  // Unlock.
  static std::vector<GlyphVertex> Vertices(D3DFont* font, size_t count) {
    IVertexBuffer* buffer = font->GetVertexBuffer();
    const GlyphVertex* v = static_cast<const GlyphVertex*>(buffer->Lock());
    std::vector<GlyphVertex> out(v, v + count);
    buffer->Unlock();
    return out;
  }
  static std::vector<std::string> Draws() { return D3D8JournalMatching("DrawPrimitive("); }
};

TEST_F(FontTest, WidthsAreWholePixelsOfTheTableAndMatchThePen) {
  D3DFont* font = Make();
  ASSERT_NE(font, nullptr);
  // Whole-pixel widths are added up: "Wai" is 20 + 10 + 3 = 33. A newline counts as an ordinary
  // glyph, so "a\nb" is 3 * 10 = 30 wide and still one line high.
  const struct {
    const char* text;
    int width;
  } cases[] = {{"", 0}, {"a", 10}, {"W", 20}, {"i", 3}, {"iii", 9}, {"Wai", 33}, {"caf\xE9", 45}, {"a\nb", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int width = -1, height = -1;
    EXPECT_TRUE(font->MeasureText(c.text, &width, &height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, 20);
    D3D8ClearJournal();
    EXPECT_TRUE(font->DrawText(7, 30, 0.5f, 0xFFFFFFFF, c.text, 0));
    const size_t glyphs = std::strlen(c.text);
    if (glyphs == 0) {
      EXPECT_TRUE(Draws().empty());
      // Without glyphs there are no vertices, and front() on an empty vector is undefined.
      continue;
    }
    const std::vector<GlyphVertex> v = Vertices(font, glyphs * 6);
    EXPECT_EQ(v.front().x, 7.0f);
    EXPECT_EQ(v.back().x - v.front().x, float(c.width));  // bottom-right of the last glyph
  }
  EXPECT_TRUE(font->MeasureText("W", nullptr, nullptr));
  font->Release();
}

TEST_F(FontTest, AGlyphIsTwoTrianglesWithItsOwnCornersColourAndDepth) {
  D3DFont* font = Make();
  ASSERT_NE(font, nullptr);
  D3D8ClearJournal();
  // Where char is signed this byte is negative, yet it has to find entry 233 of the table.
  ASSERT_TRUE(font->DrawText(100, 50, 0.25f, 0x80FF0000, "\xE9", 0));
  EXPECT_EQ(Draws(), std::vector<std::string>{"DrawPrimitive(TRIANGLELIST, 0, 2)"});
  const std::vector<GlyphVertex> v = Vertices(font, 6);
  const V9FFont table = Table();
  const float* uv = table.coords[0xE9];
  // top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right
  const float x[6] = {100, 115, 100, 100, 115, 115};
  const float y[6] = {50, 50, 70, 70, 50, 70};
  // Corner n takes its texture coordinates from entries 2n and 2n + 1. Corners 1 and 2 occur
  // twice, as both triangles share that diagonal.
  const int corner[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].x, x[i]);
    EXPECT_EQ(v[i].y, y[i]);
    EXPECT_EQ(v[i].z, 0.25f);
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].diffuse, 0x80FF0000u);
    EXPECT_EQ(v[i].u, uv[corner[i] * 2]);
    EXPECT_EQ(v[i].v, uv[corner[i] * 2 + 1]);
  }
  EXPECT_EQ(Renderer()->GetMaterial(), font->GetMaterial());
  font->Release();
}

TEST_F(FontTest, TextIsDrawnInBatchesOfSixtyFourGlyphs) {
  D3DFont* font = Make();
  ASSERT_NE(font, nullptr);
  const struct {
    size_t length;
    std::vector<std::string> draws;
  } cases[] = {
      {64, {"DrawPrimitive(TRIANGLELIST, 0, 128)"}},
      {65, {"DrawPrimitive(TRIANGLELIST, 0, 128)", "DrawPrimitive(TRIANGLELIST, 0, 2)"}},
      {130,
       {"DrawPrimitive(TRIANGLELIST, 0, 128)", "DrawPrimitive(TRIANGLELIST, 0, 128)",
        "DrawPrimitive(TRIANGLELIST, 0, 4)"}},
  };
  // A glyph is two triangles, so a full batch draws 128. For 130 glyphs the last batch begins at
  // glyph 129 / 64 * 64 = 128, which is x = 1280.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    D3D8ClearJournal();
    const std::string text(c.length, 'a');
    EXPECT_TRUE(font->DrawText(0, 0, 0, 0xFFFFFFFF, text.c_str(), 0));
    EXPECT_EQ(Draws(), c.draws);
    // The last batch starts again at the buffer's start, further right.
    EXPECT_EQ(Vertices(font, 1)[0].x, float(((c.length - 1) / 64) * 64 * 10));
  }
  font->Release();
}

TEST_F(FontTest, ClippingKeepsGlyphsWithACornerInsideWholeAndAdvancesOverTheRest) {
  D3DFont* font = Make();
  ASSERT_NE(font, nullptr);
  // Glyphs of "aaaa" at x = 0, 10, 20, 30 (right edges 10 ... 40), rows 0 to 20.
  const struct {
    const char* name;
    int clip[4];
    std::vector<float> lefts;
  } cases[] = {
      {"last column of the first glyph", {10, 0, 10, 20}, {0, 10}},  // touches glyphs 0 and 1
      {"inside one glyph only", {12, 5, 18, 15}, {}},                 // no corner inside
      {"right half", {25, -5, 100, 5}, {20, 30}},  // glyph 2 by its top-right corner
      {"below the line", {0, 21, 100, 40}, {}},
      {"bottom row", {0, 20, 0, 20}, {0}},
      {"everything", {-1000, -1000, 1000, 1000}, {0, 10, 20, 30}},
  };
  // The clip is left, top, right, bottom. The box from 25 to 100 keeps glyph 2 for its corner at
  // (30, 0) and drops glyph 1, whose right edge is at 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8ClearJournal();
    EXPECT_TRUE(font->DrawTextClipped(0, 0, 0, c.clip, 0xFFFFFFFF, "aaaa", 0));
    std::vector<std::string> expected;
    if (!c.lefts.empty()) expected.push_back("DrawPrimitive(TRIANGLELIST, 0, " + std::to_string(c.lefts.size() * 2) + ")");
    EXPECT_EQ(Draws(), expected);
    // Kept glyphs lie next to each other from the buffer's start; a skipped one leaves a gap in x,
    // not in the buffer.
    const std::vector<GlyphVertex> v = Vertices(font, c.lefts.size() * 6);
    for (size_t g = 0; g < c.lefts.size(); ++g) {
      EXPECT_EQ(v[g * 6].x, c.lefts[g]);
      EXPECT_EQ(v[g * 6 + 5].x, c.lefts[g] + 10);  // never cut
    }
  }
  font->Release();
}

TEST_F(FontTest, LoadFailuresGiveNoFontAndLeakNothing) {
  V9FFont flat = Table();
  flat.cellHeight = 0.0f;
  Write("Fonts/Flat.TGA", Tga(8, 8));
  Write("Fonts/Flat.V9F", TableBytes(flat));
  V9FFont tiny = Table();
  tiny.cellHeight = 1e-44f;  // above zero, yet the scale overflows to infinity
  Write("Fonts/Tiny.TGA", Tga(8, 8));
  Write("Fonts/Tiny.V9F", TableBytes(tiny));
  Write("Fonts/Short.TGA", Tga(8, 8));
  Write("Fonts/Short.V9F", TableBytes(Table()).substr(0, 9219));
  Write("Fonts/NoTable.TGA", Tga(8, 8));
  Write("Fonts/NoTexture.V9F", TableBytes(Table()));
  Write("Fonts/Broken.TGA", "not an image");
  Write("Fonts/Broken.V9F", TableBytes(Table()));
  const std::vector<uint8_t> huge = testsupport::TgaClaiming(65535, 4096);
  Write("Fonts/Huge.TGA", std::string(huge.begin(), huge.end()));
  Write("Fonts/Huge.V9F", TableBytes(Table()));
  const std::string longName(80, 'L');
  for (const char* name : {"Flat", "Tiny", "Short", "NoTable", "NoTexture", "Broken", "Huge", longName.c_str()}) {
    SCOPED_TRACE(name);
    IV9Font* font = nullptr;
    EXPECT_NO_THROW(EXPECT_FALSE(Renderer()->CreateFont(name, &font, 0.05f, 0)));
    EXPECT_EQ(font, nullptr);
  }
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

TEST_F(FontTest, ATableEntryNoGlyphCouldHaveAdvancesNothing) {
  V9FFont odd = Table();
  // Neither 1e30 nor a NaN converts to int with a defined result.
  odd.widths[int('x')] = 1e30f;
  odd.widths[int('y')] = std::nanf("");
  Write("Fonts/Odd.TGA", Tga(256, 128));
  Write("Fonts/Odd.V9F", TableBytes(odd));
  D3DFont* font = Make("Odd");
  ASSERT_NE(font, nullptr);
  int width = -1;
  font->MeasureText("axyb", &width, nullptr);
  // Only a and b count, at 10 pixels each.
  EXPECT_EQ(width, 20);
  EXPECT_TRUE(font->DrawText(0, 0, 0, 0xFFFFFFFF, "axyb", 0));
  font->Release();
}

TEST_F(FontTest, LoadingAgainReleasesWhatTheFirstLoadHeld) {
  D3DFont* font = Make();
  ASSERT_NE(font, nullptr);
  const int live = Live();
  EXPECT_TRUE(font->Load("Test", 40.0f / 600, 0));
  // An unchanged count shows that the second load replaced the first one's objects instead of
  // adding to them.
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(font->GetHeight(), 40);
  Write("Fonts/Short.TGA", Tga(8, 8));
  Write("Fonts/Short.V9F", "short");
  EXPECT_FALSE(font->Load("Short", 0.05f, 0));
  D3D8ClearJournal();
  EXPECT_TRUE(font->DrawText(0, 0, 0, 0xFFFFFFFF, "abc", 0));  // a failed font draws nothing
  EXPECT_TRUE(Draws().empty());
  font->Release();
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

// Sizes are fractions of the screen height: 20/600 is 20 lines at 600 and 25 at 768.
class FontSizeTest : public FontTest, public testing::WithParamInterface<std::pair<uint32_t, int>> {
 protected:
  // The screen height has to be known when the base fixture is constructed, so the parameter is
  // read here and not in SetUp.
  FontSizeTest() : FontTest(WindowedSettings(1024, GetParam().first)) {}
};

TEST_P(FontSizeTest, LineHeightFollowsTheScreen) {
  for (float pixels : {8.0f, 20.0f, 24.0f, 36.0f}) {
    SCOPED_TRACE(pixels);
    D3DFont* font = Make("Test", pixels / 600);
    ASSERT_NE(font, nullptr);
    // Truncated, not rounded: 36 / 600 of 768 lines is 46.08, which gives 46. The division comes
    // first, since another order of float operations could land just below a whole number.
    const int expected = int(float(GetParam().first) * (pixels / 600));
    EXPECT_EQ(font->GetHeight(), expected);
    int height = 0;
    font->MeasureText("x", nullptr, &height);
    EXPECT_EQ(height, expected);
    D3D8ClearJournal();
    font->DrawText(0, 100, 0, 0xFFFFFFFF, "x", 0);
    // Vertex 5 is the bottom-right corner, one line height below y = 100.
    EXPECT_EQ(Vertices(font, 6)[5].y, float(100 + expected));
    font->Release();
  }
  D3DFont* console = Make("Test", 20.0f / 600);
  ASSERT_NE(console, nullptr);
  // Checked against a fixed number as well, independent of the formula above: 768 * 20 / 600 =
  // 25.6 gives 25.
  EXPECT_EQ(console->GetHeight(), GetParam().second);
  console->Release();
}

INSTANTIATE_TEST_SUITE_P(Screens, FontSizeTest, testing::Values(std::make_pair(600u, 20), std::make_pair(768u, 25)),
                         [](const auto& info) { return "Height" + std::to_string(info.param.first); });

}  // namespace
