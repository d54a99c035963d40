// One screen with every kind of item, in the generated GUI images of the run folder, drawn through
// OpenGL at two resolutions and saved as a PNG beside the test output. Each item must stand where
// its rectangle says, in the look its state gives it: the drawn pixels are compared with the
// images stretched over the rectangles.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Graphics/D3DRenderer.h"
#include "Graphics/IV9Font.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/UserInterface.h"
#include "support/GLTestSupport.h"
#include "support/GUITestHost.h"
#include "support/TestSupport.h"

using testsupport::BackBuffer;
using testsupport::GUITestHost;

namespace {

namespace fs = std::filesystem;

// The folder comes from a macro that the build must define. It is read from here and copied, so
// the test does not write into it.
const fs::path kRunFolder(QUORVANE_RUN_DIR);

// Text colours the images are made for.
constexpr uint32_t kIvory = 0xFFF6EBCF, kGold = 0xFFF2C35A;

// Every kind, at the images' design sizes in 800 x 600 units, whatever the resolution.
const char kScreen[] =
    "SetCoordTrans(800, 600) HideCursor() SetButtonHoverDelay(1000)\n"
    "CreateItem(1, 'Sprite', 'GUI\\\\title.png') SetItemPosition(1, 120, 10, 560, 160)\n"
    "CreateItem(2, 'Button', 'GUI\\\\button_normal.png', 'GUI\\\\button_hover.png', 'GUI\\\\button_pressed.png', "
    "'GUI\\\\button_disabled.png') SetItemPosition(2, 40, 190, 240, 48)\n"
    "CreateItem(3, 'Button', 'GUI\\\\button_normal.png', 'GUI\\\\button_hover.png') SetItemPosition(3, 40, 250, 240, "
    "48)\n"
    "CreateItem(4, 'Button', 'GUI\\\\button_small_normal.png', nil, nil, 'GUI\\\\button_small_disabled.png')\n"
    "SetItemPosition(4, 40, 310, 160, 40) ItemCommand(4, 'Disable')\n"
    "SetGUITexturePath('Textures\\\\GUI')\n"
    "CreateItem(5, 'CheckBox', 'check_on_normal.png', 'check_off_normal.png') SetItemPosition(5, 300, 190, 32, 32)\n"
    "CreateItem(6, 'CheckBox', 'check_on_normal.png', 'check_off_normal.png') SetItemPosition(6, 340, 190, 32, 32)\n"
    "ItemCommand(6, 'Set', 0)\n"
    "CreateItem(7, 'CheckBox', 'radio_on_normal.png', 'radio_off_normal.png') SetItemPosition(7, 300, 240, 32, 32)\n"
    "CreateItem(8, 'CheckBox', 'radio_on_normal.png', 'radio_off_normal.png') SetItemPosition(8, 340, 240, 32, 32)\n"
    "CreateRadioGroup(7, 8) ItemCommand(7, 'Set', 1)\n"
    "CreateItem(9, 'List', 'list.png') SetItemPosition(9, 400, 190, 240, 160) SetFont(9, 'Arial', 16)\n"
    "ItemCommand(9, 'AddString', 'Fox', 'Owl', 'Bear') ItemCommand(9, 'SetSelectedIndex', 1)\n"
    "ItemCommand(9, 'SetColor', 246, 235, 207) ItemCommand(9, 'SetSelectedColor', 242, 195, 90)\n"
    "CreateItem(10, 'TextField', 'field.png') SetItemPosition(10, 40, 370, 280, 36) SetFont(10, 'Arial', 16)\n"
    "ItemCommand(10, 'SetString', 'Quorvane') ItemCommand(10, 'SetColor', 246, 235, 207)\n"
    "CreateItem(11, 'Chart') SetItemPosition(11, 660, 190, 130, 130) SetFont(11, 'Arial', 12)\n"
    "ItemCommand(11, 'SetData', 1, 2) ItemCommand(11, 'SetDataColor', 1, 200, 40, 30)\n"
    "ItemCommand(11, 'SetData', 2, 2) ItemCommand(11, 'SetDataColor', 2, 40, 120, 60)\n"
    "ItemCommand(11, 'SetThickness', 1, 8) ItemCommand(11, 'SetThickness', 2, 8)\n"
    "ItemCommand(11, 'SetLabel', 1, 'Won') ItemCommand(11, 'SetLabel', 2, 'Lost')\n"
    "ItemCommand(11, 'SetRotation', 0, -1.5707963, 3.1415927)\n"  // facing the screen, labels by their slices
    "CreateItem(12, 'Progress', 'progress_frame.png') SetItemPosition(12, 40, 420, 240, 24)\n"
    "ItemCommand(12, 'SetOffset', 5, 5) ItemCommand(12, 'SetColor', 232, 168, 68) ItemCommand(12, 'SetValue', 60)\n"
    "CreateItem(13, 'SpriteList') SetItemPosition(13, 340, 420, 48, 48)\n"
    "ItemCommand(13, 'AddSprite', 1, 'level_1.png', 2, 'level_2.png', 3, 'level_3.png')\n"
    "ItemCommand(13, 'SetSpriteID', 2)\n"
    "CreateItem(14, 'SpriteRing') SetItemPosition(14, 420, 420, 192, 64)\n"
    "ItemCommand(14, 'AddSprite', 1, 'GUI\\\\avatar_1.png', 2, 'GUI\\\\avatar_2.png', 3, 'GUI\\\\avatar_3.png', "
    "4, 'GUI\\\\avatar_4.png', 5, 'GUI\\\\avatar_5.png') ItemCommand(14, 'SetSpriteID', 3)\n"
    "CreateItem(15, '3DObject') SetItemPosition(15, 660, 420, 100, 60) SetTexture(15, 'title.png')\n";

// Channels from 0 to 255, kept as doubles so that sums and averages lose nothing to rounding.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// Compares red, green and blue and leaves the alpha byte out. Each channel must be within
// tolerance by itself, so a large error in one is not hidden by the other two.
bool Near(uint32_t pixel, uint32_t colour, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = int(pixel >> shift & 0xFF), b = int(colour >> shift & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// An image of the run folder, decoded.
class Picture {
 public:
  explicit Picture(const fs::path& path) {
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, which lets Sample step by four bytes per pixel.
    // The buffer belongs to stb_image, so it is copied before it is freed.
    if (stbi_uc* data = stbi_load(path.string().c_str(), &m_width, &m_height, &channels, 4)) {
      m_rgba.assign(data, data + size_t(m_width) * size_t(m_height) * 4);
      stbi_image_free(data);
    }
  }
  bool Loaded() const { return !m_rgba.empty(); }
  // What the renderer's bilinear filter gives at u, v (fractions of the image), laid over black
  // by its alpha.
  Rgb Sample(double u, double v) const {
    // Texel centres lie at half steps, hence the 0.5. In an image 4 wide, u = 0.5 gives 1.5,
    // halfway between texels 1 and 2. The clamp repeats the edge texel beyond the border, so u = 0
    // reads texel 0 and not a negative index.
    const double tx = std::clamp(u * m_width - 0.5, 0.0, m_width - 1.0);
    const double ty = std::clamp(v * m_height - 0.5, 0.0, m_height - 1.0);
    // The second neighbour is held at the last column and row. Its weight is 0 there, but it is
    // read all the same.
    const int x0 = int(tx), y0 = int(ty), x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
    const double fx = tx - x0, fy = ty - y0;
    double channel[4];
    for (int c = 0; c < 4; ++c) {
      const auto at = [&](int x, int y) { return double(m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4 + c]); };
      channel[c] =
          (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
    }
    // Black adds nothing, so blending over it is a plain multiplication: a channel of 200 at alpha
    // 128 gives about 100.
    const double alpha = channel[3] / 255.0;
    return {channel[0] * alpha, channel[1] * alpha, channel[2] * alpha};
  }

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_rgba;
};

// Average colour of a block of the frame. The right and bottom bounds are left out, and the block
// must hold at least one pixel, since the sum is divided by its size. The shifts take each pixel
// as ARGB.
Rgb Drawn(const BackBuffer& frame, int x0, int y0, int x1, int y1) {
  Rgb sum;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = frame.At(x, y);
      sum.r += p >> 16 & 0xFF;
      sum.g += p >> 8 & 0xFF;
      sum.b += p & 0xFF;
    }
  }
  const double n = double((x1 - x0) * (y1 - y0));
  return {sum.r / n, sum.g / n, sum.b / n};
}

// A part of the screen: left, top, right, bottom in pixels.
struct Area {
  int left, top, right, bottom;
};
Area AreaOf(const int32_t* rect) { return {rect[0], rect[1], rect[2], rect[3]}; }

// Where a sprite's image lies, in pixels: as the item places it.
struct Quad {
  float x, y, w, h;
};
// Uses the item's fractions and not GetRect, because the image may start between pixels. On 768
// lines, an item at 190 of 600 lies at 243.2, and comparing from 243 would shift the expected
// image.
Quad QuadOf(const GUIItem* item, float W, float H) {
  return {W * item->GetX(), H * item->GetY(), W * item->GetWidth(), H * item->GetHeight()};
}

// Where in an area to compare: fractions of its width and height.
struct Span {
  // By default a tenth is left out on each side, which keeps the blocks away from the edges.
  // Callers narrow the span to stay clear of text or bars drawn over the image.
  double x0 = 0.1, y0 = 0.1, x1 = 0.9, y1 = 0.9;
};

// How far the pixels drawn over the quad are from picture stretched over it: over a grid of
// 3 x 3 pixel blocks inside span, the mean of each block's largest channel difference.
double Distance(const BackBuffer& frame, const Quad& quad, const Picture& picture, const Span& span = Span()) {
  // Six steps give seven positions each way, so 49 blocks. For a quad at 40 that is 240 wide, the
  // default span puts their centres from 64 to 256.
  constexpr int kSteps = 6;
  double total = 0;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const int x = int(quad.x + quad.w * float(span.x0 + (span.x1 - span.x0) * i / kSteps));
      const int y = int(quad.y + quad.h * float(span.y0 + (span.y1 - span.y0) * j / kSteps));
      // The upper bounds are exclusive, so x + 2 and y + 2 make a block of three by three around
      // x, y. The loops below cover the same nine pixels.
      const Rgb drawn = Drawn(frame, x - 1, y - 1, x + 2, y + 2);
      Rgb expected;
      for (int py = y - 1; py <= y + 1; ++py) {
        for (int px = x - 1; px <= x + 1; ++px) {
          // Pixel centres lie on whole coordinates and the quad's corners half a pixel up and left
          // of its position, so texel centres fall on pixel centres.
          const Rgb one = picture.Sample((px + 0.5 - quad.x) / quad.w, (py + 0.5 - quad.y) / quad.h);
          // Each of the nine samples adds a ninth, which makes this a mean like the one Drawn
          // returns.
          expected.r += one.r / 9;
          expected.g += one.g / 9;
          expected.b += one.b / 9;
        }
      }
      total +=
          std::max({std::fabs(drawn.r - expected.r), std::fabs(drawn.g - expected.g), std::fabs(drawn.b - expected.b)});
    }
  }
  return total / ((kSteps + 1) * (kSteps + 1));
}

