/*
 * Gives a test a complete application in surroundings of its own: a temporary working folder, a
 * registry folder, a loopback sound device and, unless OpenGL is asked for, a recording graphics
 * device. The constructor sets these up before any application exists; Start or StartInstalled
 * then creates one, and Step, Dispatch and Frame drive it. Input is pushed as SDL events and
 * reaches the application on later turns. The destructor deletes the application first and then
 * takes the surroundings down.
 */
#include "support/AppTestHost.h"

#include <dsound_loopback.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>

#include "Graphics/D3DDevice.h"
#include "Graphics/D3DLightInfo.h"
#include "V9GUI/GUIItem.h"
#include "app/CheckersApp.h"
#include "app/MainLoop.h"
#include "app/WndProc.h"
#include "core/Registry.h"
#include "rules/Search.h"
#include "sounds/Writers.h"
#include "support/GUITestHost.h"
#include "support/TestSupport.h"
#include "win32/debug.h"
#include "win32/registry.h"

namespace testsupport {

namespace {

constexpr int kLoopbackRate = 44100;
constexpr char kKey[] = "Software\\Pellwick Games\\Quorvane";

// The generated folders a run folder links; Scripts is copied, so a test may add its own.
const char* const kDataFolders[] = {"Textures", "Fonts", "Sounds", "Music", "Models"};

// An empty optional removes the variable, so one that was unset does not come back as an empty
// string.
void RestoreEnv(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// Copies the text, since a later setenv may invalidate the pointer getenv returned.
std::optional<std::string> Env(const char* name) {
  const char* value = getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// Members are destroyed in reverse order, so dir goes last, after everything that works inside it.
struct AppTestHost::State {
  TempDir dir;
  std::optional<ScopedWorkingDir> cwd;
  std::optional<D3D8ScopedRecording> recording;
  std::optional<std::string> oldRegistry;
};

AppTestHost::AppTestHost(const Options& options) : m_state(new State) {
  State& s = *m_state;
  // Read by SDL when the layer starts the video for the first window of the process.
  if (!options.openGL) setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The old value is read before it is overwritten, so that the destructor can put it back.
  s.oldRegistry = Env("QUORVANE_REGISTRY_DIR");
  setenv("QUORVANE_REGISTRY_DIR", (s.dir / "registry").c_str(), 1);
  if (options.runData) {
    // A data folder that is absent is skipped, but an absent Scripts folder makes the copy throw.
    // The linked folders are the run folder's own, so a file written into one of them lands there.
    const std::filesystem::path run(QUORVANE_RUN_DIR);
    for (const char* folder : kDataFolders)
      if (std::filesystem::exists(run / folder))
        std::filesystem::create_directory_symlink(run / folder, s.dir.path() / folder);
    std::filesystem::copy(run / "Scripts", s.dir.path() / "Scripts", std::filesystem::copy_options::recursive);
  }
  s.cwd.emplace(s.dir.path());
  if (options.openGL)
    D3D8UseOpenGLBackend();
  else
    s.recording.emplace(options.recording);

  // Process-wide state an earlier application of the same test program may have left.
  D3DLightInfo::ResetSlots();
  D3DDevice::ForgetBackBufferFormat();
  GUIItem::SetTextureFolder("Textures");
  ResetLevelTable();
  g_windowActive = 1;
  DirectSoundUseLoopback(kLoopbackRate);
  // Messages left in the queue would otherwise be handed to the new application's first turns.
  MSG stale;
  while (PeekMessageA(&stale, nullptr, 0, 0, PM_REMOVE)) {
  }

  // Answers at once with IDOK, so no box waits for a user. Both hooks hold this, which is why the
  // destructor must clear them.
  SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
  });
  SetDebugOutputHook([this](const char* text) { debug += text; });
}

// The application goes first, so that whatever it does while being deleted still finds the hooks,
// the devices and the folder in place.
AppTestHost::~AppTestHost() {
  End();
  SetMessageBoxHook(nullptr);
  SetDebugOutputHook(nullptr);
  DirectSoundUseLoopback(0);
  m_state->recording.reset();
  m_state->cwd.reset();
  RestoreEnv("QUORVANE_REGISTRY_DIR", m_state->oldRegistry);
}

std::string AppTestHost::Path(const std::string& name) const { return m_state->dir / name; }

void AppTestHost::WriteFile(const std::string& name, const std::string& bytes) const {
  testsupport::WriteFile(Path(name), bytes);
}

void AppTestHost::WriteMusic(const std::string& name) const {
  std::filesystem::create_directories(Path("Music"));
  synth::Mix mix(kLoopbackRate, 2, 2.0, false);
  // i / 2 is the frame number, so both channels get the same value. The ramp restarts every 100
  // frames, which at 44100 frames a second makes a 441 Hz sawtooth between 0 and 0.099.
  for (size_t i = 0; i < mix.Frames() * 2; ++i) mix.samples[i] = 0.1f * float((i / 2) % 100) / 100.0f;
  ASSERT_TRUE(writers::WriteOgg(Path("Music/" + name), mix, 0.1f));
}

void AppTestHost::SetRegistryInt(const char* name, DWORD value) const { ASSERT_TRUE(RegistryWriteInt(name, value)); }

void AppTestHost::SetRegistryString(const char* name, const std::string& text) const {
  ASSERT_TRUE(RegistryWriteString(name, text.c_str(), DWORD(text.size())));
}

std::optional<DWORD> AppTestHost::RegistryInt(const char* name) const {
  DWORD value = 0;
  if (!RegistryReadInt(name, &value)) return std::nullopt;
  return value;
}

// Reads through the registry API directly. A value over 1024 bytes fails the query and one of
// another type is rejected; both give nullopt, like a missing value.
std::optional<std::string> AppTestHost::RegistryString(const char* name) const {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  BYTE data[1024];
  DWORD type = 0, size = sizeof data;
  const LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  // The query has replaced size with the number of bytes stored, so the string is built by length
  // and not up to a zero.
  return std::string(reinterpret_cast<const char*>(data), size);
}

bool AppTestHost::Start(const std::string& startScript) {
  // With runData this replaces the start script in the test's copy of Scripts, not the one in the
  // run folder.
  WriteScript("StartGUI.lua", std::string(GUITestHost::kRecordingHandler) + startScript);
  return StartInstalled();
}

// Ends the previous application first, so a host has at most one. When Init fails the object is
// kept, and End or the destructor deletes it.
bool AppTestHost::StartInstalled() {
  End();
  m_app = new CCheckersApp;
  m_app->SetDebugMode(false);
  return m_app->Init(nullptr);
}

// May be called repeatedly or before any start, as deleting null does nothing.
void AppTestHost::End() {
  delete m_app;
  m_app = nullptr;
}

bool AppTestHost::Step() { return MainLoopStep(m_app); }

bool AppTestHost::Dispatch() {
  MSG waiting;
  // Only looks at the queue; the turn itself takes the message out. Messages posted during a turn
  // are therefore handled in the same call.
  while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE))
    if (!MainLoopStep(m_app)) return false;
  return true;
}

