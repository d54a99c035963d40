#include "app/CheckersApp.h"

#include <objbase.h>

#include <cstdint>
#include <string>

#include "Graphics/CMeshManager.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/Profiler.h"
#include "Graphics/ScreenSize.h"
#include "Graphics/TextConsole.h"
#include "app/InputState.h"
#include "app/OrbitCamera.h"
#include "app/WndProc.h"
#include "client/CheckersClient.h"
#include "config/ParticleSystem.h"
#include "core/ProfileSample.h"
#include "core/Registry.h"
#include "lua/LuaBridge.h"
#include "network/NetworkManager.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"
#include "scripting/GameFunctions.h"
#include "sound/ISoundSystem.h"

namespace {

CProfileSample g_updateSample("CBaseGame_Update");
CProfileSample g_renderSample("CBaseGame_Render");

// The orbit camera's limits until a scene sets its own.
constexpr float kMinPitch = 0.1f;
constexpr float kMinDistance = 3.0f;
constexpr float kMaxDistance = 25.0f;

// The console: "Arial" 20 pixels high at a screen height of 600, a strip across the top.
constexpr int kConsoleFontSize = 20;
constexpr float kConsoleHeight = 0.125f;

constexpr uint32_t kSoundFlags = 6;
constexpr uint32_t kSoundRate = 22050;
constexpr uint32_t kSoundBits = 16;

// The volume of a level in hundredths of a decibel; false for a level that changes nothing.
bool LevelVolume(int32_t level, float* volume) {
  switch (level) {
    case 0: *volume = -10000.0f; return true;
    case 1: *volume = -1000.0f; return true;
    case 3: *volume = 0.0f; return true;
    default: return false;
  }
}

void ReadRegistryInt(const char* name, DWORD* value) {
  DWORD read = 0;
  if (RegistryReadInt(name, &read)) *value = read;
}

}  // namespace

CCheckersApp* CCheckersApp::GetInstance() {
  if (!GetExisting()) new CCheckersApp;
  return GetExisting();
}

CCheckersApp::CCheckersApp() {
  DWORD width = m_screenWidth, height = m_screenHeight, depth = DWORD(m_colourDepth), effects = m_effects,
        sound = DWORD(m_soundLevel), music = DWORD(m_musicLevel);
  ReadRegistryInt("SCREENWIDTH", &width);
  ReadRegistryInt("SCREENHEIGHT", &height);
  ReadRegistryInt("DISPBITDEPTH", &depth);
  ReadRegistryInt("SFX", &effects);
  ReadRegistryInt("SOUNDVOL", &sound);
  ReadRegistryInt("MUSICVOL", &music);
  m_screenWidth = uint16_t(width);
  m_screenHeight = uint16_t(height);
  m_colourDepth = int32_t(depth);
  m_effects = effects != 0 ? 1 : 0;
  m_soundLevel = int32_t(sound);
  m_musicLevel = int32_t(music);

  SetScreenSizeHook([this](uint32_t* w, uint32_t* h) { GetScreenSize(w, h); });
  SetParticleEffectsHook([this] { return m_effects != 0; });
}

CCheckersApp::~CCheckersApp() {
  // A size or depth no renderer opened is never stored: the registry keeps what it held.
  if (m_displayOpened) {
    RegistryWriteInt("SCREENWIDTH", m_screenWidth);
    RegistryWriteInt("SCREENHEIGHT", m_screenHeight);
    RegistryWriteInt("DISPBITDEPTH", DWORD(m_colourDepth));
  }
  RegistryWriteInt("SFX", m_effects ? 1 : 0);
  RegistryWriteInt("SOUNDVOL", DWORD(m_soundLevel));
  RegistryWriteInt("MUSICVOL", DWORD(m_musicLevel));

  delete m_console;
  m_console = nullptr;
  if (m_profiler) m_profiler->ReleaseFont();
  delete m_profiler;
  m_profiler = nullptr;
  delete m_settings;  // writes the game settings
  m_settings = nullptr;
  delete m_network;
  m_network = nullptr;
  // The screens hold Lua references, textures and sounds, and the track holds the music stream:
  // both go while the Lua state, the renderer and the sound manager are still there.
  CBaseGame::Shutdown();
  StopMusic();
  if (m_lua) lua_close(m_lua);
  m_lua = nullptr;
  // The game in progress goes after the Lua state and before the engine.
  CCheckersClient::Discard(m_client);
  m_client = nullptr;
  delete m_engine;
  m_engine = nullptr;
  delete m_camera;
  m_camera = nullptr;
  if (CMeshManager* models = Singleton<CMeshManager>::GetInstance()) {
    models->ReleaseAll();
    delete models;
  }
  if (m_renderer) {
    m_renderer->ReleaseAllTextures();
    DestroyRenderer();
    m_renderer = nullptr;
  }
  if (m_sound) GetSoundSystem()->Shutdown();
  m_sound = nullptr;
  DestroySoundSystem();  // also the manager of a start without sound, which the GUI may still ask
  delete GetScores();
  if (m_comStarted) CoUninitialize();

  // A window still open (start-up failed, or an error ended the loop) goes with the application,
  // and so does the quit message its destruction posts: the loop has already ended.
  if (m_window) {
    DestroyWindow(m_window);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
  if (m_classRegistered) UnregisterClassA(kWindowClass, m_instance);

  SetScreenSizeHook(nullptr);
  SetParticleEffectsHook(nullptr);
  Singleton<CBaseGame>::ClearInstance();
}

bool CCheckersApp::Init(HINSTANCE instance) {
  m_instance = instance;
  SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
  m_settings = new CGameSettings;
  new CScores(m_settings);

  if (!CreateAppWindow()) return false;
  if (!CreateRenderer()) return false;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(com)) return false;
  m_comStarted = true;

  new CInputState;
  m_network = new CNetworkManager;

  m_sound = GetSoundSystem();
  if (m_sound && m_sound->Init(m_window, kSoundFlags, kSoundRate, kSoundBits)) {
    ApplySoundLevel();
    ApplyMusicLevel();
  } else {
    m_sound = nullptr;
  }

  OpenLua();
  m_camera = new COrbitCamera;
  m_camera->Init(m_renderer, kMinPitch, kMinDistance, kMaxDistance);
  ::ShowCursor(FALSE);  // the GUI draws its own
  m_profiler = new CProfiler;

  auto* engine = new CCheckersEngine;
  engine->SetHost(this);
  m_engine = engine;
  m_engine->Reset();

  // The console comes before the first screen, whose script may already write to it.
  m_console = new CTextConsole;
  m_console->CreateFont("Arial", kConsoleFontSize);
  m_console->Place(0.0f, 0.0f, 1.0f, kConsoleHeight);

  CBaseGame::Init(m_lua);
  return true;
}