// Within rounding of the image: every look here measures under 4 at both sizes, while the check
// boxes drawn half a pixel off measured 15 to 22.
constexpr double kSameImage = 6.0;

// The looks an item might show; the one drawn must be near, and the nearest.
void ExpectLook(const BackBuffer& frame, const Quad& quad, const std::map<std::string, Picture>& looks,
                const std::string& shown) {
  // at throws if the expected look is missing from the map, so a wrong name cannot pass unnoticed.
  const double distance = Distance(frame, quad, looks.at(shown));
  EXPECT_LT(distance, kSameImage) << shown;
  for (const auto& [name, picture] : looks) {
    if (name == shown) continue;
    // Nearness alone would not do for looks that resemble each other, since two of them could both
    // lie under the limit. The right one must also be strictly closer than every other.
    EXPECT_LT(distance, Distance(frame, quad, picture)) << shown << " against " << name;
  }
}

// Pixels two outside each edge are the black background.
void ExpectNothingAround(const BackBuffer& frame, const Area& a) {
  // Checks one point at the middle of each side. The area has to keep at least this distance from
  // the border of the frame, or the points would fall outside it.
  const int midX = (a.left + a.right) / 2, midY = (a.top + a.bottom) / 2;
  for (auto [x, y] : {std::pair{a.left - 2, midY}, {a.right + 2, midY}, {midX, a.top - 2}, {midX, a.bottom + 2}})
    EXPECT_TRUE(Near(frame.At(x, y), 0xFF000000, 8)) << "outside at " << x << ", " << y << ": " << Hex(frame.At(x, y));
}

