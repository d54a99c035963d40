// How to Play and a game in the room on the display, drawn through OpenGL at 800x600 and at
// 1600x1200: each page and the game's first position are saved in build/screenshots
// (howto_<page>_<size>.png, room_<size>.png) for looking at them, and checked where a fault would
// show: every page's picture differs from the others, and the room's board stands lit in the middle
// of the screen with the dark room round it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <d3d8_readback.h>

#include "Graphics/D3DRenderer.h"
#include "app/InputState.h"
#include "support/AppTestHost.h"
#include "support/PngWriter.h"
#include "support/XvfbDisplay.h"

#include "InstalledScreens.h"

namespace {

using testsupport::AppTestHost;

struct Size {
  int width, height;
};

std::string Name(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
void PrintTo(const Size& size, std::ostream* out) { *out << Name(size); }

// The back buffer as the last frame left it.
struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;

  bool Read() {
    auto* renderer = dynamic_cast<D3DRenderer*>(GetRenderer());
    UINT w = 0, h = 0;
    if (!renderer || FAILED(D3D8ReadBackBuffer(renderer->GetDevice(), &pixels, &w, &h))) return false;
    width = int(w);
    height = int(h);
    return true;
  }
  bool Save(const std::string& file) const {
    std::error_code error;
    std::filesystem::create_directories(QUORVANE_SCREENSHOT_DIR, error);
    return testsupport::WritePng(std::string(QUORVANE_SCREENSHOT_DIR) + "/" + file, pixels, width, height);
  }
  // Mean brightness (0..255) of the rectangle given in 800x600 units.
  double Brightness(int x0, int y0, int x1, int y1) const {
    const double sx = width / 800.0, sy = height / 600.0;
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); ++y) {
      for (int x = int(x0 * sx); x < int(x1 * sx); ++x) {
        const uint32_t p = pixels[size_t(y) * width + x];
        sum += ((p >> 16) & 0xFF) * 0.3 + ((p >> 8) & 0xFF) * 0.59 + (p & 0xFF) * 0.11;
        ++n;
      }
    }
    return n ? sum / n : 0;
  }
};

// A display of the suite's own, as large as the largest picture: on a display shared with other
// programs their windows may take the focus, and the game draws only while its window is active.
const std::string& OwnDisplay() {
  static const testsupport::XvfbDisplay display(1600, 1200);
  return display.Name();
}

class Pictures : public screenstest::InstalledScreens, public ::testing::WithParamInterface<Size> {
 public:
  void SetUp() override {
    if (OwnDisplay().empty()) GTEST_SKIP() << "no Xvfb";
    setenv("DISPLAY", OwnDisplay().c_str(), 1);
    AppTestHost::Options options;
    options.openGL = true;
    Start(options, GetParam().width, GetParam().height);
  }

  // The mouse resting at (x, y) in 800x600 units, for a few frames.
  void Rest(int x, int y, int frames) {
    CInputState::GetInstance()->x = x * GetParam().width / 800;
    CInputState::GetInstance()->y = y * GetParam().height / 600;
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(host->Frame());
  }
};

// Each page as the player sees it, the mouse resting on Next.
TEST_P(Pictures, EachPageOfHowToPlay) {
  Click("Title.OnEvent", "Title.ids.help");
  ASSERT_EQ("HowToPlay.OnEvent", Screen());
  const int pages = 6;
  std::vector<Picture> shown(pages);
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page + 1);
    Rest(488, 496, 15);
    ASSERT_TRUE(shown[page].Read());
    EXPECT_TRUE(shown[page].Save("howto_" + std::to_string(page + 1) + "_" + Name(GetParam()) + ".png"));
    Click("HowToPlay.OnEvent", "HowToPlay.ids.next");
  }
  EXPECT_EQ("Title.OnEvent", Screen());
  // The diagram and the text change from page to page.
  for (int a = 0; a < pages; ++a) {
    for (int b = a + 1; b < pages; ++b) {
      SCOPED_TRACE(std::to_string(a + 1) + " and " + std::to_string(b + 1));
      EXPECT_NE(shown[a].Brightness(88, 128, 388, 428), shown[b].Brightness(88, 128, 388, 428));
      EXPECT_NE(shown[a].Brightness(412, 172, 712, 440), shown[b].Brightness(412, 172, 712, 440));
    }
  }
}

TEST_P(Pictures, AGameStartsInTheRoom) {
  host->Run("SetPlayerName('Ann') SetEnvScript('Room.LUA') SetPieceScript('RoomPieces.LUA')");
  Click("Title.OnEvent", "Title.ids.computer");
  Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
  ASSERT_EQ("Game.OnEvent", Screen());
  Rest(700, 560, 20);
  Picture picture;
  ASSERT_TRUE(picture.Read());
  EXPECT_TRUE(picture.Save("room_" + Name(GetParam()) + ".png"));
  // The lamp-lit board in the middle, brighter than the room's floor at the foot of the screen.
  EXPECT_GT(picture.Brightness(300, 250, 500, 400), 60.0);
  EXPECT_GT(picture.Brightness(300, 250, 500, 400), picture.Brightness(0, 560, 100, 600) + 20.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Pictures, ::testing::Values(Size{800, 600}, Size{1600, 1200}),
                         [](const ::testing::TestParamInfo<Size>& info) { return Name(info.param); });

}  // namespace
