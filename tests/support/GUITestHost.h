// The application of the GUI's suites (and of the game's): a CBaseGame whose mouse and screen
// size the test sets, drawing through the recording Direct3D 8 backend (or OpenGL in a window of
// its own), with the sound manager on OpenAL's loopback device, a Lua state, and a temporary run
// folder as the working directory, where the test writes its scripts, textures, fonts and sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "V9GUI/BaseGame.h"

struct lua_State;
class GUIManager;
class IGraphicsRenderer;
class UserInterface;

namespace testsupport {

// Made before the application and torn down after it, so the renderer outlives every object the
// application gives back.
class GUIHostServices {
 public:
  struct Options {
    uint32_t width = 800;
    uint32_t height = 600;
    bool openGL = false;  // the OpenGL backend in a window of that size; needs a display
  };
  explicit GUIHostServices(const Options& options);
  ~GUIHostServices();
  GUIHostServices(const GUIHostServices&) = delete;
  GUIHostServices& operator=(const GUIHostServices&) = delete;

 protected:
  struct State;
  std::unique_ptr<State> m_services;
};

class GUITestHost : private GUIHostServices, public CBaseGame {
 public:
  using Options = GUIHostServices::Options;

  // A screen handler that records every event as "id,event,f1,f2,f3,f4" (numbers as %g) in the
  // global table events. Put "SetEventHandler('OnEvent')" in a script to use it.
  static const char kRecordingHandler[];

  GUITestHost() : GUITestHost(Options()) {}
  explicit GUITestHost(const Options& options);
  ~GUITestHost() override;

  void GetInputState(int* x, int* y, uint32_t* buttons) override;
  void GetLeftPressPosition(int* x, int* y) override;
  void GetScreenSize(uint32_t* width, uint32_t* height) override;

  // The fake input state and display size. A left button that goes down goes down at (x, y),
  // unless SetLeftPress then puts it elsewhere.
  void SetMouse(int x, int y, uint32_t buttons = 0);
  void SetLeftPress(int x, int y);
  void SetScreenSize(uint32_t width, uint32_t height);

  // Files of the run folder, named relative to it with '/'.
  std::string Path(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  void WriteScript(const std::string& name, const std::string& text) const { WriteFile("Scripts/" + name, text); }
  // "Textures/<name>": a PNG of width x height texels of one A8R8G8B8 colour.
  void WriteTexture(const std::string& name, int width, int height, uint32_t argb) const;
  // "Sounds/<name>": a mono 16-bit WAV of a quiet tone.
  void WriteSound(const std::string& name, double seconds) const;
  // "Fonts/<name>.TGA" and ".V9F": every byte an 8 x 8 cell of a 64 x 64 texture.
  void WriteFont(const std::string& name) const;

  // Writes the recording handler and StartGUI.lua, then starts the GUI in the host's Lua state.
  void Start(const std::string& startScript);
  // One frame as the game runs it: the sound manager, the application's update, and the scene
  // with the GUI and the cursor drawn over a cleared back buffer.
  void Frame(float dt = 1.0f / 30.0f);

  // A chunk in the host's Lua state; a CError* that comes out reaches the caller.
  void Run(const std::string& code);
  double Number(const std::string& expression);
  std::string String(const std::string& expression);
  // The events recorded since the last call, oldest first.
  std::vector<std::string> TakeEvents();

  lua_State* Lua() const;
  IGraphicsRenderer* Renderer() const;
  GUIManager* Manager() const;
  UserInterface* Screen() const;

 private:
  int m_mouseX = 0, m_mouseY = 0;
  uint32_t m_buttons = 0;
  int m_leftPressX = 0, m_leftPressY = 0;
  uint32_t m_width, m_height;
};

// The text of the CError* that call throws (deleted), or "" when it throws none.
std::string CaughtError(const std::function<void()>& call);

// Lua in a state the test holds: a chunk (a CError* that comes out reaches the caller, a Lua
// error fails the test), an expression's value (nil, and a failed test, when it cannot be
// evaluated), and the events kRecordingHandler recorded since the last call, oldest first.
void RunLua(lua_State* L, const std::string& code);
double LuaNumber(lua_State* L, const std::string& expression);
std::string LuaString(lua_State* L, const std::string& expression);
std::vector<std::string> TakeRecordedEvents(lua_State* L);

}  // namespace testsupport