// Pixels of area within a few steps of colour.
int CountNear(const BackBuffer& frame, const Area& a, uint32_t colour) {
  // Ivory and gold differ by 40 in green and 117 in blue, so with a tolerance of 20 no pixel can
  // count as both.
  int count = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) count += Near(frame.At(x, y), colour, 20) ? 1 : 0;
  return count;
}

// The parameter is the screen's width and height in pixels.
class GUIKindsDataGLTest : public testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

}  // namespace

TEST_P(GUIKindsDataGLTest, EveryKindStandsWhereItsRectangleSaysInItsLook) {
  if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
  const auto [width, height] = GetParam();
  // Taken before the host is made, so the place of the PNG does not depend on what the host does
  // to the working directory.
  const fs::path output = fs::current_path();
  GUITestHost host(GUITestHost::Options{width, height, true});
  // The run folder's images and font, in the test's own run folder.
  const fs::path images = kRunFolder / "Textures" / "GUI";
  // Stops the test here if the images are missing, since every later check reads them.
  ASSERT_TRUE(fs::is_directory(images)) << images;
  // The parent folder has to exist first: the copy creates the GUI folder itself but not the one
  // above it. All the files must be in place before Start runs the script that loads them.
  fs::create_directories(host.Path("Textures"));
  fs::copy(images, host.Path("Textures/GUI"), fs::copy_options::recursive);
  fs::create_directories(host.Path("Fonts"));
  for (const char* file : {"Arial.TGA", "Arial.V9F"})
    fs::copy_file(kRunFolder / "Fonts" / file, host.Path("Fonts") + "/" + file);
  // The key is the file name without its extension, so title.png is found as title. These are the
  // source images, decoded apart from the renderer, which makes them an independent measure of
  // what was drawn.
  std::map<std::string, Picture> pictures;
  for (const auto& entry : fs::directory_iterator(images))
    pictures.emplace(entry.path().stem().string(), Picture(entry.path()));
  // Picks the looks one item could show, so that it is compared with its likely mix-ups and not
  // with every image in the folder.
  const auto looks = [&pictures](std::initializer_list<const char*> names) {
    std::map<std::string, Picture> some;
    for (const char* name : names) some.emplace(name, pictures.at(name));
    return some;
  };

  host.Start(kScreen);
  UserInterface* screen = host.Screen();
  // The item is looked up at each call, and the id must be one that the script created.
  const auto area = [screen](uint32_t id) { return AreaOf(screen->FindItem(id)->GetRect()); };
  const float W = float(width), H = float(height);
  const auto quad = [screen, W, H](uint32_t id) { return QuadOf(screen->FindItem(id), W, H); };
  const Area hovered = area(2);
  // Puts the mouse at the centre of button 2: at 800 x 600 it spans 40 to 280 and 190 to 238, so
  // this is 160, 214. The other items are left without the mouse.
  host.SetMouse((hovered.left + hovered.right) / 2, (hovered.top + hovered.bottom) / 2);
  host.Frame();
  // A second frame, so that a look changed by the mouse during the first is on the screen when the
  // pixels are read.
  host.Frame();

  BackBuffer frame;
  // The cast needs the host's real renderer, which the third option above asks for. Without a
  // frame there is nothing to compare, so a failed read ends the test.
  ASSERT_TRUE(frame.Read(static_cast<D3DRenderer*>(host.Renderer())->GetDevice()));
  ASSERT_EQ(frame.width(), int(width));
  const std::string png =
      (output / ("gui_kinds_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
  // Saved before the comparisons, so the picture is there to look at when one of them fails.
  EXPECT_TRUE(frame.SavePng(png)) << png;

  // The horizontal scale from design units to pixels: 1 at 800 wide and 1.28 at 1024.
  const float sx = float(width) / 800;
  {
    SCOPED_TRACE("sprite: the title");
    // The right edge is the truncated left plus the truncated width. At 1024 the left is 153 and
    // the width 716, from 153.6 and 716.8, which gives 869. Truncating the right edge by itself
    // would give 870 and a width of 717.
    EXPECT_EQ(area(1).right - area(1).left, int(560 * sx));
    EXPECT_LT(Distance(frame, quad(1), pictures.at("title")), kSameImage);
  }
  {
    SCOPED_TRACE("buttons: hovered, normal, disabled");
    const auto buttons = looks({"button_normal", "button_hover", "button_pressed", "button_disabled"});
    ExpectLook(frame, quad(2), buttons, "button_hover");
    // Button 3 was given just a normal and a hover image. It has the same images as button 2 but
    // no mouse over it, so the pair shows that hovering is kept per item.
    ExpectLook(frame, quad(3), buttons, "button_normal");
    // The small button has images of its own, so it is compared within that set.
    ExpectLook(frame, quad(4), looks({"button_small_normal", "button_small_disabled"}), "button_small_disabled");
    for (uint32_t id : {2u, 3u, 4u}) ExpectNothingAround(frame, area(id));
  }
  {
    SCOPED_TRACE("check boxes, and radio boxes of one group");
    const auto checks = looks({"check_on_normal", "check_off_normal"});
    // Box 5 gets no Set command, so this also checks that a new check box starts switched on. Box
    // 6 was switched off by the script.
    ExpectLook(frame, quad(5), checks, "check_on_normal");
    ExpectLook(frame, quad(6), checks, "check_off_normal");
    const auto radios = looks({"radio_on_normal", "radio_off_normal"});
    ExpectLook(frame, quad(7), radios, "radio_on_normal");
    // Box 8 got no command either. It is off because switching on box 7 switched off the rest of
    // its group.
    ExpectLook(frame, quad(8), radios, "radio_off_normal");
  }
  {
    SCOPED_TRACE("list: its well, the rows in ivory, the selected one in gold");
    const Area list = area(9);
    const int line = screen->FindItem(9)->GetFont()->GetHeight();
    EXPECT_LT(Distance(frame, quad(9), pictures.at("list"), {0.1, 0.5, 0.9, 0.9}), kSameImage);  // below the rows
    const Area first = {list.left, list.top, list.left + 60, list.top + line};
    const Area second = {list.left, list.top + line + 1, list.left + 60, list.top + 2 * line + 1};
    EXPECT_GT(CountNear(frame, first, kIvory), 10);
    // Index 1 is the second string, as the indices start at 0. No gold at all in the first row
    // shows that the selection colours its own row and nothing above it.
    EXPECT_EQ(CountNear(frame, first, kGold), 0);
    EXPECT_GT(CountNear(frame, second, kGold), 10);
    ExpectNothingAround(frame, list);
  }
  {
    SCOPED_TRACE("text field: its frame, the text in ivory from its left edge");
    const Area field = area(10);
    EXPECT_LT(Distance(frame, quad(10), pictures.at("field"), {0.6, 0.2, 0.95, 0.8}), kSameImage);  // right of the text
    // Counts in the left half alone, so text that was centred or set to the right would fall
    // short.
    EXPECT_GT(
        CountNear(frame, {field.left, field.top, field.left + (field.right - field.left) / 2, field.bottom}, kIvory),
        20);
    ExpectNothingAround(frame, field);
  }
  {
    SCOPED_TRACE("chart: a pie facing the screen, the first half below, the second above");
    const Area chart = area(11);
    // The radius is 0.95 of half the shorter side: 130 pixels give 65 and then 61. The points
    // below are taken halfway out, well inside a slice and away from its borders.
    const int cx = chart.left + (chart.right - chart.left) / 2, cy = chart.top + (chart.bottom - chart.top) / 2;
    const int radius = int(float(std::min(chart.right - chart.left, chart.bottom - chart.top) / 2) * 0.95f);
    // Both values are 2, so each slice is half of the pie. Screen y grows downward, so the first
    // slice's colour, 200, 40, 30, is expected at the larger y and the second's above the centre.
    EXPECT_TRUE(Near(frame.At(cx, cy + radius / 2), 0xFFC8281E, 8)) << Hex(frame.At(cx, cy + radius / 2));
    EXPECT_TRUE(Near(frame.At(cx, cy - radius / 2), 0xFF28783C, 8)) << Hex(frame.At(cx, cy - radius / 2));
    const int beyond = radius * 4 / 5;  // 1.13 radii out, clear of the labels
    EXPECT_TRUE(Near(frame.At(cx + beyond, cy - beyond), 0xFF000000, 8)) << Hex(frame.At(cx + beyond, cy - beyond));
  }
  {
    SCOPED_TRACE("progress: 60 per cent of the inner rectangle in amber, over the frame");
    const Area bar = area(12);
    // The offset is given in design units and is scaled and truncated like the item's size. At 800
    // the margin is 5 and the inner width 230, so 60 per cent ends 138 pixels in.
    const int margin = int(5 * sx), inner = bar.right - bar.left - 2 * margin, midY = (bar.top + bar.bottom) / 2;
    EXPECT_TRUE(Near(frame.At(bar.left + margin + inner * 3 / 10, midY), 0xFFE8A844, 8))
        << Hex(frame.At(bar.left + margin + inner * 3 / 10, midY));
    // Together with the next check this pins the bar's end between 59 and 62 per cent, at 800 wide
    // between pixels 135 and 142 of the inner rectangle, which leaves room for rounding.
    EXPECT_TRUE(Near(frame.At(bar.left + margin + inner * 59 / 100, midY), 0xFFE8A844, 8));
    // The tolerance is wider here because the match must fail: a pixel even roughly like amber
    // would count as bar.
    EXPECT_FALSE(Near(frame.At(bar.left + margin + inner * 62 / 100, midY), 0xFFE8A844, 40));
    EXPECT_LT(Distance(frame, quad(12), pictures.at("progress_frame"), {0.7, 0.3, 0.95, 0.7}),
              kSameImage);  // beyond the bar
    ExpectNothingAround(frame, bar);
  }
  {
    SCOPED_TRACE("sprite list: the page of id 2");
    // The other two pages are compared as well, so a list that showed its first or last page would
    // fail.
    ExpectLook(frame, quad(13), looks({"level_1", "level_2", "level_3"}), "level_2");
  }
  {
    SCOPED_TRACE("sprite ring: avatars 2, 3 and 4, with 3 in the middle");
    const Quad ring = quad(14);
    // Three sprites share the width. It stays a float because at 1024 a cell is 81.92 pixels, and
    // rounding would push the third one off by the errors of the first two.
    const float cell = ring.w / 3;
    const auto avatars = looks({"avatar_1", "avatar_2", "avatar_3", "avatar_4", "avatar_5"});
    // The chosen id 3 stands in the middle cell with its neighbours at the sides, so cell i shows
    // avatar i + 2.
    for (int i = 0; i < 3; ++i)
      ExpectLook(frame, {ring.x + cell * float(i), ring.y, cell, ring.h}, avatars, "avatar_" + std::to_string(i + 2));
    ExpectNothingAround(frame, area(14));
  }
  {
    SCOPED_TRACE("3D object: nothing drawn, even with a texture");
    const Area object = area(15);
    // The count of black pixels must equal the whole area, so a single drawn pixel would be
    // noticed.
    EXPECT_EQ(CountNear(frame, object, 0xFF000000), (object.right - object.left) * (object.bottom - object.top));
  }
}

// The first size is the design size, where units and pixels agree. The second scales by 1.28,
// which puts many edges between pixels and so tests the rounding.
INSTANTIATE_TEST_SUITE_P(Resolutions, GUIKindsDataGLTest,
                         testing::Values(std::make_pair(800u, 600u), std::make_pair(1024u, 768u)),
                         [](const auto& info) {
                           // Gives names such as 800x600. GoogleTest takes only letters, digits
                           // and underscores here, so the separator cannot be a space or a sign.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
