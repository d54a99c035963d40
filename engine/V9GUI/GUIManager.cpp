/*
 * Keeps scripted screens in a map by upper-cased script name and turns GUI events into Lua source
 * text that is loaded and run. Events, script files and strings go through RunChunk, which raises
 * load and run failures as errors with their own format. A Call object spans key handling, updates
 * and Lua runs; it counts nesting, so screens deleted from inside a script outlive the code still
 * using them. Init has to come before anything that runs Lua, because it stores the state the
 * other methods use.
 */
#include "V9GUI/GUIManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <win32/paths.h>

#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIEvent.h"
#include "V9GUI/GUIFunctions.h"
#include "V9GUI/GUIPath.h"
#include "V9GUI/UserInterface.h"
#include "core/CError.h"
#include "lua/LuaBridge.h"
#include "sound/ISound.h"

namespace {

// The locations this file's error reports have always named.
constexpr char kErrorFile[] = "GUIManager";

// Where a chunk's load and run failures are reported, and how.
struct Failure {
  int line;
  const char* format;
};
struct ChunkErrors {
  Failure load, run;
};
constexpr ChunkErrors kEventErrors = {
    {167, "Lua Error - GUI Manager::ScriptExecuteString Load\nString:%s\nError Message:%s\n"},
    {174, "Lua Error - GUI Manager::ScriptExecuteString Call\nString:%s\nError Message:%s\n"}};
constexpr int kLineSearchFailed = 798;
constexpr ChunkErrors kScriptErrors = {{819, "Lua Error - Script Load\nScript Name:%s\nError Message:%s\n"},
                                       {826, "Lua Error - Script Run\nScript Name:%s\nError Message:%s\n"}};
constexpr ChunkErrors kStringErrors = {{840, "Lua Error - String Load\nString:%s\nError Message:%s\n"},
                                       {847, "Lua Error - String Run\nString:%s\nError Message:%s\n"}};

// The error value on top of the stack as text; empty when it has none.
[[noreturn]] void ThrowLuaError(lua_State* L, const Failure& failure, const char* subject) {
  // The text is copied before the pop, since Lua may collect the string once it has left the
  // stack. lua_tostring gives null for an error value that is neither a string nor a number.
  const char* text = lua_tostring(L, -1);
  const std::string message = text ? text : "";
  lua_pop(L, 1);
  THROW_ERROR_AT(kErrorFile, failure.line, failure.format, subject, message.c_str());
}

// printf's "%f", except that a value with no such text is written as a Lua expression of it.
void AppendFloat(std::string* out, float value) {
  // Plain "%f" would write nan or inf, which Lua would read as names of global variables.
  if (std::isnan(value)) {
    *out += "(0/0)";
  } else if (std::isinf(value)) {
    *out += value > 0 ? "(1/0)" : "(-1/0)";
  } else {
    char text[64];  // the largest float is 39 digits before the point
    std::snprintf(text, sizeof text, "%f", double(value));
    *out += text;
  }
}

// Runs a chunk its loader gave loadStatus for; a failure reports subject and the Lua error.
void RunChunk(lua_State* L, const ChunkErrors& errors, int loadStatus, const char* subject) {
  if (loadStatus != 0) ThrowLuaError(L, errors.load, subject);
  // Results of the chunk stay on the stack here; the caller's Call drops them when it restores the
  // top.
  if (LuaProtectedCall(L, 0, LUA_MULTRET) != 0) ThrowLuaError(L, errors.run, subject);
}

bool Opens(const std::string& path) {
  FILE* file = FileOpen(path.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

// A stretch in which Lua may run: screens deleted meanwhile are kept until the outermost one has
// ended, and the Lua stack is left as it was found, also when a CError* comes through.
class GUIManager::Call {
 public:
  // Before Init there is no Lua state, so the top is taken as 0 and the destructor leaves the
  // stack alone.
  explicit Call(GUIManager* gui) : m_gui(gui), m_top(gui->m_lua ? lua_gettop(gui->m_lua) : 0) { ++gui->m_calls; }
  ~Call() {
    if (m_gui->m_lua) lua_settop(m_gui->m_lua, m_top);
    // Calls nest, as when a key handler fires an event that runs Lua; the count reaches 0 only in
    // the outermost one.
    if (--m_gui->m_calls == 0) m_gui->FreeRetiredScreens();
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  GUIManager* m_gui;
  int m_top;
};

GUIManager::GUIManager() : Singleton<GUIManager>(this) {}

GUIManager::~GUIManager() {
  DeleteAllScreens();
  // Screens that DeleteAllScreens has just set aside because of a walk or a call are freed here
  // regardless.
  m_retired.clear();
  for (auto& held : m_heldSounds) held.second->Release();
}

bool GUIManager::Init(lua_State* L) {
  m_lua = L;
  RegisterGUIFunctions(L);
  RunGUI("StartGUI.lua");
  return true;
}

bool GUIManager::RunGUI(const char* script) {
  std::string key(script ? script : "");
  // The cast matters: toupper is undefined for negative char values other than EOF.
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto known = m_screens.find(key);
  if (known != m_screens.end()) {
    m_current = known->second;
    if (m_current->GetEventHandler()) {
      FireEvent(GUIEvent::ScreenShown, 0, 0, 0, 0, 0);
      return true;
    }
    m_current->LoadScript(key.c_str());
  } else {
    UserInterface* screen = new UserInterface;
    m_current = screen;
    // The screen is current and in the map before its script runs, so GUI functions called by the
    // script can find it. If loading throws, the entry stays, and the next RunGUI takes the
    // known-screen path.
    m_screens[key] = screen;
    screen->LoadScript(key.c_str());
  }
  FireEvent(GUIEvent::ScreenLoaded, 0, 0, 0, 0, 0);
  return true;
}

// The id precedes the event in the generated call, the reverse of the parameters here. Handler
// "OnGui" with event 5, id 3 and zero floats gives
// "OnGui(3,5,0.000000,0.000000,0.000000,0.000000);".
void GUIManager::FireEvent(int event, int id, float f1, float f2, float f3, float f4) {
  const char* handler = m_current ? m_current->GetEventHandler() : nullptr;
  if (!handler) return;
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "(%d,%d,", id, event);
  std::string call = handler;
  call += numbers;
  const float floats[4] = {f1, f2, f3, f4};
  for (int i = 0; i < 4; ++i) {
    AppendFloat(&call, floats[i]);
    call += i < 3 ? "," : ");";
  }
  ScriptExecuteString(call.c_str());
}

bool GUIManager::OnKey(int key) {
  if (!m_current) return false;
  // Keeps the current screen alive through OnKey even if a handler deletes all screens.
  Call call(this);
  return m_current->OnKey(key);
}

bool GUIManager::Update(float dt) {
  Call call(this);
  ReadMouse();
  if (m_current) m_current->Update(dt);
  return true;
}

void GUIManager::ReadMouse() {
  m_mouseOver = m_current && m_current->IsMouseOver();
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  // The old state must be saved before it is overwritten. Up then down makes LeftPressBegan true;
  // a second read with the button still held makes it false, so an extra call within a frame would
  // lose the press.
  m_leftDownBefore = m_leftDown;
  m_leftDown = (buttons & 1) != 0;
  CBaseGame::QueryLeftPressPosition(&m_leftPressX, &m_leftPressY);
}

bool GUIManager::Render() {
  if (m_current) m_current->Render();
  return true;
}

void GUIManager::Layout() {
  for (auto& screen : m_screens) screen.second->Layout();
}

void GUIManager::DeleteAllScreens() {
  std::map<std::string, UserInterface*> screens;
  // The map is emptied and the current screen cleared before any destructor runs, so nothing
  // reached from one can look up a screen that is going away.
  screens.swap(m_screens);
  m_current = nullptr;
  for (auto& entry : screens) {
    if (m_calls > 0 || entry.second->IsWalking())
      m_retired.emplace_back(entry.second);
    else
      delete entry.second;
  }
}

void GUIManager::FreeRetiredScreens() {
  m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(),
                                 [](const std::unique_ptr<UserInterface>& screen) { return !screen->IsWalking(); }),
                  m_retired.end());
}

void GUIManager::ScriptExecuteString(const char* text) {
  Call call(this);
  RunChunk(m_lua, kEventErrors, luaL_loadbuffer(m_lua, text, std::strlen(text), nullptr), text);
}

std::string GUIManager::FindScript(const char* name) {
  const GUIPath path(name);
  const std::string base = path.drive + path.folder;
  // The extension passed in is ignored. "Menu\Main.lua" tries "Menu\Scripts\Main.LUB",
  // "Menu\Scripts\Main.LUA", "Menu\Main.LUB" and "Menu\Main.LUA".
  for (const char* folder : {"Scripts\\", ""}) {
    for (const char* extension : {".LUB", ".LUA"}) {
      std::string candidate = base + folder + path.name + extension;
      if (Opens(candidate)) return candidate;
    }
  }
  THROW_ERROR_AT(kErrorFile, kLineSearchFailed, "Script Search failed\nScript Name:%s\n", name ? name : "");
}

void GUIManager::RunScriptFile(const char* name, bool search) {
  Call call(this);
  const std::string path = search ? FindScript(name) : std::string(name ? name : "");
  // Errors name the path as found or given, not the resolved one that is loaded.
  RunChunk(m_lua, kScriptErrors, luaL_loadfile(m_lua, ResolvePath(path.c_str()).c_str()), path.c_str());
}

void GUIManager::RunString(const char* text) {
  Call call(this);
  RunChunk(m_lua, kStringErrors, luaL_loadbuffer(m_lua, text, std::strlen(text), nullptr), text);
}

void GUIManager::HoldSound(ISound* sound) {
  // Indexing creates a null slot for a new id. The caller's reference is taken over without adding
  // one, and a reference already held under that id is released.
  ISound*& held = m_heldSounds[sound->GetId()];
  if (held) held->Release();
  held = sound;
}

// Erasing does not release the sound; that duty passes to the caller along with the reference.
bool GUIManager::ForgetSound(uint32_t id) { return m_heldSounds.erase(id) > 0; }
