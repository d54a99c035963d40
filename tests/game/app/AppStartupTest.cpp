// The application's start-up and shutdown: every registry value read and written back, what the
// first screen finds made, the renderer's fallbacks, start-ups that fail part-way and what the
// destructor then takes down.
#include <d3d8_recording.h>
#include <dsound_loopback.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <functional>
#include <string>
#include <vector>

#include "Graphics/Profiler.h"
#include "Graphics/ScreenSize.h"
#include "Graphics/TextConsole.h"
#include "V9GUI/GUICursor.h"
#include "V9GUI/GUIManager.h"
#include "app/CheckersApp.h"
#include "app/InputState.h"
#include "app/OrbitCamera.h"
#include "config/ParticleSystem.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "sound/ISoundSystem.h"
#include "support/AppTestHost.h"
#include "support/RendererTestSupport.h"

namespace {

using testsupport::AppTestHost;

struct IntValue {
  const char* name;
  DWORD stored;   // what the registry holds at start
  DWORD written;  // what the end writes back
};

struct TextValue {
  const char* name;
  std::string stored;
  std::string written;  // as stored: the text, no terminating zero
};

// Nothing stored: the defaults are written back, all twenty values.
TEST(AppSettings, AnEmptyRegistryStartsAtTheDefaultsAndWritesEveryValue) {
  AppTestHost host;
  ASSERT_TRUE(host.Start(""));
  uint32_t width = 0, height = 0;
  host.App()->GetScreenSize(&width, &height);
  EXPECT_EQ(800u, width);
  EXPECT_EQ(600u, height);
  EXPECT_EQ(32, host.App()->GetColourDepth());
  EXPECT_TRUE(host.App()->GetEffects());
  EXPECT_EQ(3, host.App()->GetSoundVolume());
  EXPECT_EQ(3, host.App()->GetMusicVolume());
  host.End();

  const IntValue ints[] = {
      {"SCREENWIDTH", 0, 800}, {"SCREENHEIGHT", 0, 600}, {"DISPBITDEPTH", 0, 32}, {"SFX", 0, 1},
      {"SOUNDVOL", 0, 3},      {"MUSICVOL", 0, 3},       {"TUTORLEVEL", 0, 0},    {"DIFFLEVEL", 0, 1},
      {"DIFFLEVEL2", 0, 1},    {"PLAYERTYPE0", 0, 1},    {"PLAYERTYPE1", 0, 2},   {"SHOWLEGAL", 0, 1},
      {"MUSTJUMP", 0, 1},      {"SHOWHINT", 0, 0},       {"SHOWTUTORIAL", 0, 0},  {"UNLOCKLEVEL", 0, 1},
  };
  for (const IntValue& value : ints) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(value.written, host.RegistryInt(value.name).value_or(0xDEADBEEF));
  }
  const TextValue texts[] = {{"ENVSCRIPT", "", "Standard.LUA"},
                             {"PIECESCRIPT", "", "StandardPieces.LUA"},
                             {"PIECEVARSTR", "", ""},
                             {"IPADDR", "", "xxx.xxx.xxx.xxx"}};
  for (const TextValue& value : texts) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(value.written, host.RegistryString(value.name).value_or("(missing)"));
  }
}

