/*
 * Tests how the renderer starts up, falls back, fails and changes display mode, without a real
 * graphics card. A test first describes an adapter in a D3D8RecordingConfig, then builds a fixture
 * from it and calls Init or ChangeDisplaySettings. The recording Direct3D 8 device answers from
 * that description and writes its calls to a journal. The expectations compare this journal, the
 * renderer's log file and the message boxes with exact text, so the order of calls counts as much
 * as their arguments. The config has to be filled in before the fixture is built from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Graphics/D3DLightDirectional.h"
#include "support/RendererTestSupport.h"

namespace {

// The same line opens and closes the adapter text in the log, which is why it is kept apart.
const std::string kBanner = "Adapter Info " + std::string(39, '*') + "\n";
// Must stay below kBanner, since objects at namespace scope are initialised from top to bottom
// within a file. The ids are those of the fake adapter when a test sets none, printed as
// lower-case hex without leading zeros.
const std::string kAdapterText = kBanner +
                                 "Driver:recording.drv\nDesc:Recording Adapter\nVendorID:0x10de\nDeviceID:0x1\n" +
                                 kBanner;

// The states every creation and display change ends with, in order.
const std::vector<std::string> kDefaultStates = {
    "SetRenderState(LIGHTING, 1)",
    "SetRenderState(NORMALIZENORMALS, 1)",
    "SetRenderState(AMBIENT, 0xFF404040)",
    "SetRenderState(ALPHATESTENABLE, 1)",
    "SetRenderState(ALPHAFUNC, GREATER)",
    "SetRenderState(ALPHAREF, 8)",
    "SetRenderState(SPECULARMATERIALSOURCE, MATERIAL)",
    "SetRenderState(ZFUNC, LESSEQUAL)",
    "SetRenderState(ZENABLE, TRUE)",
    "SetRenderState(DITHERENABLE, 1)",
    "SetRenderState(CLIPPING, 1)",
};

// Refused attempts are in the journal too, so the number of lines is the number of attempts and
// not of devices made.
std::vector<std::string> CreateDeviceLines() { return D3D8JournalMatching("CreateDevice("); }

// A plain substring search. The callers end many parts with a space so that a shorter value cannot
// match the start of a longer one.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One adapter and the outcome expected from it. The first group of fields sets up the recording
// device, and the fields from succeeds on are compared with what happened.
struct LogCase {
  const char* name;
  // Sample counts the adapter accepts. An empty list leads to the "Antialiasing unsupported" line.
  std::vector<D3DMULTISAMPLE_TYPE> samples;
  // Answers to successive CreateDevice calls. Once the list is used up creation succeeds, so one
  // entry means that the first attempt fails and the second works.
  std::vector<HRESULT> createResults;
  std::vector<D3DFORMAT> depthFormats;
  bool succeeds;
  std::string log;  // after the adapter text
  std::vector<std::string> creations;  // parts of each CreateDevice line, in order
};

// Walks down the ladder of attempts: hardware with the highest accepted sample count, hardware
// without samples, then software without samples. With no sample type accepted the first rung
// drops out, so two refusals are enough to fail instead of three.
TEST(RendererInitTest, DeviceLogTellsEveryFallbackByteForByte) {
  const std::vector<D3DFORMAT> kDefaultDepths = D3D8FakeAdapter().depthFormats;
  // The hex codes in the expected logs are the scripted results in the same order:
  // D3DERR_NOTAVAILABLE is 0x8876086a, D3DERR_INVALIDCALL 0x8876086c and D3DERR_OUTOFVIDEOMEMORY
  // 0x8876017c. A step logged out of order therefore shows up as a wrong code.
  const LogCase cases[] = {
      {"four samples at once",
       {D3DMULTISAMPLE_2_SAMPLES, D3DMULTISAMPLE_4_SAMPLES},
       {},
       kDefaultDepths,
       true,
       "Attempting create with Antialiasing (4 samples)\nCreated with stencil.\nSuccess!\n",
       {"HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 4 "}},
      {"two samples refused, then without antialiasing",
       {D3DMULTISAMPLE_2_SAMPLES},
       {D3DERR_NOTAVAILABLE},
       kDefaultDepths,
       true,
       "Attempting create with Antialiasing (2 samples)\nFailed(0x8876086a), removing Antialiasing\n"
       "Created with stencil.\nSuccess!\n",
       {"HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 2 ",
        "HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 "}},
      {"hardware refused, software accepted",
       {},
       {D3DERR_OUTOFVIDEOMEMORY},
       kDefaultDepths,
       true,
       "Antialiasing unsupported\nFailed(0x8876017c) Trying Software\nCreated with stencil.\nSuccess!\n",
       {"HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 ",
        "SOFTWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 "}},
      {"every attempt refused",
       {D3DMULTISAMPLE_4_SAMPLES},
       {D3DERR_NOTAVAILABLE, D3DERR_INVALIDCALL, D3DERR_OUTOFVIDEOMEMORY},
       kDefaultDepths,
       false,
       "Attempting create with Antialiasing (4 samples)\nFailed(0x8876086a), removing Antialiasing\n"
       "Failed(0x8876086c) Trying Software\nFailed(0x8876017c) Giving up!\n",
       {"HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 4 ",
        "HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 ",
        "SOFTWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 "}},
      {"only a depth format without stencil",
       {},
       {},
       {D3DFMT_D32},
       true,
       "Antialiasing unsupported\nCreated without stencil.\nSuccess!\n",
       {"HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 0 DISCARD windowed 1 autodepth 1 D32 "}},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8RecordingConfig config;
    config.adapter.sampleTypes = c.samples;
    config.adapter.createDeviceResults = c.createResults;
    config.adapter.depthFormats = c.depthFormats;
    // Built inside the loop, so each case has its own renderer and recording, which are gone
    // before the next case begins.
    RendererFixture fixture(config);
    EXPECT_EQ(fixture.Init(WindowedSettings()), c.succeeds);
    // Compares the whole file, so an extra, missing or repeated line fails the case as well as a
    // wrong one.
    EXPECT_EQ(fixture.Log(), kAdapterText + c.log);

    const std::vector<std::string> creations = CreateDeviceLines();
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(creations.size(), c.creations.size());
    for (size_t i = 0; i < creations.size(); ++i) EXPECT_TRUE(Contains(creations[i], c.creations[i])) << creations[i];

    if (c.succeeds) {
      EXPECT_TRUE(fixture.boxes.empty());
    } else {
      // One failure gives two messages, the general one before the one about the device.
      EXPECT_EQ(fixture.boxes, (std::vector<std::string>{"Graphics Error!: Could not initialize Graphics system",
                                                          "Graphics Error!: Could not initialize graphics device"}));
      EXPECT_FALSE(fixture.Instance()->IsInitialised());
    }
  }
}

// The driver name and description hold printf conversions. If either were used as a format string,
// "%s" or "%d" would be replaced or read arguments that are not there; the log has to show them
// unchanged.
TEST(RendererInitTest, LogShowsTheAdapterTextLiterally) {
  D3D8RecordingConfig config;
  config.adapter.driver = "100%s.drv";
  config.adapter.description = "Card %d %x";
  config.adapter.vendorId = 0xABC;
  config.adapter.deviceId = 0x12;
  RendererFixture fixture(config);
  ASSERT_TRUE(fixture.Init());
  // The ids pass through number formatting while the names do not: 0xABC comes out as 0xabc and
  // 0x12 keeps its two digits.
  EXPECT_EQ(fixture.Log(), kBanner + "Driver:100%s.drv\nDesc:Card %d %x\nVendorID:0xabc\nDeviceID:0x12\n" + kBanner +
                               "Antialiasing unsupported\nCreated with stencil.\nSuccess!\n");
}

// The settings and the two format lists are the input; backBuffer, depth and stencil are the
// choice expected from them.
struct FormatCase {
  const char* name;
  DisplaySettings settings;
  // Empty in the windowed rows, which still succeed: there the back buffer takes the desktop's
  // format and does not depend on this list.
  std::vector<D3DFORMAT> displayFormats;
  std::vector<D3DFORMAT> depthFormats;
  const char* backBuffer;
  const char* depth;
  bool stencil;
};

// The renderer's own preference decides, not the order of the adapter's list. Given D24X8, D24S8
// and D32 at 32 bits it takes D24S8, because formats with stencil bits come first. In these
// settings colour depth 1 means 16-bit and 2 means 32-bit, and a 16-bit request gets a 16-bit
// depth buffer even when D24S8 is on offer.
TEST(RendererInitTest, FormatsFollowTheColourDepthAndWhatTheAdapterAccepts) {
  const std::vector<D3DFORMAT> all = D3D8FakeAdapter().displayFormats;
  const FormatCase cases[] = {
      {"16-bit full screen", FullScreenSettings(800, 600, 1), all, {D3DFMT_D16, D3DFMT_D24S8}, "R5G6B5", "D16", false},
      {"16-bit full screen with D15S1", FullScreenSettings(800, 600, 1), all, {D3DFMT_D16, D3DFMT_D15S1}, "R5G6B5",
       "D15S1", true},
      {"16-bit full screen, second format", FullScreenSettings(800, 600, 1), {D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8},
       {D3DFMT_D16_LOCKABLE}, "X1R5G5B5", "D16_LOCKABLE", false},
      {"32-bit full screen", FullScreenSettings(1024, 768, 2), all, {D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32},
       "A8R8G8B8", "D24S8", true},
      {"32-bit full screen, second formats", FullScreenSettings(1024, 768, 2), {D3DFMT_X8R8G8B8},
       {D3DFMT_D24X8, D3DFMT_D24X4S4}, "X8R8G8B8", "D24X4S4", true},
      {"32-bit full screen, D32 only", FullScreenSettings(1024, 768, 2), all, {D3DFMT_D32}, "A8R8G8B8", "D32", false},
      {"32-bit full screen, D24X8 last", FullScreenSettings(1024, 768, 2), all, {D3DFMT_D24X8, D3DFMT_D16},
       "A8R8G8B8", "D24X8", false},
      {"windowed keeps the desktop format but picks a 16-bit depth", WindowedSettings(640, 480, 1), {},
       {D3DFMT_D16, D3DFMT_D24S8}, "X8R8G8B8", "D16", false},
      {"windowed 32-bit", WindowedSettings(640, 480, 2), {}, {D3DFMT_D16, D3DFMT_D24S8}, "X8R8G8B8", "D24S8", true},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8RecordingConfig config;
    config.adapter.displayFormats = c.displayFormats;
    config.adapter.depthFormats = c.depthFormats;
    RendererFixture fixture(config);
    // The copy carries the opposite of the expected stencil value, so a renderer that merely
    // handed the request back would fail the check on got.stencil below.
    DisplaySettings asked = c.settings;
    asked.stencil = !c.stencil;  // an answer, never a request
    ASSERT_TRUE(fixture.Init(asked));
    const std::vector<std::string> creations = CreateDeviceLines();
    // The first attempt has to succeed; a fallback would leave a second line here.
    ASSERT_EQ(creations.size(), 1u);
    const std::string size = std::to_string(c.settings.width) + "x" + std::to_string(c.settings.height);
    EXPECT_TRUE(Contains(creations[0], "{" + size + " " + c.backBuffer + " count 2 ")) << creations[0];
    // The space after the format matters: without it an expected D16 would also be found in
    // D16_LOCKABLE.
    EXPECT_TRUE(Contains(creations[0], std::string("autodepth 1 ") + c.depth + " ")) << creations[0];
    EXPECT_TRUE(Contains(creations[0], c.settings.windowed ? "windowed 1" : "windowed 0")) << creations[0];
    // Refresh rate and presentation interval are checked for full screen alone; the windowed rows
    // leave them open.
    if (!c.settings.windowed) {
      EXPECT_TRUE(Contains(creations[0], "rate 0 interval IMMEDIATE")) << creations[0];
    }
    // The settings read back repeat the request except for stencil, which reports the depth format
    // that was found.
    DisplaySettings got;
    ASSERT_TRUE(fixture.renderer->GetDisplaySettings(&got));
    EXPECT_EQ(got.stencil, c.stencil);
    EXPECT_EQ(got.width, c.settings.width);
    EXPECT_EQ(got.height, c.settings.height);
    EXPECT_EQ(got.windowed, c.settings.windowed);
    EXPECT_EQ(got.colourDepth, c.settings.colourDepth);
  }
}

// Settings for which no format can be found do not stop Init early: it still calls CreateDevice
// and goes through the fallbacks. No creation results are scripted here, so the refusals come from
// the settings themselves.
TEST(RendererInitTest, UnusableSettingsRunEveryAttemptAndFail) {
  struct Case {
    const char* name;
    DisplaySettings settings;
    std::vector<D3DFORMAT> displayFormats;
  };
  const Case cases[] = {
      {"full screen colour depth 3", FullScreenSettings(800, 600, 3), D3D8FakeAdapter().displayFormats},
      {"windowed colour depth 0 has no depth format", WindowedSettings(800, 600, 0), D3D8FakeAdapter().displayFormats},
      {"no display format ever accepted", FullScreenSettings(800, 600, 2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8RecordingConfig config;
    config.adapter.displayFormats = c.displayFormats;
    RendererFixture fixture(config);
    EXPECT_FALSE(fixture.Init(c.settings));
    EXPECT_EQ(CreateDeviceLines().size(), 2u);  // hardware, then software
    // The error code is left out of the match, so the test does not depend on which code the
    // device answers with.
    EXPECT_TRUE(Contains(fixture.Log(), "Antialiasing unsupported\nFailed(0x"));
    EXPECT_TRUE(Contains(fixture.Log(), ") Giving up!\n"));
    EXPECT_EQ(fixture.boxes.size(), 2u);
  }
}

// The adapter refuses the first choice in each group, which brings the order of the questions into
// the journal. A8R8G8B8 fails before X8R8G8B8 passes, three depth formats fail before D24X8, and 4
// samples fail before 2. The last line shows the three answers together in CreateDevice.
TEST(RendererInitTest, CreationAsksTheAdapterInOrder) {
  D3D8RecordingConfig config;
  config.adapter.sampleTypes = {D3DMULTISAMPLE_2_SAMPLES};
  config.adapter.displayFormats = {D3DFMT_X8R8G8B8};
  config.adapter.depthFormats = {D3DFMT_D24X8};
  RendererFixture fixture(config);
  ASSERT_TRUE(fixture.Init(FullScreenSettings()));
  std::vector<std::string> journal = D3D8Journal();
  // Needed before the resize, which would fill a shorter journal up with empty strings. Cutting at
  // 12 drops the render states that follow the creation.
  ASSERT_GE(journal.size(), 12u);
  journal.resize(12);
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "GetAdapterIdentifier(0, 0)",
                "GetAdapterDisplayMode(0)",
                "CheckDeviceType(0, HAL, A8R8G8B8, A8R8G8B8, 0) -> 0x8876086A",
                "CheckDeviceType(0, HAL, X8R8G8B8, X8R8G8B8, 0)",
                "CheckDeviceFormat(0, HAL, X8R8G8B8, DEPTHSTENCIL, SURFACE, D24S8) -> 0x8876086A",
                "CheckDeviceFormat(0, HAL, X8R8G8B8, DEPTHSTENCIL, SURFACE, D24X4S4) -> 0x8876086A",
                "CheckDeviceFormat(0, HAL, X8R8G8B8, DEPTHSTENCIL, SURFACE, D32) -> 0x8876086A",
                "CheckDeviceFormat(0, HAL, X8R8G8B8, DEPTHSTENCIL, SURFACE, D24X8)",
                "CheckDepthStencilMatch(0, HAL, X8R8G8B8, X8R8G8B8, D24X8)",
                "CheckDeviceMultiSampleType(0, HAL, X8R8G8B8, 0, 4) -> 0x8876086A",
                "CheckDeviceMultiSampleType(0, HAL, X8R8G8B8, 0, 2)",
                "CreateDevice(0, HAL, HARDWARE_VERTEXPROCESSING, {800x600 X8R8G8B8 count 2 samples 2 DISCARD "
                "windowed 0 autodepth 1 D24X8 rate 0 interval IMMEDIATE})",
            }));
}

TEST(RendererInitTest, CreationEndsWithAntialiasingThenTheDefaultStatesThenCulling) {
  D3D8RecordingConfig config;
  config.adapter.sampleTypes = {D3DMULTISAMPLE_4_SAMPLES};
  RendererFixture fixture(config);
  ASSERT_TRUE(fixture.Init());
  // The antialiasing state comes ahead of the defaults because this adapter accepts 4 samples.
  std::vector<std::string> expected = {"SetRenderState(MULTISAMPLEANTIALIAS, 1)"};
  expected.insert(expected.end(), kDefaultStates.begin(), kDefaultStates.end());
  expected.push_back("SetRenderState(CULLMODE, CCW)");
  std::vector<std::string> after = JournalFrom("CreateDevice(");
  ASSERT_FALSE(after.empty());
  // JournalFrom includes the line it searched for, so the CreateDevice line itself is removed
  // before comparing.
  after.erase(after.begin());
  EXPECT_EQ(after, expected);
  EXPECT_TRUE(fixture.renderer->GetAntialias());
  EXPECT_EQ(fixture.renderer->GetCullMode(), CULL_COUNTERCLOCKWISE);
  EXPECT_NE(fixture.renderer->GetDefaultMaterial(), nullptr);
  // A new renderer has its default material selected, so there is a current material before a
  // caller sets one.
  EXPECT_EQ(fixture.renderer->GetMaterial(), fixture.renderer->GetDefaultMaterial());
}

// Asking for antialiasing on a device made without samples counts as success but has no effect:
// the call returns true, no state is sent and GetAntialias still says false.
TEST(RendererInitTest, WithoutMultisamplingAntialiasingStaysOff) {
  StartedRenderer fixture;
  EXPECT_FALSE(fixture.renderer->GetAntialias());
  EXPECT_TRUE(fixture.renderer->SetAntialias(true));
  EXPECT_TRUE(D3D8Journal().empty());
  EXPECT_FALSE(fixture.renderer->GetAntialias());
}

// Vendor and device must match as a pair. Device 0x5157 has the quirk under vendor 0x1002 but not
// under 0x10DE, and 0x5148 does not have it under 0x1002 either.
TEST(RendererInitTest, TextureAlphaQuirkFollowsTheAdapterList) {
  struct Case {
    DWORD vendor;
    DWORD device;
    bool quirk;
  };
  const Case cases[] = {{0x1002, 0x5157, true},  {0x1002, 0x4C5A, true}, {0x1002, 0x5144, true},
                        {0x1002, 0x5148, false}, {0x10DE, 0x5157, false}};
  for (const Case& c : cases) {
    D3D8RecordingConfig config;
    config.adapter.vendorId = c.vendor;
    config.adapter.deviceId = c.device;
    RendererFixture fixture(config);
    ASSERT_TRUE(fixture.Init());
    EXPECT_EQ(fixture.Instance()->GetTextureAlphaQuirk(), c.quirk) << std::hex << c.vendor << " " << c.device;
  }
}

// Without a Direct3D object there is no adapter to describe, so Init ends before the log is
// created. One box appears here, not the two of a failed device creation.
TEST(RendererInitTest, MissingDirect3DShowsABoxAndWritesNoLog) {
  D3D8RecordingConfig config;
  config.failDirect3DCreate = true;
  RendererFixture fixture(config);
  EXPECT_FALSE(fixture.Init());
  EXPECT_EQ(fixture.boxes, std::vector<std::string>{"Graphics Error!: Could not initialize Direct3D"});
  EXPECT_FALSE(FileExists(fixture.Path("D3DDevice.LOG").c_str()));
  EXPECT_FALSE(fixture.Instance()->IsInitialised());
}

// A caller with other settings to try turns the boxes off: the failure is then only logged, and
// the boxes come back once it turns them on again.
TEST(RendererInitTest, WithoutFailureBoxesAFailedInitShowsNothing) {
  struct Case {
    const char* name;
    bool noDirect3D;
    std::vector<std::string> boxes;  // shown with the boxes on
  };
  const Case cases[] = {
      {"no Direct3D", true, {"Graphics Error!: Could not initialize Direct3D"}},
      {"no device",
       false,
       {"Graphics Error!: Could not initialize Graphics system",
        "Graphics Error!: Could not initialize graphics device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    D3D8RecordingConfig config;
    config.failDirect3DCreate = c.noDirect3D;
    // An empty list makes the full-screen device fail however often Init is called. Scripted
    // creation results would not do, as they are used up and the second Init below has to fail
    // too.
    config.adapter.displayFormats = {};
    RendererFixture fixture(config);
    EXPECT_TRUE(fixture.renderer->SetFailureBoxes(false));
    EXPECT_FALSE(fixture.Init(FullScreenSettings()));
    EXPECT_TRUE(fixture.boxes.empty());
    // Without Direct3D no log is written, so there is nothing to look for.
    if (!c.noDirect3D) {
      EXPECT_TRUE(Contains(fixture.Log(), ") Giving up!\n"));
    }

    EXPECT_TRUE(fixture.renderer->SetFailureBoxes(true));
    // A failed Init leaves the renderer free to be initialised again, which is why the same
    // fixture can be used twice.
    EXPECT_FALSE(fixture.Init(FullScreenSettings()));
    // The first attempt added no boxes, so the list holds just the messages of the second.
    EXPECT_EQ(c.boxes, fixture.boxes);
  }
}

// A renderer that is already running refuses before it asks the adapter anything, as the empty
// journal shows. The live object count and the width of 800 show that the first device and its
// settings stay as they were.
TEST(RendererInitTest, SecondInitIsRefusedAndChangesNothing) {
  StartedRenderer fixture;
  const int live = D3D8LiveObjectCount();
  EXPECT_FALSE(fixture.Init(FullScreenSettings(1024, 768, 1)));
  EXPECT_TRUE(D3D8Journal().empty());
  EXPECT_EQ(D3D8LiveObjectCount(), live);
  DisplaySettings got;
  fixture.renderer->GetDisplaySettings(&got);
  EXPECT_EQ(got.width, 800u);
}

TEST(RendererInitTest, InitAgainAfterAFailureStartsClean) {
  D3D8RecordingConfig config;
  // Two refusals use up one Init, hardware and then software, as no samples are accepted. The
  // third CreateDevice call, made by the next Init, then succeeds.
  config.adapter.createDeviceResults = {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE};
  RendererFixture fixture(config);
  EXPECT_FALSE(fixture.Init(FullScreenSettings(1024, 768, 2)));
  EXPECT_EQ(D3D8LiveObjectCount(), 0);  // the Direct3D object is not left behind
  DisplaySettings unused;
  // With no device there are no settings in force, so the query reports failure.
  EXPECT_FALSE(fixture.renderer->GetDisplaySettings(&unused));

  // The application's next attempt succeeds and owns exactly one object and one device.
  ASSERT_TRUE(fixture.Init(WindowedSettings(800, 600, 2)));
  EXPECT_EQ(D3D8LiveObjectCount(), 2);
  // The log holds the text of one attempt, so the second Init starts the file afresh and does not
  // append to the failed one.
  EXPECT_EQ(fixture.Log(), kAdapterText + "Antialiasing unsupported\nCreated with stencil.\nSuccess!\n");
  DestroyRenderer();
  EXPECT_EQ(D3D8LiveObjectCount(), 0);
}

TEST(RendererAccessTest, DestroyBeforeAnyGetRendererIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no renderer was ever made
  // The child process turns the answer into its exit code: 0 when DestroyRenderer returned false,
  // 1 when it returned true. Expecting 0 therefore expects the refusal.
  EXPECT_EXIT(std::exit(DestroyRenderer() ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

TEST(RendererAccessTest, DestroyThenGetBuildsAFreshRenderer) {
  D3D8ScopedRecording recording;
  // Takes the place of the fixture, so that the log is written to a temporary folder. The order
  // matters: cwd is destroyed first and leaves the folder before dir goes.
  testsupport::TempDir dir;
  testsupport::ScopedWorkingDir cwd(dir.path());
  IGraphicsRenderer* renderer = GetRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(GetRenderer(), renderer);
  EXPECT_EQ(D3DRenderer::GetInstance(), renderer);
  DisplaySettings settings = WindowedSettings();
  WindowInfo window = {nullptr, nullptr};
  ASSERT_TRUE(GetRenderer()->Init(&window, &settings));
  EXPECT_TRUE(DestroyRenderer());
  // Asks the singleton directly, because GetRenderer would build a new renderer and hide that the
  // old one is gone.
  EXPECT_EQ(Singleton<D3DRenderer>::GetInstance(), nullptr);
  EXPECT_EQ(D3D8LiveObjectCount(), 0);

  // The new address is not compared with the old one, since the allocator may hand out the same
  // memory again. The unset device and initialised flag show that the object is new.
  D3DRenderer* fresh = static_cast<D3DRenderer*>(GetRenderer());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsInitialised());
  EXPECT_EQ(fresh->GetDevice(), nullptr);
  EXPECT_TRUE(GetRenderer()->Init(&window, &settings));
  EXPECT_TRUE(DestroyRenderer());  // the created flag stays set
}

// A Reset loses the device's states, lights and fog, so the renderer has to send them again from
// its own records. The expected order is Reset, cursor, default states, lights, fog and last the
// cull mode.
TEST(RendererDisplayTest, ChangeResetsWithoutSamplesAndRestoresStatesAndLights) {
  D3D8RecordingConfig config;
  config.adapter.sampleTypes = {D3DMULTISAMPLE_4_SAMPLES};
  StartedRenderer fixture(config);
  ILightDirectional* light = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateDirectionalLight(&light));
  // The green byte 0x80 is 128, and 128 / 255 gives the 0.501961 in the SetLight line below.
  light->SetColor(0xFFFF8000);
  light->SetDirection(Vector3(0, -1, 0));
  fixture.renderer->AddLight(light);
  fixture.renderer->SetFog(0xFF112233, 5.0f, 50.0f);
  fixture.renderer->SetFogEnable(true);
  // Drops the calls made by the setup above, so that what follows belongs to the display change.
  D3D8ClearJournal();

  DisplaySettings next = WindowedSettings(1024, 768, 2);
  next.showCursor = true;
  EXPECT_TRUE(fixture.renderer->ChangeDisplaySettings(&next));

  std::vector<std::string> journal = JournalFrom("Reset(");  // after the format checks
  // Guards journal[1] and the begin() + 2 further down, which need at least two lines.
  ASSERT_GE(journal.size(), 2u);
  EXPECT_TRUE(Contains(journal[0], "Reset({1024x768 X8R8G8B8 count 2 samples 0 DISCARD windowed 1 autodepth 1 D24S8"))
      << journal[0];
  EXPECT_EQ(journal[1], "ShowCursor(1)");
  // The antialiasing state does not come first here as it does at creation: the device was made
  // with 4 samples but is reset with 0.
  std::vector<std::string> expected = kDefaultStates;
  expected.push_back("SetLight(0, DIRECTIONAL diffuse(1 0.501961 0 1) specular(0 0 0 1) ambient(0 0 0 0) "
                     "position(0 0 0) direction(0 -1 0) range 0 falloff 0 attenuation(0 0 0) theta 0 phi 0)");
  expected.push_back("LightEnable(0, 1)");
  expected.push_back("SetRenderState(FOGCOLOR, 0xFF112233)");
  expected.push_back("SetRenderState(FOGTABLEMODE, LINEAR)");
  expected.push_back("SetRenderState(FOGSTART, 5)");
  expected.push_back("SetRenderState(FOGEND, 50)");
  expected.push_back("SetRenderState(FOGENABLE, 1)");
  expected.push_back("SetRenderState(CULLMODE, CCW)");
  EXPECT_EQ(std::vector<std::string>(journal.begin() + 2, journal.end()), expected);

  DisplaySettings got;
  fixture.renderer->GetDisplaySettings(&got);
  EXPECT_EQ(got.width, 1024u);
  EXPECT_EQ(got.height, 768u);
  EXPECT_TRUE(got.showCursor);
  EXPECT_TRUE(got.stencil);
  // The light goes while the renderer is still alive; the fixture ends after this line.
  fixture.renderer->DestroyLight(light);
}

// One scripted refusal, so the first Reset fails and the second, with the old settings, is
// accepted. The device is left in a working mode although the call returns false.
TEST(RendererDisplayTest, ARefusedChangeRestoresTheModeInForce) {
  D3D8RecordingConfig config;
  config.adapter.resetResults = {D3DERR_INVALIDCALL};
  StartedRenderer fixture(config, FullScreenSettings(800, 600, 2));
  DisplaySettings next = FullScreenSettings(1280, 1024, 1);
  EXPECT_FALSE(fixture.renderer->ChangeDisplaySettings(&next));

  const std::vector<std::string> resets = D3D8JournalMatching("Reset(");
  ASSERT_EQ(resets.size(), 2u);
  EXPECT_TRUE(Contains(resets[0], "{1280x1024 R5G6B5 count 2 samples 0 ")) << resets[0];
  // The journal adds the code to refused calls; 0x8876086C is the scripted D3DERR_INVALIDCALL.
  EXPECT_TRUE(Contains(resets[0], " -> 0x8876086C")) << resets[0];
  EXPECT_TRUE(Contains(resets[1], "{800x600 A8R8G8B8 count 2 samples 0 ")) << resets[1];
  EXPECT_TRUE(Contains(resets[1], "autodepth 1 D24S8 ")) << resets[1];
  // The cursor call belongs to a successful change and is left out when the old mode is restored.
  EXPECT_TRUE(D3D8JournalMatching("ShowCursor(").empty());
  EXPECT_EQ(fixture.debug, "Renderer: Could not change display settings.\n");
  // The default states come back all the same.
  EXPECT_EQ(D3D8JournalMatching("SetRenderState(AMBIENT"), std::vector<std::string>{"SetRenderState(AMBIENT, 0xFF404040)"});

  // The reported settings are still the old ones: the refused size and colour depth must not be
  // stored.
  DisplaySettings got;
  fixture.renderer->GetDisplaySettings(&got);
  EXPECT_EQ(got.width, 800u);
  EXPECT_EQ(got.colourDepth, 2u);
  // Unlike a failed Init, a refused change shows no box; the debug output checked above is its
  // only message.
  EXPECT_TRUE(fixture.boxes.empty());
}

// The adapter takes only A8R8G8B8, so neither 16-bit format is accepted for the new mode. The back
// buffer then keeps the format of the running device, while the depth format still follows the
// requested colour depth.
TEST(RendererDisplayTest, AFullScreenChangeReusesTheLastFormatWhenNoneIsAccepted) {
  D3D8RecordingConfig config;
  config.adapter.displayFormats = {D3DFMT_A8R8G8B8};
  StartedRenderer fixture(config, FullScreenSettings(800, 600, 2));
  DisplaySettings next = FullScreenSettings(640, 480, 1);
  EXPECT_TRUE(fixture.renderer->ChangeDisplaySettings(&next));
  const std::vector<std::string> resets = D3D8JournalMatching("Reset(");
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_TRUE(Contains(resets[0], "{640x480 A8R8G8B8 count 2 samples 0 ")) << resets[0];
  // Colour depth 1 selects D16 although the back buffer is 32-bit. D16 has no stencil bits, so the
  // stencil answer below turns false.
  EXPECT_TRUE(Contains(resets[0], "autodepth 1 D16 ")) << resets[0];
  DisplaySettings got;
  fixture.renderer->GetDisplaySettings(&got);
  EXPECT_FALSE(got.stencil);
}

// The fractions are cut off, not rounded: 10.9 becomes 10, where rounding would give 11.
TEST(RendererDisplayTest, CursorPositionIsTruncated) {
  StartedRenderer fixture;
  const float xy[2] = {10.9f, 20.2f};
  EXPECT_TRUE(fixture.renderer->SetCursorPosition(xy));
  EXPECT_EQ(D3D8Journal(), std::vector<std::string>{"SetCursorPosition(10, 20, 0)"});
}

}  // namespace
