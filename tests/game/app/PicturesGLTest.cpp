// The screens on the display, drawn through OpenGL at 800x600 and at 1600x1200: a walk through
// every screen as a player meets it (screen_<name>_<size>.png), each page of How to Play
// (howto_<page>_<size>.png) and a game's start in the room (room_<size>.png), saved in
// build/screenshots for looking at them, and checked where a fault would show: every screen and
// every page differs from the others, the records' bars carry every level's number, and the room's
// board stands lit in the middle of the screen with the dark room round it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <d3d8_readback.h>

#include "Graphics/D3DRenderer.h"
#include "Graphics/ICamera.h"
#include "Graphics/IV9Font.h"
#include "Graphics/TextConsole.h"
#include "V9GUI/GUIChart.h"
#include "app/CheckersApp.h"
#include "app/InputState.h"
#include "client/CheckersClient.h"
#include "records/Scores.h"
#include "rules/RulesEngine.h"
#include "support/AppTestHost.h"
#include "support/PngWriter.h"
#include "support/SteppedClock.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include "InstalledScreens.h"
#include "NetworkGame.h"

namespace {

using testsupport::AppTestHost;

using screenstest::Name;
using screenstest::Size;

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
  // Pixels of the rectangle, given in pixels, within 48 of the colour in each of red, green and blue.
  int CountNear(int x0, int y0, int x1, int y1, uint32_t rgb) const {
    const auto near = [](uint32_t a, uint32_t b, int shift) {
      return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 48;
    };
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
        const uint32_t p = pixels[size_t(y) * width + x];
        if (near(p, rgb, 16) && near(p, rgb, 8) && near(p, rgb, 0)) ++n;
      }
    }
    return n;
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

  std::optional<testsupport::SteppedClock> clock;
  std::optional<nettest::ScriptedPeer> peer;

  // The mouse resting at (x, y) in 800x600 units, for a few frames.
  void Rest(int x, int y, int frames) {
    CInputState::GetInstance()->x = x * GetParam().width / 800;
    CInputState::GetInstance()->y = y * GetParam().height / 600;
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(host->Frame());
  }
};

// Every screen, reached as a player reaches it, the mouse resting on the control a player would
// press next, which glows.
TEST_P(Pictures, AWalkThroughEveryScreen) {
  struct Stop {
    const char* name;
    std::function<void(Pictures&)> reach;
    int mouseX, mouseY;
  };
  const Stop stops[] = {
      {"title", [](Pictures&) {}, 400, 194},
      {"play_computer",
       [](Pictures& t) {
         t.host->Run("SetPlayerName('Ann') SetUnlockLevel(3) SetDifficultyLevel(2, 1)");
         t.Click("Title.OnEvent", "Title.ids.computer");
       },
       488, 496},
      {"game",
       [](Pictures& t) {
         t.Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
         ASSERT_EQ("Game.OnEvent", t.Screen());
       },
       284, 40},
      {"pause", [](Pictures& t) { t.Click("Game.OnEvent", "Game.ids.menu"); }, 400, 314},
      {"game_over",
       [](Pictures& t) {
         t.Click("Game.OnEvent", "Game.ids.resign");
         t.AwaitScreen("GameOver.OnEvent");
       },
       306, 360},
      {"two_players",
       [](Pictures& t) {
         t.host->Run("SetHotseatName('Bob')");
         t.Click("GameOver.OnEvent", "GameOver.ids.menu");
         t.Click("Title.OnEvent", "Title.ids.players");
       },
       488, 496},
      {"draw_offer",
       [](Pictures& t) {
         t.Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
         t.Click("Game.OnEvent", "Game.ids.draw");
       },
       306, 360},
      {"options",
       [](Pictures& t) {
         t.Click("Game.OnEvent", "Game.ids.decline");
         t.Click("Game.OnEvent", "Game.ids.menu");
         t.Click("Game.OnEvent", "Game.ids.leave");
         t.OpenOptions();
       },
       640, 500},
      {"network",
       [](Pictures& t) {
         t.Click("Options.OnEvent", "Options.ids.back");
         t.Click("Title.OnEvent", "Title.ids.network");
         t.host->Run("ItemCommand(Network.ids.address + 1, 'SetString', '192.168.1.20')");
       },
       600, 382},
      {"network_waiting",
       [](Pictures& t) {
         t.host->App()->GetNetwork()->SetPort(nettest::FreePort());
         t.Click("Network.OnEvent", "Network.ids.host");
       },
       400, 358},
      {"records",
       [](Pictures& t) {
         t.Click("Network.OnEvent", "Network.ids.cancel");
         t.Click("Network.OnEvent", "Network.ids.back");
         t.Click("Title.OnEvent", "Title.ids.records");
       },
       528, 496},
      {"records_remove", [](Pictures& t) { t.Click("Records.OnEvent", "Records.ids.remove"); }, 494, 360},
      {"network_game",
       [](Pictures& t) {
         t.Click("Records.OnEvent", "Records.ids.no");
         t.Click("Records.OnEvent", "Records.ids.back");
         t.Click("Title.OnEvent", "Title.ids.network");
         // Frames of a twentieth of a second from here: the console's lines stay to be seen.
         t.clock.emplace(0.05);
         t.peer.emplace();
         screenstest::HostForPeer(t, *t.peer, nettest::FreePort());
         ASSERT_TRUE(t.peer->Send(nettest::ChatFrame("Bob: good luck!", 10, 200, 200, 255, 255)));
         ASSERT_TRUE(nettest::WaitFor([&] {
           t.host->Frame();
           for (const CTextConsoleLine& line : t.host->App()->GetConsole()->GetLines())
             if (line.text == "Bob: good luck!") return true;
           return false;
         }));
         t.host->Run("Game.OnEvent(Game.ids.chat + 1, 3, 0, 0, 0, 0)");
         t.TypeText("thanks, you too");
       },
       790, 590},
      {"network_draw_offer",
       [](Pictures& t) {
         ASSERT_TRUE(t.peer->Send(nettest::Frame(NET_OFFERDRAW)));
         ASSERT_TRUE(nettest::WaitFor([&] {
           t.host->Frame();
           return t.host->String("Game.dialog or ''") == "offer";
         }));
       },
       306, 360},
      {"network_connection_lost",
       [](Pictures& t) {
         t.Click("Game.OnEvent", "Game.ids.decline");
         t.peer->socket.CloseConnection();
         ASSERT_TRUE(nettest::WaitFor([&] {
           t.host->Frame();
           return t.host->String("Game.dialog or ''") == "lost";
         }));
       },
       400, 360},
      {"how_to_play",
       [](Pictures& t) {
         t.Click("Game.OnEvent", "Game.ids.decline");
         t.Click("Game.OnEvent", "Game.ids.menu");
         t.Click("Game.OnEvent", "Game.ids.leave");
         t.Click("Title.OnEvent", "Title.ids.help");
       },
       488, 496},
  };
  std::vector<Picture> shown;
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    stop.reach(*this);
    Rest(stop.mouseX, stop.mouseY, 15);
    shown.emplace_back();
    ASSERT_TRUE(shown.back().Read());
    EXPECT_TRUE(shown.back().Save(std::string("screen_") + stop.name + "_" + Name(GetParam()) + ".png"));
  }
  for (size_t a = 0; a < shown.size(); ++a) {
    for (size_t b = a + 1; b < shown.size(); ++b) {
      SCOPED_TRACE(std::string(stops[a].name) + " and " + stops[b].name);
      EXPECT_NE(shown[a].pixels, shown[b].pixels);
    }
  }
}