// Every value stored, read by its owner, and the same written back at the end (the show flag of
// legal moves is on at every load).
TEST(AppSettings, StoredValuesAreReadAndWrittenBack) {
  const IntValue ints[] = {
      {"SCREENWIDTH", 1024, 1024}, {"SCREENHEIGHT", 768, 768}, {"DISPBITDEPTH", 16, 16}, {"SFX", 7, 1},
      {"SOUNDVOL", 2, 2},          {"MUSICVOL", 0, 0},         {"TUTORLEVEL", 2, 2},     {"DIFFLEVEL", 4, 4},
      {"DIFFLEVEL2", 9, 9},        {"PLAYERTYPE0", 2, 2},      {"PLAYERTYPE1", 2, 1},    {"SHOWLEGAL", 0, 1},
      {"MUSTJUMP", 0, 0},          {"SHOWHINT", 1, 1},         {"SHOWTUTORIAL", 5, 1},   {"UNLOCKLEVEL", 6, 6},
  };
  const TextValue texts[] = {{"ENVSCRIPT", "Garden.LUA", "Garden.LUA"},
                             {"PIECESCRIPT", "Glass.LUA", "Glass.LUA"},
                             {"PIECEVARSTR", "oak", "oak"},
                             {"IPADDR", "192.168.0.7", "192.168.0.7"}};
  AppTestHost host;
  for (const IntValue& value : ints) host.SetRegistryInt(value.name, value.stored);
  for (const TextValue& value : texts) host.SetRegistryString(value.name, value.stored);

  ASSERT_TRUE(host.Start(""));
  CCheckersApp* app = host.App();
  uint32_t width = 0, height = 0;
  app->GetScreenSize(&width, &height);
  EXPECT_EQ(1024u, width);
  EXPECT_EQ(768u, height);
  EXPECT_EQ(16, app->GetColourDepth());
  EXPECT_TRUE(app->GetEffects());
  EXPECT_EQ(2, app->GetSoundVolume());
  EXPECT_EQ(0, app->GetMusicVolume());
  EXPECT_EQ(9, app->GetSettings()->m_diffLevel[1]);
  EXPECT_EQ("Garden.LUA", app->GetSettings()->GetEnvScript());
  ASSERT_EQ(1u, D3D8JournalMatching("CreateDevice(").size());
  EXPECT_NE(std::string::npos, D3D8JournalMatching("CreateDevice(")[0].find("1024x768 R5G6B5"));
  host.End();

  for (const IntValue& value : ints) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(value.written, host.RegistryInt(value.name).value_or(0xDEADBEEF));
  }
  for (const TextValue& value : texts) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(value.written, host.RegistryString(value.name).value_or("(missing)"));
  }
}

// The screen size keeps the low 16 bits of what is stored.
TEST(AppSettings, ScreenSizeKeepsTheLow16Bits) {
  AppTestHost host;
  host.SetRegistryInt("SCREENWIDTH", 70000);
  ASSERT_TRUE(host.Start(""));
  uint32_t width = 0, height = 0;
  host.App()->GetScreenSize(&width, &height);
  EXPECT_EQ(4464u, width);
  EXPECT_EQ(600u, height);
  host.End();
  EXPECT_EQ(4464u, host.RegistryInt("SCREENWIDTH").value_or(0));
}

// The first screen runs last: every part it may call is there, the console included, so its
// lines are kept.
TEST(AppStartup, TheFirstScreenFindsEveryPartMade) {
  AppTestHost host;
  ASSERT_TRUE(
      host.Start("AddTextToConsole('from the title screen', 60)\n"
                 "SetProfiler(0)\n"
                 "speed = GetCameraSpeed()\n"
                 "side = GetCurrentPlayer()\n"
                 "sound = GetSoundVolume()\n"
                 "scene = GetEnvScript()\n"));
  CCheckersApp* app = host.App();
  ASSERT_NE(nullptr, app->GetConsole());
  ASSERT_EQ(1u, app->GetConsole()->GetLines().size());
  EXPECT_EQ("from the title screen", app->GetConsole()->GetLines().front().text);
  EXPECT_FLOAT_EQ(0.0f, app->GetConsole()->GetX());
  EXPECT_FLOAT_EQ(0.0f, app->GetConsole()->GetY());
  EXPECT_FLOAT_EQ(1.0f, app->GetConsole()->GetWidth());
  EXPECT_FLOAT_EQ(0.125f, app->GetConsole()->GetHeight());
  ASSERT_NE(nullptr, app->GetProfiler());
  EXPECT_FALSE(app->GetProfiler()->m_visible);
  EXPECT_EQ(4.0, host.Number("speed"));
  EXPECT_EQ(0.0, host.Number("side"));
  EXPECT_EQ(3.0, host.Number("sound"));
  EXPECT_EQ("Standard.LUA", host.String("scene"));
  EXPECT_NE(nullptr, GUIManager::GetInstance());
  EXPECT_NE(nullptr, CInputState::GetInstance());
  EXPECT_NE(nullptr, GetScores());
  EXPECT_NE(nullptr, app->GetNetwork());

  // The device first; the camera's view and the GUI's cursor come after it.
  const std::vector<std::string> journal = D3D8Journal();
  auto first = [&](const std::string& prefix) {
    for (size_t i = 0; i < journal.size(); ++i)
      if (journal[i].rfind(prefix, 0) == 0) return long(i);
    return -1L;
  };
  ASSERT_GE(first("CreateDevice("), 0);
  EXPECT_LT(first("CreateDevice("), first("SetTransform(VIEW"));
  EXPECT_LT(first("SetTransform(VIEW"), first("CreateVertexBuffer("));
}