void CCheckersApp::OpenLua() {
  if (m_lua) lua_close(m_lua);
  m_lua = luaL_newstate();
  for (lua_CFunction open : {luaopen_base, luaopen_io, luaopen_string, luaopen_math, luaopen_debug})
    LuaOpenLibrary(m_lua, open);
  RegisterGameFunctions(m_lua);
}

bool CCheckersApp::Update(float dt) {
  ProfileScope sample(&g_updateSample);
  // A game that is over plays no more moves: a search still running when it ended (a
  // resignation) is never collected, and the next new game stops it.
  if (m_engine && !(m_client && m_client->IsGameOver())) m_engine->Update();
  if (m_sound) m_sound->Update(dt, m_camera ? m_camera->GetCamera() : nullptr);
  if (m_client) m_client->Update(dt);
  CBaseGame::Update(dt);
  if (m_console) m_console->Update(dt);
  if (CInputState* mouse = CInputState::GetInstance()) mouse->EndFrame();
  return true;
}

bool CCheckersApp::Render() {
  ProfileScope sample(&g_renderSample);
  if (!g_windowActive || !m_renderer || !m_renderer->BeginScene()) return true;
  m_renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, Color(0), 1.0f, 0);
  if (m_client) m_client->Render();
  // Nothing of the scene may hide the GUI.
  m_renderer->Clear(CLEAR_DEPTH, Color(0), 1.0f, 0);
  CBaseGame::Render();
  if (m_console) m_console->Render();
  if (m_profiler) {
    m_profiler->Update();
    m_profiler->Render();
  }
  m_renderer->EndScene();
  m_renderer->Present();
  return true;
}

void CCheckersApp::GetInputState(int* x, int* y, uint32_t* buttons) {
  const CInputState* mouse = CInputState::GetInstance();
  *x = mouse ? mouse->x : 0;
  *y = mouse ? mouse->y : 0;
  *buttons = 0;
  if (mouse && mouse->IsDown(CInputState::kLeft)) *buttons |= 1;
  if (mouse && mouse->IsDown(CInputState::kRight)) *buttons |= 2;
}

void CCheckersApp::GetLeftPressPosition(int* x, int* y) {
  const CInputState* mouse = CInputState::GetInstance();
  *x = mouse ? mouse->leftPressX : 0;
  *y = mouse ? mouse->leftPressY : 0;
}

void CCheckersApp::GetScreenSize(uint32_t* width, uint32_t* height) {
  *width = m_screenWidth;
  *height = m_screenHeight;
}

void CCheckersApp::SetSoundVolume(int32_t level) {
  m_soundLevel = level;
  ApplySoundLevel();
}

void CCheckersApp::SetMusicVolume(int32_t level) {
  m_musicLevel = level;
  ApplyMusicLevel();
}

void CCheckersApp::ApplySoundLevel() {
  float volume = 0.0f;
  if (!m_sound || !LevelVolume(m_soundLevel, &volume)) return;
  m_sound->SetSoundEnabled(m_soundLevel != 0);
  m_sound->SetSoundVolume(volume);
}