// The pixel over the middle of each square of the board, as the camera stands: the one of a
// coarse grid whose picking ray meets the square's face nearest its centre.
std::vector<std::pair<int, int>> SquarePixels(CCheckersClient& client, ICamera& camera, int width, int height) {
  std::vector<std::pair<int, int>> pixels(CCheckersClient::kSquareCount);
  std::vector<float> nearest(CCheckersClient::kSquareCount, FLT_MAX);
  for (int y = 80 * height / 600; y < height; y += 3) {  // below the game screen's strip
    for (int x = 0; x < width; x += 3) {
      Ray ray;
      if (!camera.Pick(float(x), float(y), &ray) || ray.direction.y == 0.0f) continue;
      for (int square = 0; square < CCheckersClient::kSquareCount; ++square) {
        const BoardSpot& spot = client.GetSquare(square);
        if (spot.halfSize <= 0) continue;
        const float t = (spot.position.y - ray.origin.y) / ray.direction.y;
        const float dx = ray.origin.x + ray.direction.x * t - spot.position.x;
        const float dz = ray.origin.z + ray.direction.z * t - spot.position.z;
        if (dx * dx + dz * dz < nearest[square]) {
          nearest[square] = dx * dx + dz * dz;
          pixels[square] = {x, y};
        }
      }
    }
  }
  return pixels;
}