// The sound manager starts with the window and the stored levels are applied at once.
TEST(AppStartup, StoredVolumeLevelsAreAppliedWhenTheSoundStarts) {
  AppTestHost host;
  host.SetRegistryInt("SOUNDVOL", 1);
  host.SetRegistryInt("MUSICVOL", 0);
  ASSERT_TRUE(host.Start(""));
  ISoundSystem* sound = GetSoundSystem();
  EXPECT_TRUE(sound->IsSoundEnabled());
  EXPECT_FLOAT_EQ(-1000.0f, sound->GetSoundVolume());
  EXPECT_FALSE(sound->IsMusicEnabled());
  EXPECT_FLOAT_EQ(-10000.0f, sound->GetMusicVolume());
}

// A sound device that cannot start is no error: the game starts without sound, the levels are
// only stored, and the screens' sound calls do nothing.
TEST(AppStartup, WithoutASoundDeviceTheGameStartsSilent) {
  AppTestHost host;
  host.WriteMusic("theme.ogg");
  DirectSoundFailNext("DirectSoundCreate", E_FAIL);
  ASSERT_TRUE(host.Start("PlayMusic('theme.ogg')\nPlaySound('none.wav')\n"));
  CCheckersApp* app = host.App();
  EXPECT_EQ(nullptr, app->GetMusic());
  app->SetSoundVolume(1);
  app->SetMusicVolume(0);
  EXPECT_EQ(1, app->GetSoundVolume());
  ASSERT_TRUE(host.Frame());
  host.End();
  EXPECT_EQ(0, DirectSoundLiveObjectCount());
  EXPECT_EQ(1u, host.RegistryInt("SOUNDVOL").value_or(9));
  EXPECT_EQ(0u, host.RegistryInt("MUSICVOL").value_or(9));
}

struct RendererCase {
  const char* name;
  DWORD storedDepth;
  std::vector<D3DFORMAT> displayFormats;
  std::vector<D3DFORMAT> depthFormats;
  std::string debug;       // the debugger output of the start
  int32_t depthAfter;      // the application's colour depth, also written at the end
  const char* backBuffer;  // the device's back-buffer format
};

