// Where the back buffer lands in the window, and the mouse mapped back into it.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Checks the letterbox arithmetic on plain numbers, with no window. ComputeLetterbox fits the back
// buffer into the window at one scale and centres it, and MapToBackBuffer takes window pixels back
// through that box. The last test covers the macros that pack and unpack message words.
TEST(Letterbox, KeepsTheAspectWithBarsOnTheOtherSides) {
  struct Row {
    int dw, dh, bw, bh;
    LetterboxRect want;
  };
  // For 1280 x 600 the scale is the smaller of 1.6 and 1, so the width stays 800 and x = (1280 -
  // 800) / 2 = 240. An empty window gives an empty box.
  const Row rows[] = {
      {800, 600, 800, 600, {0, 0, 800, 600}},
      {1600, 1200, 800, 600, {0, 0, 1600, 1200}},
      {1280, 600, 800, 600, {240, 0, 800, 600}},  // bars left and right
      {800, 800, 800, 600, {0, 100, 800, 600}},   // bars above and below
      {1920, 1080, 640, 480, {240, 0, 1440, 1080}},
      {0, 0, 800, 600, {0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    LetterboxRect got = ComputeLetterbox(r.dw, r.dh, r.bw, r.bh);
    EXPECT_EQ(got.x, r.want.x) << r.dw << "x" << r.dh;
    EXPECT_EQ(got.y, r.want.y) << r.dw << "x" << r.dh;
    EXPECT_EQ(got.width, r.want.width) << r.dw << "x" << r.dh;
    EXPECT_EQ(got.height, r.want.height) << r.dw << "x" << r.dh;
  }
}

TEST(Letterbox, MapsWindowPixelsIntoTheBackBuffer) {
  LetterboxRect box = ComputeLetterbox(1920, 1080, 640, 480);
  struct Row {
    int x, y;
    LONG bx, by;
  };
  // The box is 1440 wide from x = 240, so 1679 gives 1439 * 640 / 1440 = 639. Left of it, -240 *
  // 640 / 1440 = -106.7 becomes -107: rounded down, and not clamped.
  const Row rows[] = {{240, 0, 0, 0}, {1679, 1079, 639, 479}, {960, 540, 320, 240}, {0, 0, -107, 0}};
  for (const Row& r : rows) {
    POINT p = MapToBackBuffer(box, 640, 480, r.x, r.y);
    EXPECT_EQ(p.x, r.bx) << r.x;
    EXPECT_EQ(p.y, r.by) << r.y;
  }
}

TEST(WindowMacros, WordsOfMessageParameters) {
  LPARAM l = MAKELPARAM(0xFFFF, 20);
  EXPECT_EQ(LOWORD(l), 65535);  // unsigned: x = -1 reads as 65535
  EXPECT_EQ(HIWORD(l), 20);
  // The high word holds 0xFF88, which is -120 only when read as signed.
  WPARAM w = MAKEWPARAM(0, static_cast<short>(-120));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(w), -120);
  EXPECT_EQ(HIWORD(MAKEWPARAM(WA_ACTIVE, 1)), 1);
}

}  // namespace
