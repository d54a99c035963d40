// The game application: it owns every long-lived part of the running game (window, renderer,
// sound, settings, records, network, rules engine, Lua state, camera, console and profiler),
// starts them in order, runs each frame's update and drawing, serves the game's Lua functions
// and stores the settings when it ends. It is the rules engine's host (the rule settings and
// each move's notation for the game record) and the game client's (the Lua state, the settings
// and the orbit camera). One per process; main thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "V9GUI/BaseGame.h"
#include "client/IClientHost.h"
#include "rules/RulesHost.h"

struct lua_State;
class CCheckersClient;
class CGameSettings;
class CNetworkManager;
class COrbitCamera;
class CProfiler;
class CRulesEngine;
class CTextConsole;
class IGraphicsRenderer;
class IMusic;
class ISoundSystem;
struct WindowInfo;

class CCheckersApp : public CBaseGame, public IRulesHost, public IClientHost {
 public:
  // The window class and the window's title.
  static constexpr char kWindowClass[] = "V9Checkers";
  // The screen size without a stored one, and the one tried when the stored size cannot be used.
  static constexpr uint16_t kDefaultScreenWidth = 800;
  static constexpr uint16_t kDefaultScreenHeight = 600;
  struct ScreenMode {
    uint16_t width, height;
  };
  // The screen sizes the game offers, smallest first; the scripts name them by their place.
  static constexpr ScreenMode kScreenModes[] = {{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}};

  // The application, constructed (not started) when there is none yet.
  static CCheckersApp* GetInstance();
  // The application, or null while there is none.
  static CCheckersApp* GetExisting() { return static_cast<CCheckersApp*>(CBaseGame::GetInstance()); }

  // Defaults, then the display and sound values of the registry; installs the screen-size and
  // effects sources that the overlays and the particle effects read.
  CCheckersApp();
  CCheckersApp(const CCheckersApp&) = delete;
  CCheckersApp& operator=(const CCheckersApp&) = delete;
  // Writes the settings back, then takes down whatever start-up made, in an order that leaves
  // nothing using a part already gone.
  ~CCheckersApp() override;

  // Start-up; false at the first part that could not be made (window, renderer, COM), and the
  // later parts are then not made.
  bool Init(HINSTANCE instance);
  bool Update(float dt) override;
  // Draws only while the window is active.
  bool Render() override;
  void GetInputState(int* x, int* y, uint32_t* buttons) override;
  void GetLeftPressPosition(int* x, int* y) override;
  void GetScreenSize(uint32_t* width, uint32_t* height) override;

  // Levels 0 (off), 1 (low) and 3 (high) set the volume; the level is stored whatever it is.
  void SetSoundVolume(int32_t level);
  void SetMusicVolume(int32_t level);
  int32_t GetSoundVolume() const { return m_soundLevel; }
  int32_t GetMusicVolume() const { return m_musicLevel; }
  // "Music\" + file replaces the current track; a null file only stops it.
  void PlayMusic(const char* file, bool loop, float fadeInSeconds, bool releaseWhenDone);
  // The track is released: a stopped track is gone.
  void StopMusic();
  void SetProfilerVisible(bool visible);
  // Ends the main loop and closes the window.
  void Quit();
  bool IsRunning() const { return m_running != 0; }
  // Connects to a host (waits for the connection) and greets it; false when nobody answered.
  bool JoinGame(const char* address);
  // Listens for a peer, who becomes player 1 when peerIsPlayer1, else player 0.
  void HostGame(bool peerIsPlayer1);
  bool IsNetworkGame() const { return m_networkGame != 0; }
  bool GetEffects() const { return m_effects != 0; }
  void SetEffects(bool on) { m_effects = on ? 1 : 0; }