bool AppTestHost::Frame() { return Dispatch() && MainLoopStep(m_app); }

// Gives 0 while there is no application or it has no window.
uint32_t AppTestHost::WindowId() const {
  SDL_Window* window = m_app ? GetSDLWindow(m_app->GetWindow()) : nullptr;
  return window ? SDL_GetWindowID(window) : 0;
}

// The event is a copy, so the caller's stays unstamped. Each event type keeps the window id in its
// own union member, hence the switch; a quit event belongs to no window and passes unchanged.
void AppTestHost::Push(SDL_Event event) const {
  const uint32_t id = WindowId();
  switch (event.type) {
    case SDL_WINDOWEVENT: event.window.windowID = id; break;
    case SDL_MOUSEMOTION: event.motion.windowID = id; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: event.button.windowID = id; break;
    case SDL_MOUSEWHEEL: event.wheel.windowID = id; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: event.key.windowID = id; break;
    case SDL_TEXTINPUT: event.text.windowID = id; break;
    default: break;
  }
  // SDL returns 0 for an event dropped by a filter and a negative value for an error, so both fail
  // here.
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Needs a started application, as do the other Lua calls below: m_app is used without a check.
void AppTestHost::Run(const std::string& code) const { RunLua(m_app->GetLuaState(), code); }

double AppTestHost::Number(const std::string& expression) const { return LuaNumber(m_app->GetLuaState(), expression); }

std::string AppTestHost::String(const std::string& expression) const {
  return LuaString(m_app->GetLuaState(), expression);
}

std::vector<std::string> AppTestHost::TakeEvents() const { return TakeRecordedEvents(m_app->GetLuaState()); }

SDL_Event MouseMotionEvent(int x, int y) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event MouseButtonEvent(uint8_t button, bool down, int x, int y) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseWheelEvent(int notches) {
  SDL_Event e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// Only the key symbol is filled in; the scancode and modifiers stay zero.
SDL_Event KeyEvent(SDL_Keycode key, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event TextEvent(const char* text) {
  SDL_Event e = {};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds. As the event was zeroed, the text is
  // always terminated, and longer text is cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID event) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = uint8_t(event);
  return e;
}

SDL_Event QuitEvent() {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  return e;
}

}  // namespace testsupport