// A whole game at level 1 from the title, through the screens: the person's moves are clicked on
// the board with the mouse (the first side's first piece that can move, to its first target, as a
// novice plays), until the rules end the game; Game over tells the result and the records hold it.
TEST_P(Pictures, AGameAgainstTheComputerAtLevel1IsPlayedToItsEnd) {
  host->Run("SetPlayerName('Ann') SetUnlockLevel(1) SetDifficultyLevel(1, 1)");
  Press("Title.ids.computer");
  ASSERT_EQ("PlayComputer.OnEvent", Screen());
  Press("PlayComputer.ids.start");
  ASSERT_EQ("Game.OnEvent", Screen());
  ASSERT_TRUE(host->Frame());
  CCheckersClient* client = host->App()->GetClient();
  ASSERT_NE(nullptr, client);
  ICamera* camera = host->App()->GetViewCamera();
  ASSERT_NE(nullptr, camera);
  const auto pixels = SquarePixels(*client, *camera, GetParam().width, GetParam().height);
  auto press = [&](int square) { PressAt(pixels[square].first, pixels[square].second); };
  // The first target of the piece on the square, or -1.
  auto target = [&](int square) {
    MoveTargetList* targets = client->GetEngine()->GetLegalMoves(int8_t(square));
    const int to = targets && !targets->empty() ? targets->front().square : -1;
    delete targets;
    return to;
  };

  int moves = 0;
  bool screenshot = false;
  for (int frame = 0; frame < 40000 && Screen() == "Game.OnEvent" && moves < 150; ++frame) {
    ASSERT_TRUE(host->Frame());
    if (host->App()->GetClient() != client) break;  // Game over is over the board of the game ended
    const uint32_t state = client->GetInputState();
    if (state == CCheckersClient::INPUT_NEXT_CAPTURE) {
      const int to = target(client->GetSelectedSquare());
      ASSERT_GE(to, 0);
      press(to);
    } else if (state == CCheckersClient::INPUT_CHOOSING_PIECE) {
      int from = 0;
      while (from < CCheckersClient::kSquareCount && target(from) < 0) ++from;
      ASSERT_LT(from, CCheckersClient::kSquareCount) << "the person to move has no move";
      const int to = target(from);
      press(from);
      press(to);
      ++moves;
      if (moves == 12 && !screenshot) {
        Rest(790, 590, 30);
        Picture picture;
        ASSERT_TRUE(picture.Read());
        EXPECT_TRUE(picture.Save("screen_game_level1_" + Name(GetParam()) + ".png"));
        screenshot = true;
      }
    }
  }
  AwaitScreen("GameOver.OnEvent");
  Rest(488, 356, 15);
  Picture over;
  ASSERT_TRUE(over.Read());
  EXPECT_TRUE(over.Save("screen_game_over_level1_" + Name(GetParam()) + ".png"));
  const std::string heading = Text("GameOver.ids.heading");
  EXPECT_TRUE(heading == "You win!" || heading == "The computer wins" || heading == "Drawn game") << heading;
  // Recorded once, with the moves played.
  const std::string record = testsupport::ReadFile(host->Path("games.PDN"));
  EXPECT_EQ(0u, record.find("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"")) << record;
  EXPECT_EQ(record.find("[Result"), record.rfind("[Result")) << record;
  EXPECT_NE(std::string::npos, record.find(std::to_string(moves) + ". ")) << record;
  Press("GameOver.ids.menu");
  EXPECT_EQ("Title.OnEvent", Screen());
}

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

// Every level's number stands under its bars in the records' ivory, also under a level without
// losses (the number's own bar, the middle one, is flat then) and one without any game.
TEST_P(Pictures, TheRecordsNameEveryLevelUnderItsBars) {
  CScores& scores = *GetScores();
  // Wins and a loss at level 1, only a win at level 2, only a draw at level 3, nothing above.
  scores.AddResultVsComputer("Ann", 1, 1);
  scores.AddResultVsComputer("Ann", -1, 1);
  scores.AddResultVsComputer("Ann", 1, 2);
  scores.AddResultVsComputer("Ann", 0, 3);
  Click("Title.OnEvent", "Title.ids.records");
  ASSERT_EQ("Records.OnEvent", Screen());
  Rest(790, 590, 15);
  Picture picture;
  ASSERT_TRUE(picture.Read());
  EXPECT_TRUE(picture.Save("records_levels_" + Name(GetParam()) + ".png"));

  // Where the bar chart puts the label of entry i (from 0, of 30, in index order): at the left
  // edge of its bar, a third of the full bar height below the chart's middle line.
  auto* chart = dynamic_cast<GUIChart*>(Item("Records.ids.bars"));
  ASSERT_NE(nullptr, chart);
  ASSERT_NE(nullptr, chart->GetFont());
  const int32_t* r = chart->GetRect();
  const int width = r[2] - r[0], height = r[3] - r[1];
  const float cx = float(r[0] + width / 2), cy = float(r[1] + height / 2);
  const float barWidth = width * 0.5f / 30 * 0.75f, line = float(chart->GetFont()->GetHeight());
  const uint32_t ivory = 0xF6EBCF;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string label = std::to_string(level);
    int labelWidth = 0, labelHeight = 0;
    ASSERT_TRUE(chart->GetFont()->MeasureText(label.c_str(), &labelWidth, &labelHeight));
    const int i = (level - 1) * 3 + 1;  // the losses, the middle bar
    const int x = int(cx + i * barWidth * 1.3333334f - width * 0.25f);
    const int y = int(cy + height * 0.4f / 3 - line * 0.5f);
    EXPECT_GE(picture.CountNear(x, y, x + labelWidth + 1, y + int(line) + 1, ivory), 2 * GetParam().width / 800)
        << "at (" << x << ", " << y << ")";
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