  // The window and the display modes.
  bool CreateAppWindow();
  // At the stored screen size, or, when that is smaller than every offered mode or gives no
  // renderer, at the default size.
  bool CreateRenderer();
  // 16 or 32 bits per pixel; any other depth resets the device in its current mode.
  bool ApplyDisplayMode(int32_t bits);
  bool SetScreenRes(int32_t width, int32_t height);
  int32_t GetColourDepth() const { return m_colourDepth; }

  // A new game replaces the one in progress: its client, scene and pieces, a fresh position and
  // empty move lists. A scene script that asks for a new game while this one is being set up
  // gets that same game. A game at this machine ends any hosting or joining: nobody can join it.
  void StartGame();
  // Ends the game in progress and records it, once: result > 0 the first side won, < 0 the
  // second, 0 a draw. The scene stays until the next StartGame. In a network game the peer is
  // told, unless the end is the peer's own; a network game still waiting for its peer records
  // nothing and ends the hosting or joining (the waiting screen's Cancel).
  void EndGame(int32_t result);
  // Null between games.
  CCheckersClient* GetClient() const { return m_client; }

  // The rules engine's host.
  bool GetRuleSettings(RuleSettings& settings) override;
  void AddMove(int from, int to, int pieceCode, char kind) override;

  // The game client's host.
  void UpdateCamera() override;
  ICamera* GetViewCamera() const override;

  // Null before start-up made them, or when they could not be made.
  CGameSettings* GetSettings() const override { return m_settings; }
  HWND GetWindow() const { return m_window; }
  IMusic* GetMusic() const { return m_music; }
  CNetworkManager* GetNetwork() const { return m_network; }
  COrbitCamera* GetCamera() const { return m_camera; }
  CRulesEngine* GetEngine() const { return m_engine; }
  lua_State* GetLuaState() const override { return m_lua; }
  CTextConsole* GetConsole() const override { return m_console; }
  CProfiler* GetProfiler() const { return m_profiler; }

 private:
  friend LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The three attempts at the screen size in force: with stencil, without, at 16 bits.
  bool StartRenderer(const WindowInfo& window);
  void ApplySoundLevel();
  void ApplyMusicLevel();
  void OpenLua();
  // The connection goes and the network-game flag is cleared.
  void EndNetworkGame();

  uint8_t m_running = 1;
  HWND m_window = nullptr;
  HINSTANCE m_instance = nullptr;
  CProfiler* m_profiler = nullptr;
  IGraphicsRenderer* m_renderer = nullptr;  // the renderer singleton, ended by DestroyRenderer
  ISoundSystem* m_sound = nullptr;          // null when it could not be started
  IMusic* m_music = nullptr;                // the one reference CreateMusic handed out
  CNetworkManager* m_network = nullptr;
  CCheckersClient* m_client = nullptr;  // the game in progress, given back through Discard
  COrbitCamera* m_camera = nullptr;
  CGameSettings* m_settings = nullptr;
  CRulesEngine* m_engine = nullptr;
  lua_State* m_lua = nullptr;
  CTextConsole* m_console = nullptr;
  int32_t m_soundLevel = 3;                        // SOUNDVOL
  int32_t m_musicLevel = 3;                        // MUSICVOL
  uint16_t m_screenWidth = kDefaultScreenWidth;    // SCREENWIDTH, low 16 bits
  uint16_t m_screenHeight = kDefaultScreenHeight;  // SCREENHEIGHT, low 16 bits
  int32_t m_colourDepth = 32;                      // DISPBITDEPTH: 32, or 16-bit colour for any other value
  uint8_t m_effects = 1;                           // SFX
  uint8_t m_networkGame = 0;
  bool m_startingGame = false;  // StartGame is setting up a game
  // A key handler's error was reported: the program is ending and no key reaches a handler.
  bool m_keyHandlerFailed = false;

  // Only a screen size and colour depth the renderer opened are stored.
  bool m_displayOpened = false;

  // What the destructor must give back besides the parts above.
  bool m_classRegistered = false;
  bool m_comStarted = false;
};
