// A screen of sprites, a 3D object and the cursor drawn through OpenGL at two resolutions, saved
// as a PNG beside the test output; the items must stand where their rectangles say.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Graphics/D3DRenderer.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/UserInterface.h"
#include "support/GLTestSupport.h"
#include "support/GUITestHost.h"
#include "support/TestSupport.h"

using testsupport::BackBuffer;
using testsupport::GUITestHost;

namespace {

// Opaque black, the colour expected wherever nothing was drawn.
constexpr uint32_t kBackground = 0xFF000000;

// The screen, in 800 x 600 script units whatever the resolution.
const char kScreen[] =
    "SetCoordTrans(800, 600)\n"
    "CreateItem(1, 'Sprite', 'red.png') SetItemPosition(1, 100, 100, 200, 150)\n"
    "CreateItem(2, 'Sprite', 'green.png') SetItemPosition(2, 420, 300, 160, 120)\n"
    "CreateItem(3, 'Sprite', 'blue.png') SetItemPosition(3, 50, 420, -1, -1)\n"  // the texture's own size
    "CreateItem(4, '3DObject') SetItemPosition(4, 600, 60, 150, 100) SetTexture(4, 'red.png')\n"
    "CreateItem(5, 'Sprite', 'white.png') SetItemPosition(5, 640, 420, 100, 100)\n"
    "ItemCommand(5, 'SetCenter', 1, 1) ItemCommand(5, 'SetRotation', 0.3)\n"
    "SetCursorImage('cursor.png') ShowCursor()\n";

// Compares the three low bytes and ignores alpha in the top one. Each channel may differ by up to
// 8: 0xF8 passes for 0xFF, 0xF6 does not.
bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift : {0, 8, 16}) {
    const int a = int(pixel >> shift & 0xFF), b = int(colour >> shift & 0xFF);
    if (a - b > 8 || b - a > 8) return false;
  }
  return true;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// The parameter is the width and height of the back buffer.
class GUIScreenGLTest : public testing::TestWithParam<std::pair<uint32_t, uint32_t>> {};

// Pixels two inside each edge of rect are colour, pixels two outside are not.
void ExpectRect(const BackBuffer& frame, const int32_t* rect, uint32_t colour) {
  // Samples the middle of each edge, so corners are not examined.
  const int left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
  const int midX = (left + right) / 2, midY = (top + bottom) / 2;
  for (auto [x, y] : {std::pair{left + 2, midY}, {right - 2, midY}, {midX, top + 2}, {midX, bottom - 2}})
    EXPECT_TRUE(Near(frame.At(x, y), colour)) << "inside at " << x << ", " << y << ": " << Hex(frame.At(x, y));
  // Outside points need only differ from the colour, so the item must not touch a neighbour of the
  // same colour there, and must lie at least two pixels from the frame's border.
  for (auto [x, y] : {std::pair{left - 2, midY}, {right + 2, midY}, {midX, top - 2}, {midX, bottom + 2}})
    EXPECT_FALSE(Near(frame.At(x, y), colour)) << "outside at " << x << ", " << y << ": " << Hex(frame.At(x, y));
}

}  // namespace