TEST(AppStartup, RendererStartsWithItsFallbacks) {
  const std::vector<D3DFORMAT> all = D3D8FakeAdapter().displayFormats;
  const std::vector<D3DFORMAT> allDepths = D3D8FakeAdapter().depthFormats;
  const RendererCase cases[] = {
      {"32 bits", 32, all, allDepths,
       "Creating renderer at requested bit depth of 32bpp... Success!\n"
       "Graphics Renderer has been initialized at 32bpp and stencil is On\n",
       32, "A8R8G8B8"},
      {"16 bits", 16, all, allDepths,
       "Creating renderer at requested bit depth of 16bpp... Success!\n"
       "Graphics Renderer has been initialized at 16bpp and stencil is On\n",
       16, "R5G6B5"},
      // Any depth but 32 asks for 16-bit colour and is kept as it was stored.
      {"24 bits", 24, all, allDepths,
       "Creating renderer at requested bit depth of 24bpp... Success!\n"
       "Graphics Renderer has been initialized at 24bpp and stencil is On\n",
       24, "R5G6B5"},
      {"only 16-bit colour without stencil",
       32,
       {D3DFMT_R5G6B5},
       {D3DFMT_D16},
       "Creating renderer at requested bit depth of 32bpp... Failed\n"
       "Attempting to create renderer without stencil support...\n Failed\n"
       "Attempting to downgrade to 16bpp... Success!\n"
       "Graphics Renderer has been initialized at 16bpp and stencil is Off\n",
       16,
       "R5G6B5"},
  };
  for (const RendererCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost::Options options;
    options.recording.adapter.displayFormats = c.displayFormats;
    options.recording.adapter.depthFormats = c.depthFormats;
    AppTestHost host(options);
    host.SetRegistryInt("DISPBITDEPTH", c.storedDepth);
    ASSERT_TRUE(host.Start(""));
    EXPECT_EQ(c.debug, host.debug.substr(0, c.debug.size()));
    EXPECT_EQ(c.depthAfter, host.App()->GetColourDepth());
    const std::vector<std::string> created = D3D8JournalMatching("CreateDevice(");
    ASSERT_FALSE(created.empty());
    EXPECT_NE(std::string::npos, created.back().find(std::string("800x600 ") + c.backBuffer)) << created.back();
    host.End();
    EXPECT_EQ(DWORD(c.depthAfter), host.RegistryInt("DISPBITDEPTH").value_or(0));
  }
}

// A resolution the desktop cannot show still starts: the back buffer has the stored size and the
// layer scales it into the desktop-sized window.
TEST(AppStartup, AResolutionLargerThanTheDesktopStarts) {
  AppTestHost::Options options;
  options.recording.adapter.desktopMode = {640, 480, 60, D3DFMT_X8R8G8B8};
  AppTestHost host(options);
  host.SetRegistryInt("SCREENWIDTH", 1600);
  host.SetRegistryInt("SCREENHEIGHT", 1200);
  ASSERT_TRUE(host.Start("AddTextToConsole('up')\n"));
  const std::vector<std::string> created = D3D8JournalMatching("CreateDevice(");
  ASSERT_EQ(1u, created.size());
  EXPECT_NE(std::string::npos, created[0].find("1600x1200 A8R8G8B8")) << created[0];
  EXPECT_NE(std::string::npos, created[0].find("windowed 0")) << created[0];
  D3D8ClearJournal();
  ASSERT_TRUE(host.Frame());
  EXPECT_EQ(1u, D3D8JournalMatching("Present(").size());
  EXPECT_TRUE(host.boxes.empty());
}

// The sizes of the devices asked for, in order ("1280x1024", "800x600", ...).
std::vector<std::string> CreatedSizes() {
  std::vector<std::string> sizes;
  for (const std::string& line : D3D8JournalMatching("CreateDevice(")) {
    const size_t open = line.find('{');
    sizes.push_back(line.substr(open + 1, line.find(' ', open) - open - 1));
  }
  return sizes;
}

// The device refuses every creation at that size ("1280x1024"), in hardware and in software.
void RefuseSize(const std::string& size) {
  for (const char* processing : {"HARDWARE", "SOFTWARE"})
    D3D8InjectFault(std::string("CreateDevice(0, HAL, ") + processing + "_VERTEXPROCESSING, {" + size + " ", E_FAIL,
                    -1);
}

const char kFallbackLine[] = "gives no renderer: attempting the default of 800x600...\n";

struct StoredSizeCase {
  const char* name;
  DWORD width, height;  // as stored
  const char* refused;  // a size the device refuses, or null
  int storedAttempts;   // devices asked for at the stored size before the default
  uint32_t openedWidth, openedHeight;
};