void CCheckersApp::ApplyMusicLevel() {
  float volume = 0.0f;
  if (!m_sound || !LevelVolume(m_musicLevel, &volume)) return;
  m_sound->SetMusicEnabled(m_musicLevel != 0);
  m_sound->SetMusicVolume(volume);
  if (m_musicLevel != 0 && m_music) m_music->Play(true, 0.0f, false);
}

void CCheckersApp::PlayMusic(const char* file, bool loop, float fadeInSeconds, bool releaseWhenDone) {
  if (!m_sound) return;
  StopMusic();
  if (!file) return;
  m_sound->CreateMusic((std::string("Music\\") + file).c_str(), &m_music);
  if (m_music) m_music->Play(loop, fadeInSeconds, releaseWhenDone);
}

void CCheckersApp::StopMusic() {
  if (m_music) m_music->Release();
  m_music = nullptr;
}

void CCheckersApp::SetProfilerVisible(bool visible) {
  if (m_profiler) m_profiler->m_visible = visible;
}

void CCheckersApp::Quit() {
  m_running = 0;
  PostMessageA(m_window, WM_CLOSE, 0, 0);
}

bool CCheckersApp::JoinGame(const char* address) {
  if (m_settings) m_settings->m_playerType[0] = m_settings->m_playerType[1] = 0;
  if (!m_network || !m_network->Join(address)) return false;
  auto* hello = new CMessage;
  hello->SetType(NET_HELLO);
  m_network->Send(hello);
  m_networkGame = 1;
  return true;
}

void CCheckersApp::HostGame(bool peerIsPlayer1) {
  if (m_settings) {
    m_settings->m_playerType[0] = peerIsPlayer1 ? 0 : 3;
    m_settings->m_playerType[1] = peerIsPlayer1 ? 3 : 0;
  }
  if (m_network) m_network->Host();
  m_networkGame = 1;
}

void CCheckersApp::StartGame() {
  if (m_startingGame) return;
  struct Starting {
    explicit Starting(bool* flag) : m_flag(flag) { *flag = true; }
    ~Starting() { *m_flag = false; }
    bool* m_flag;
  } starting(&m_startingGame);
  // Seats of type 0 or 3 are those of the network game HostGame or JoinGame set up; any other
  // game is played here, and a late joiner must not take one of its seats.
  const bool network = m_networkGame && m_settings &&
                       (m_settings->m_playerType[0] == 0 || m_settings->m_playerType[0] == CPlayer::kNetwork ||
                        m_settings->m_playerType[1] == 0 || m_settings->m_playerType[1] == CPlayer::kNetwork);
  if (!network) EndNetworkGame();
  // The client may be dispatching the event whose handler asked for this game: it goes once that
  // dispatch has returned, and leaves the new game alone.
  CCheckersClient::Discard(m_client);
  m_client = nullptr;
  // An abandoned game's moves must not reach the next game's record.
  if (CScores* scores = GetScores()) scores->ClearMoves();
  CCheckersClient* client = new CCheckersClient(this);
  m_client = client;
  if (!client->LoadScripts(m_engine)) {
    m_client = nullptr;  // a scene script gave it back meanwhile: it is gone
    return;
  }
  if (m_engine) m_engine->NewGame();
}

void CCheckersApp::EndGame(int32_t result) {
  if (m_client && m_client->IsSettled()) return;
  if (m_networkGame && m_client && m_client->IsAwaitingPeer()) {
    m_client->Abandon();
    EndNetworkGame();
    return;
  }
  // Never in answer to the peer's end: that would echo between the two programs.
  const bool peerEnded = m_client && m_client->HasPeerEnded();
  if (m_networkGame && !peerEnded && m_network && m_network->GetState() == CNetworkManager::STATE_CONNECTED) {
    // The sign is the result: narrowed to 16 bits, 65536 would read as a draw.
    const int16_t sent = int16_t(result < 0 ? -1 : result > 0 ? 1 : 0);
    auto* gameOver = new CMessage;
    gameOver->SetType(NET_GAMEOVER);
    gameOver->Write(&sent, 2, TAG_SQUARE);
    m_network->Send(gameOver);
  }
  if (m_client) m_client->EndGame(result);
}

void CCheckersApp::EndNetworkGame() {
  if (m_network) m_network->Disconnect();
  m_networkGame = 0;
}

void CCheckersApp::UpdateCamera() {
  if (m_camera) m_camera->Update();
}

ICamera* CCheckersApp::GetViewCamera() const { return m_camera ? m_camera->GetCamera() : nullptr; }

bool CCheckersApp::GetRuleSettings(RuleSettings& settings) {
  if (!m_settings) return false;
  settings.mustJump = m_settings->m_mustJump;
  settings.level = m_settings->m_diffLevel[1];
  settings.secondPlayerType = m_settings->m_playerType[1];
  return true;
}

void CCheckersApp::AddMove(int from, int to, int pieceCode, char kind) {
  if (CScores* scores = GetScores()) scores->AddMove(from, to, pieceCode, kind);
}
