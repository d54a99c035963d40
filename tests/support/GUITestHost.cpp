/*
 * Brings up renderer, sound and Lua for a GUI test, then drives the application against them one
 * frame at a time. The services sit in a base class that precedes the application, so the language
 * builds them first and destroys them last. A test writes its files, calls Start once, then
 * alternates SetMouse or Lua calls with Frame, and collects what its handler recorded through
 * TakeEvents. The Lua helpers at the end take any state, and the host's own methods forward to
 * them.
 */
#include "support/GUITestHost.h"

#include <dsound_loopback.h>
#include <objbase.h>
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "Graphics/IGraphicsRenderer.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "core/CError.h"
#include "lua/LuaBridge.h"
#include "sound/ISoundSystem.h"
#include "support/FontFiles.h"
#include "support/GLTestSupport.h"
#include "support/PngWriter.h"
#include "support/RendererTestSupport.h"
#include "support/RiffBuilder.h"
#include "support/TestSupport.h"

namespace testsupport {

namespace {
constexpr int kLoopbackRate = 44100;
constexpr int kSoundRate = 22050;
}  // namespace

struct GUIHostServices::State {
  // OpenGL: a folder of its own as the working directory, and a window. Recording: the renderer
  // fixture brings both.
  std::optional<TempDir> dir;
  std::optional<ScopedWorkingDir> cwd;
  std::optional<RendererWindow> window;
  std::optional<RendererFixture> recording;
  std::filesystem::path runDir;
  lua_State* lua = nullptr;
};

GUIHostServices::GUIHostServices(const Options& options) : m_services(new State) {
  State& s = *m_services;
  if (options.openGL) {
    s.dir.emplace();
    s.cwd.emplace(s.dir->path());
    s.window.emplace();
    EXPECT_TRUE(s.window->Open("QuorvaneGUITest", int(options.width), int(options.height), false)) << "no OpenGL";
  } else {
    D3D8RecordingConfig config;
    config.adapter.sampleTypes = {D3DMULTISAMPLE_4_SAMPLES};  // so antialiasing can be switched
    s.recording.emplace(config);
    EXPECT_TRUE(s.recording->Init(WindowedSettings(options.width, options.height)));
  }
  // Taken only after either branch has set up its folder, so that Path keeps naming the run folder
  // even if the working directory changes later.
  s.runDir = std::filesystem::current_path();

  CoInitialize(nullptr);
  // The loopback rate is set just for the Init call below and put back to 0 right after it.
  DirectSoundUseLoopback(kLoopbackRate);
  ISoundSystem* sound = GetSoundSystem();
  EXPECT_TRUE(sound->Init(nullptr, 2, kSoundRate, 16));
  DirectSoundUseLoopback(0);
  sound->SetSoundVolume(0.0f);

  s.lua = luaL_newstate();
  for (lua_CFunction open : {luaopen_base, luaopen_string, luaopen_table, luaopen_math}) LuaOpenLibrary(s.lua, open);
}

GUIHostServices::~GUIHostServices() {
  State& s = *m_services;
  // Lua goes first, because closing the state runs the finalizers of its remaining objects, and
  // these may still need sound or renderer. Textures are given back before the window or fixture
  // that holds the device, and the working directory is left before its temporary folder goes.
  lua_close(s.lua);
  if (ISoundSystem* sound = GetSoundSystem()) sound->Shutdown();
  DestroySoundSystem();
  CoUninitialize();
  if (IGraphicsRenderer* renderer = GetRenderer()) renderer->ReleaseAllTextures();
  s.window.reset();
  s.recording.reset();
  s.cwd.reset();
  s.dir.reset();
}

const char GUITestHost::kRecordingHandler[] =
    "events = {}\n"
    "function OnEvent(id, event, a, b, c, d)\n"
    "  events[#events + 1] = string.format('%g,%g,%g,%g,%g,%g', id, event, a, b, c, d)\n"
    "end\n";

GUITestHost::GUITestHost(const Options& options)
    : GUIHostServices(options), m_width(options.width), m_height(options.height) {
  // Process-wide GUI state a previous test may have changed.
  SetDebugMode(false);
  GUIItem::SetTextureFolder("Textures");
}

// Runs here, not in the base destructor, because the Lua state and the renderer still exist at
// this point.
GUITestHost::~GUITestHost() { Shutdown(); }

void GUITestHost::GetInputState(int* x, int* y, uint32_t* buttons) {
  *x = m_mouseX;
  *y = m_mouseY;
  *buttons = m_buttons;
}

void GUITestHost::GetLeftPressPosition(int* x, int* y) {
  *x = m_leftPressX;
  *y = m_leftPressY;
}

void GUITestHost::GetScreenSize(uint32_t* width, uint32_t* height) {
  *width = m_width;
  *height = m_height;
}

void GUITestHost::SetMouse(int x, int y, uint32_t buttons) {
  // Only the change from up to down moves the press position. Buttons 0 then 1 at (10, 20) records
  // (10, 20); a further call with 1 at (30, 20) is a drag and leaves it there.
  if ((buttons & 1) && !(m_buttons & 1)) SetLeftPress(x, y);
  m_mouseX = x;
  m_mouseY = y;
  m_buttons = buttons;
}

void GUITestHost::SetLeftPress(int x, int y) {
  m_leftPressX = x;
  m_leftPressY = y;
}

// Changes only what GetScreenSize reports; the back buffer keeps the size given in the options.
void GUITestHost::SetScreenSize(uint32_t width, uint32_t height) {
  m_width = width;
  m_height = height;
}

std::string GUITestHost::Path(const std::string& name) const { return (m_services->runDir / name).string(); }

void GUITestHost::WriteFile(const std::string& name, const std::string& bytes) const {
  // The qualification matters: a plain WriteFile would find this member again and recurse.
  testsupport::WriteFile(Path(name), bytes);
}

void GUITestHost::WriteTexture(const std::string& name, int width, int height, uint32_t argb) const {
  const std::string path = Path("Textures/" + name);
  // The name may hold subfolders, and the PNG writer does not create them.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WritePng(path, std::vector<uint32_t>(size_t(width) * size_t(height), argb), width, height);
}

void GUITestHost::WriteSound(const std::string& name, double seconds) const {
  // The count is cut to whole samples: 0.5 seconds gives 11025. At this rate a 441 Hz tone repeats
  // every 50 samples.
  std::vector<int16_t> samples(size_t(seconds * kSoundRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(3000 * std::sin(2 * M_PI * 441.0 * double(i) / kSoundRate));
  WriteFile("Sounds/" + name, riff::Riff("WAVE", riff::Chunk("fmt ", riff::PcmFormat(1, kSoundRate, 16)) +
                                                     riff::Chunk("data", riff::Samples16(samples))));
}

void GUITestHost::WriteFont(const std::string& name) const { WriteTestFont(m_services->runDir.string(), name); }

void GUITestHost::Start(const std::string& startScript) {
  // The handler has to exist before Init, so that events raised while the GUI starts are recorded
  // too.
  Run(kRecordingHandler);
  WriteScript("StartGUI.lua", startScript);
  Init(Lua());
}

void GUITestHost::Frame(float dt) {
  // Two floats for each stereo frame: the default dt gives 1470 frames, 2940 floats. The mix is
  // thrown away; rendering it is what moves the loopback device on by dt.
  std::vector<float> mix(size_t(dt * kLoopbackRate) * 2);
  DirectSoundRenderLoopback(mix.data(), int(mix.size() / 2));
  GetSoundSystem()->Update(dt, nullptr);
  Update(dt);
  IGraphicsRenderer* renderer = GetRenderer();
  // A refused scene skips only the drawing; sound and application have already advanced.
  if (!renderer->BeginScene()) return;
  renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, Color(0xFF000000), 1.0f, 0);
  Render();
  renderer->EndScene();
}

void GUITestHost::Run(const std::string& code) { RunLua(Lua(), code); }

double GUITestHost::Number(const std::string& expression) { return LuaNumber(Lua(), expression); }

std::string GUITestHost::String(const std::string& expression) { return LuaString(Lua(), expression); }

std::vector<std::string> GUITestHost::TakeEvents() { return TakeRecordedEvents(Lua()); }

lua_State* GUITestHost::Lua() const { return m_services->lua; }

IGraphicsRenderer* GUITestHost::Renderer() const { return GetRenderer(); }

GUIManager* GUITestHost::Manager() const { return GUIManager::GetInstance(); }

UserInterface* GUITestHost::Screen() const { return GUIManager::CurrentScreen(); }

namespace {

// The expression's value on the stack; nil, and a failed test, when it cannot be evaluated.
void PushValue(lua_State* L, const std::string& expression) {
  // Both failures leave a message on the stack, which is swapped for nil, so the caller has
  // exactly one value to pop either way.
  if (luaL_loadstring(L, ("return " + expression).c_str()) != 0 || LuaProtectedCall(L, 0, 1) != 0) {
    ADD_FAILURE() << expression << ": " << lua_tostring(L, -1);
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

}  // namespace

void RunLua(lua_State* L, const std::string& code) {
  ASSERT_EQ(luaL_loadstring(L, code.c_str()), 0) << lua_tostring(L, -1);
  if (LuaProtectedCall(L, 0, 0) != 0) {
    ADD_FAILURE() << lua_tostring(L, -1);
    lua_pop(L, 1);
  }
}

double LuaNumber(lua_State* L, const std::string& expression) {
  PushValue(L, expression);
  // Nil, or a value that is no number, reads as 0.
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

std::string LuaString(lua_State* L, const std::string& expression) {
  PushValue(L, expression);
  const char* text = lua_tostring(L, -1);
  // Copied before the pop, since Lua may free the text once it is off the stack. Values that are
  // neither string nor number, such as tables and booleans, also give "(nil)".
  std::string value = text ? text : "(nil)";
  lua_pop(L, 1);
  return value;
}

std::vector<std::string> TakeRecordedEvents(lua_State* L) {
  std::vector<std::string> events;
  lua_getglobal(L, "events");
  // Without the recording handler the global is nil and the result is empty.
  if (lua_istable(L, -1)) {
    for (int i = 1; i <= int(lua_objlen(L, -1)); ++i) {
      lua_rawgeti(L, -1, i);
      events.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  // A fresh table makes the next call start from nothing.
  RunLua(L, "events = {}");
  return events;
}

std::string CaughtError(const std::function<void()>& call) {
  try {
    call();
  } catch (CError* error) {
    // The text is copied out before the error object is deleted. Exceptions of other types pass
    // through to the caller.
    std::string text = error->Text();
    delete error;
    return text;
  }
  return "";
}

}  // namespace testsupport