// A stored size that gives no renderer (beyond the device, or refused by it) falls back to
// 800 x 600 after its own three attempts, quietly, at the depth asked for; one with a side below
// the smallest offered mode, 640 x 480 (0 in its low 16 bits too), is not tried. The size opened
// is the one stored, so the next start opens at once.
TEST(AppStartup, AStoredSizeThatGivesNoRendererStartsAtTheDefaultAndStoresIt) {
  const StoredSizeCase cases[] = {
      {"width 0", 0, 768, nullptr, 0, 800, 600},
      {"height 0", 1024, 0, nullptr, 0, 800, 600},
      // The device opens these, but a screen that small has no room for the controls.
      {"width 1", 1, 600, nullptr, 0, 800, 600},
      {"height 1", 800, 1, nullptr, 0, 800, 600},
      {"639 x 480", 639, 480, nullptr, 0, 800, 600},
      {"640 x 479", 640, 479, nullptr, 0, 800, 600},
      {"width 65536 + 1", 65536 + 1, 600, nullptr, 0, 800, 600},
      {"640 x 480, the smallest offered", 640, 480, nullptr, 0, 640, 480},
      {"width 65536, 0 in its low bits", 65536, 768, nullptr, 0, 800, 600},
      {"both 65536", 65536, 65536, nullptr, 0, 800, 600},
      {"width 65535, beyond the device", 65535, 768, nullptr, 6, 800, 600},
      {"1280 x 1024 refused by the device", 1280, 1024, "1280x1024", 6, 800, 600},
      // The low bits give a size the device opens: no fallback.
      {"width 65536 + 1024", 65536 + 1024, 768, nullptr, 0, 1024, 768},
      {"height 65536 + 600", 1024, 65536 + 600, nullptr, 0, 1024, 600},
  };
  for (const StoredSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost host;
    host.SetRegistryInt("SCREENWIDTH", c.width);
    host.SetRegistryInt("SCREENHEIGHT", c.height);
    if (c.refused) RefuseSize(c.refused);
    ASSERT_TRUE(host.Start(""));
    uint32_t width = 0, height = 0;
    host.App()->GetScreenSize(&width, &height);
    EXPECT_EQ(c.openedWidth, width);
    EXPECT_EQ(c.openedHeight, height);
    EXPECT_EQ(32, host.App()->GetColourDepth()) << "not the 16 bits of the stored size's last attempt";
    EXPECT_TRUE(host.boxes.empty());

    const std::string opened = std::to_string(c.openedWidth) + "x" + std::to_string(c.openedHeight);
    const std::vector<std::string> sizes = CreatedSizes();
    ASSERT_EQ(size_t(c.storedAttempts) + 1, sizes.size());
    for (int i = 0; i < c.storedAttempts; ++i) EXPECT_NE(opened, sizes[size_t(i)]) << i;
    EXPECT_EQ(opened, sizes.back());
    const bool fellBack = c.openedWidth == 800 && c.openedHeight == 600;
    EXPECT_EQ(fellBack, host.debug.find(kFallbackLine) != std::string::npos) << host.debug;
    if (fellBack) {
      const std::string stored = std::to_string(c.width & 0xFFFF) + "x" + std::to_string(c.height & 0xFFFF);
      EXPECT_NE(std::string::npos, host.debug.find("Screen size " + stored + " " + kFallbackLine +
                                                   "Creating renderer at requested bit depth of 32bpp... Success!\n"))
          << host.debug;
    }
    host.End();
    EXPECT_EQ(c.openedWidth, host.RegistryInt("SCREENWIDTH").value_or(0));
    EXPECT_EQ(c.openedHeight, host.RegistryInt("SCREENHEIGHT").value_or(0));
    EXPECT_EQ(32u, host.RegistryInt("DISPBITDEPTH").value_or(0));

    D3D8ClearJournal();
    host.debug.clear();
    ASSERT_TRUE(host.Start(""));
    EXPECT_EQ(std::vector<std::string>{opened}, CreatedSizes());
    EXPECT_EQ(std::string::npos, host.debug.find(kFallbackLine));
  }
}