TEST_P(GUIScreenGLTest, ItemsStandWhereTheirRectanglesSay) {
  if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
  const auto [width, height] = GetParam();
  // Taken before the host exists, so the image lands in the directory the test started in even if
  // the current directory changes later.
  const std::filesystem::path output = std::filesystem::current_path();
  GUITestHost host(GUITestHost::Options{width, height, true});
  host.WriteTexture("red.png", 16, 16, 0xFFFF0000);
  host.WriteTexture("green.png", 16, 16, 0xFF00FF00);
  host.WriteTexture("blue.png", 64, 48, 0xFF0000FF);
  host.WriteTexture("white.png", 4, 4, 0xFFFFFFFF);
  host.WriteTexture("cursor.png", 24, 24, 0xFFFFFF00);
  host.Start(kScreen);
  // In script units the cursor stands at (600, 150) and is 30 wide and high. It overlaps a corner
  // of item 4 but stays clear of that item's centre, (675, 110), which is sampled below.
  const int mouseX = int(width) * 3 / 4, mouseY = int(height) / 4;
  host.SetMouse(mouseX, mouseY);
  host.Frame();

  BackBuffer frame;
  // The cast is unchecked, so it relies on the options above giving the host a D3DRenderer. The
  // frame must already be drawn when its pixels are read.
  ASSERT_TRUE(frame.Read(static_cast<D3DRenderer*>(host.Renderer())->GetDevice()));
  // The sample positions below are worked out from the requested width, so a frame of another size
  // would make them meaningless.
  ASSERT_EQ(frame.width(), int(width));
  const std::string png =
      (output / ("gui_screen_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
  EXPECT_TRUE(frame.SavePng(png)) << png;

  UserInterface* screen = host.Screen();
  {
    SCOPED_TRACE("red sprite");
    ExpectRect(frame, screen->FindItem(1)->GetRect(), 0xFFFF0000);
  }
  {
    SCOPED_TRACE("green sprite");
    ExpectRect(frame, screen->FindItem(2)->GetRect(), 0xFF00FF00);
  }
  {
    SCOPED_TRACE("blue sprite at its texture's size in script units");
    const int32_t* rect = screen->FindItem(3)->GetRect();
    // The size is scaled and then cut to whole pixels: at 640 x 480, 51.2 by 38.4 becomes 51 by
    // 38; at 1024 x 768, 81.92 by 61.44 becomes 81 by 61.
    EXPECT_EQ(rect[2] - rect[0], int(64.0f / 800 * float(width)));
    EXPECT_EQ(rect[3] - rect[1], int(48.0f / 600 * float(height)));
    ExpectRect(frame, rect, 0xFF0000FF);
  }
  {
    SCOPED_TRACE("3D object: nothing drawn, even with a texture");
    const int32_t* rect = screen->FindItem(4)->GetRect();
    EXPECT_TRUE(Near(frame.At((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2), kBackground));
  }
  {
    SCOPED_TRACE("rotated sprite: its unturned rectangle's far corner is left empty");
    // GetRect does not follow the rotation. The sprite turns about a point near its top-left
    // corner, so that corner stays covered while the top-right one swings away and shows the
    // background.
    const int32_t* rect = screen->FindItem(5)->GetRect();
    EXPECT_TRUE(Near(frame.At(rect[0] + 4, rect[1] + 4), 0xFFFFFFFF));
    EXPECT_TRUE(Near(frame.At(rect[2] - 2, rect[1] + 2), kBackground)) << Hex(frame.At(rect[2] - 2, rect[1] + 2));
  }
  {
    SCOPED_TRACE("cursor: 24 pixels meant for 640 x 480, its top-left corner at the mouse");
    // The cursor scales from 640 x 480, not from the 800 x 600 of the script: 24 pixels stay 24 at
    // the first resolution and become 38 (from 38.4) at the second.
    const int w = int(24.0f / 640 * float(width)), h = int(24.0f / 480 * float(height));
    EXPECT_TRUE(Near(frame.At(mouseX + 1, mouseY + 1), 0xFFFFFF00)) << Hex(frame.At(mouseX + 1, mouseY + 1));
    EXPECT_TRUE(Near(frame.At(mouseX + w - 2, mouseY + h - 2), 0xFFFFFF00));
    EXPECT_FALSE(Near(frame.At(mouseX + w + 2, mouseY + h / 2), 0xFFFFFF00));
    EXPECT_FALSE(Near(frame.At(mouseX - 2, mouseY + h / 2), 0xFFFFFF00));
  }
}

// One resolution is smaller than the script's 800 x 600 and one larger, so scaling is tested both
// ways.
INSTANTIATE_TEST_SUITE_P(Resolutions, GUIScreenGLTest,
                         testing::Values(std::make_pair(640u, 480u), std::make_pair(1024u, 768u)),
                         [](const auto& info) {
                           // Names the cases 640x480 and 1024x768 in place of plain indices.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
