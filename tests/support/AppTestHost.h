// The game application in a test: started and driven by the test through the main loop's turns,
// with a registry and a run folder of its own as the working directory. Headless (the default)
// its windows come from SDL's dummy video driver, it draws on the recording Direct3D 8 backend
// and plays on OpenAL's loopback device; with openGL it runs in a real window on the display.
#pragma once

#include <SDL.h>
#include <d3d8_recording.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCheckersApp;

namespace testsupport {

class AppTestHost {
 public:
  struct Options {
    bool openGL = false;
    // The recording device's adapter and faults (headless only).
    D3D8RecordingConfig recording;
    // The generated data of the build's run folder (Textures, Fonts, Sounds, Music, Models) and
    // its Scripts, linked into the test's run folder.
    bool runData = false;
  };

  AppTestHost() : AppTestHost(Options()) {}
  explicit AppTestHost(const Options& options);
  // Ends an application still running, then restores what the host changed.
  ~AppTestHost();
  AppTestHost(const AppTestHost&) = delete;
  AppTestHost& operator=(const AppTestHost&) = delete;

  // Files of the run folder, named relative to it with '/'.
  std::string Path(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  void WriteScript(const std::string& name, const std::string& text) const { WriteFile("Scripts/" + name, text); }
  // "Music/<name>": two seconds of a quiet tone in Ogg Vorbis.
  void WriteMusic(const std::string& name) const;

  // Values under the game's registry key.
  void SetRegistryInt(const char* name, DWORD value) const;
  void SetRegistryString(const char* name, const std::string& text) const;
  std::optional<DWORD> RegistryInt(const char* name) const;
  // The stored bytes as they are (a terminating zero included when one was stored).
  std::optional<std::string> RegistryString(const char* name) const;

  // A new application, started; Init's result. A script of that text becomes StartGUI.lua,
  // after the recording event handler (GUITestHost::kRecordingHandler) defined OnEvent.
  bool Start(const std::string& startScript);
  // A new application, started with the run folder's own screens (runData).
  bool StartInstalled();
  CCheckersApp* App() const { return m_app; }
  // Deletes the application, as the program does after its loop.
  void End();

  // One turn of the main loop (MainLoopStep).
  bool Step();
  // Every waiting message; false when one of them ended the loop.
  bool Dispatch();
  // The waiting messages, then one frame; false when the loop ended instead.
  bool Frame();
  // An SDL event for the application's window (its window id is filled in), as the display
  // would send it.
  void Push(SDL_Event event) const;
  uint32_t WindowId() const;

  // Lua in the application's state.
  void Run(const std::string& code) const;
  double Number(const std::string& expression) const;
  std::string String(const std::string& expression) const;
  std::vector<std::string> TakeEvents() const;

  // Message boxes (caption: text) and debugger output since the host was made.
  std::vector<std::string> boxes;
  std::string debug;

 private:
  struct State;
  std::unique_ptr<State> m_state;
  CCheckersApp* m_app = nullptr;
};

// The SDL events the window layer turns into messages.
SDL_Event MouseMotionEvent(int x, int y);
SDL_Event MouseButtonEvent(uint8_t button, bool down, int x, int y);
SDL_Event MouseWheelEvent(int notches);
SDL_Event KeyEvent(SDL_Keycode key, bool down);
SDL_Event TextEvent(const char* text);
SDL_Event WindowEvent(SDL_WindowEventID event);
SDL_Event QuitEvent();

}  // namespace testsupport