// When the default fails as well the start ends as it does without a stored size: the boxes of
// the default's attempts (none of the stored size's), no device, and the stored size and depth
// stay (not the 16 bits of the last attempt).
TEST(AppStartup, WhenTheDefaultSizeFailsTooTheStartEndsWithItsBoxesAndKeepsTheStoredSize) {
  const StoredSizeCase cases[] = {
      {"1280 x 1024", 1280, 1024, nullptr, 6, 0, 0},
      {"width 65536", 65536, 768, nullptr, 0, 0, 0},
      {"width 1", 1, 600, nullptr, 0, 0, 0},
  };
  std::vector<std::string> attemptBoxes;
  for (int i = 0; i < 3; ++i) {
    attemptBoxes.push_back("Graphics Error!: Could not initialize Graphics system");
    attemptBoxes.push_back("Graphics Error!: Could not initialize graphics device");
  }
  for (const StoredSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost host;
    host.SetRegistryInt("SCREENWIDTH", c.width);
    host.SetRegistryInt("SCREENHEIGHT", c.height);
    host.SetRegistryInt("DISPBITDEPTH", 32);
    D3D8InjectFault("CreateDevice(", E_FAIL, -1);
    EXPECT_FALSE(host.Start(""));
    EXPECT_EQ(attemptBoxes, host.boxes);
    EXPECT_EQ(size_t(c.storedAttempts) + 6, CreatedSizes().size());
    EXPECT_NE(std::string::npos, host.debug.find(kFallbackLine));
    EXPECT_NE(std::string::npos, host.debug.find("Attempting to downgrade to 16bpp... Failed\n"));
    host.End();
    EXPECT_EQ(0, D3D8LiveObjectCount());
    EXPECT_EQ(c.width, host.RegistryInt("SCREENWIDTH").value_or(0));
    EXPECT_EQ(c.height, host.RegistryInt("SCREENHEIGHT").value_or(0));
    EXPECT_EQ(32u, host.RegistryInt("DISPBITDEPTH").value_or(0));
  }
}

// Where start-up stops, and what the destructor then finds: only the parts made are taken down,
// the settings are still written, and nothing of the application is left behind.
struct FailureCase {
  const char* name;
  std::function<void(AppTestHost::Options&)> setUp;  // before the start
  bool deviceMade;
};

TEST(AppStartup, AStartThatFailsPartWayStopsThereAndEndsCleanly) {
  const FailureCase cases[] = {
      // The class is taken: no window.
      {"window",
       [](AppTestHost::Options&) {
         WNDCLASSA taken = {};
         taken.lpfnWndProc = DefWindowProcA;
         taken.lpszClassName = CCheckersApp::kWindowClass;
         RegisterClassA(&taken);
       },
       false},
      {"renderer", [](AppTestHost::Options& o) { o.recording.failDirect3DCreate = true; }, false},
      // COM already started in the other model on this thread.
      {"COM", [](AppTestHost::Options&) { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost::Options options;
    c.setUp(options);
    {
      AppTestHost host(options);
      EXPECT_FALSE(host.Start("AddTextToConsole('never')\n"));
      CCheckersApp* app = host.App();
      EXPECT_EQ(nullptr, app->GetLuaState());
      EXPECT_EQ(nullptr, app->GetConsole());
      EXPECT_EQ(nullptr, app->GetCamera());
      EXPECT_EQ(nullptr, app->GetEngine());
      EXPECT_EQ(nullptr, GUIManager::GetInstance());
      EXPECT_EQ(c.deviceMade, !D3D8JournalMatching("CreateDevice(").empty());
      EXPECT_NE(nullptr, app->GetSettings());
      host.End();

      EXPECT_EQ(nullptr, CBaseGame::GetInstance());
      EXPECT_EQ(nullptr, GetScores());
      EXPECT_EQ(nullptr, CInputState::GetInstance());
      EXPECT_EQ(0, D3D8LiveObjectCount());
      // Only a size and depth a renderer opened are stored; the other values are written whatever
      // happened.
      EXPECT_EQ(c.deviceMade, host.RegistryInt("SCREENWIDTH").has_value());
      EXPECT_EQ(c.deviceMade, host.RegistryInt("DISPBITDEPTH").has_value());
      EXPECT_EQ(1u, host.RegistryInt("MUSTJUMP").value_or(0));
    }
    if (std::string(c.name) == "COM") CoUninitialize();
    // The class is free again once the application (or the test) let it go.
    UnregisterClassA(CCheckersApp::kWindowClass, nullptr);
    WNDCLASSA again = {};
    again.lpfnWndProc = DefWindowProcA;
    again.lpszClassName = CCheckersApp::kWindowClass;
    EXPECT_NE(0, RegisterClassA(&again));
    EXPECT_TRUE(UnregisterClassA(CCheckersApp::kWindowClass, nullptr));
  }
}

TEST(AppStartup, ARendererThatNeverStartsTellsTheUserAndLeavesNoDevice) {
  AppTestHost::Options options;
  options.recording.failDirect3DCreate = true;
  AppTestHost host(options);
  EXPECT_FALSE(host.Start(""));
  ASSERT_FALSE(host.boxes.empty());
  for (const std::string& box : host.boxes) EXPECT_EQ(0u, box.rfind("Graphics Error!: ", 0)) << box;
  EXPECT_NE(std::string::npos, host.debug.find("Attempting to downgrade to 16bpp... Failed\n"));
}

// The end takes down the GUI and the music while the Lua state, the renderer and the sound
// manager still stand (no texture, buffer or sound is left alive), and uninstalls the sources of
// the screen size and of the effects switch.
TEST(AppShutdown, EverythingTheApplicationMadeIsGivenBack) {
  AppTestHost host;
  host.WriteMusic("theme.ogg");
  host.SetRegistryInt("SFX", 0);
  host.SetRegistryInt("SCREENWIDTH", 1024);
  host.SetRegistryInt("SCREENHEIGHT", 768);
  host.WriteScript("Sparks.lua", "MaxParticles = 100\nEmissionRate = 8\n");
  ASSERT_TRUE(host.Start("PlayMusic('theme.ogg')\n"));
  ASSERT_NE(nullptr, host.App()->GetMusic());
  ASSERT_NE(nullptr, GUICursor::GetExisting());
  ASSERT_TRUE(host.Frame());

  uint32_t width = 0, height = 0;
  QueryScreenSize(&width, &height);
  EXPECT_EQ(1024u, width);
  EXPECT_EQ(768u, height);
  CParticleSystem thinned;
  ASSERT_TRUE(StartParticleSystem("Sparks.lua", &thinned));
  EXPECT_EQ(25, thinned.m_maxParticles);  // effects off: a quarter
  thinned.Release();
  ReleaseAllParticles();

  host.End();
  EXPECT_EQ(nullptr, GUIManager::GetInstance());
  EXPECT_EQ(nullptr, GUICursor::GetExisting());
  EXPECT_EQ(0, D3D8LiveObjectCount());
  EXPECT_EQ(0, DirectSoundLiveObjectCount());
  QueryScreenSize(&width, &height);
  EXPECT_EQ(640u, width);
  EXPECT_EQ(480u, height);

  StartedRenderer renderer;
  testsupport::WriteFile(renderer.Path("Scripts/Sparks.lua"), "MaxParticles = 100\nEmissionRate = 8\n");
  CParticleSystem full;
  ASSERT_TRUE(StartParticleSystem("Sparks.lua", &full));
  EXPECT_EQ(100, full.m_maxParticles);
  full.Release();
  ReleaseAllParticles();
}

}  // namespace
