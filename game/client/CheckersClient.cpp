// The client's lifetime, the game's set-up from the scripts, and the end of the game.
#include "client/CheckersClient.h"

#include <win32/paths.h>

#include <cstdio>

#include "Graphics/IGraphicsRenderer.h"
#include "client/ClientEventQueue.h"
#include "client/GameObject.h"
#include "client/GroundPlane.h"
#include "client/IClientHost.h"
#include "client/Piece.h"
#include "client/SkyDome.h"
#include "config/ParticleSystem.h"
#include "core/CError.h"
#include "lua/LuaBridge.h"
#include "network/NetworkManager.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"

namespace {

// The engine that keeps move scores; null for any other.
CCheckersEngine* ScoringEngine(CRulesEngine* engine) { return dynamic_cast<CCheckersEngine*>(engine); }

}  // namespace

CCheckersClient::CCheckersClient(IClientHost* host) : Singleton<CCheckersClient>(this), m_host(host) {}

CCheckersClient::~CCheckersClient() {
  // A client discarded while a newer one started its game leaves the newer one's process-wide
  // state alone: the engine's listener, the queued events, the piece registries, the effects.
  const bool current = GetInstance() == this;
  // The engine would otherwise keep a pointer to this client for its move scores. m_engine is
  // still null when LoadScripts was never called.
  if (current && m_engine) {
    m_engine->SetEventCallback(nullptr);
    if (CCheckersEngine* scoring = ScoringEngine(m_engine)) scoring->SetMoveScores(nullptr);
  }
  // Unlike the unique_ptr members, the lights do not free themselves. With no renderer left, only
  // the list is emptied.
  if (!m_lights.empty())
    if (IGraphicsRenderer* renderer = GetRenderer())
      for (ILight* light : m_lights) renderer->DestroyLight(light);
  m_lights.clear();
  if (current) {
    CClientEventQueue::GetInstance()->Clear();
    CPiece::ClearRegistry();
    ReleaseAllParticles();
  }
}

void CCheckersClient::Discard(CCheckersClient* client) {
  if (!client) return;
  if (client->m_busy > 0)
    client->m_discarded = true;
  else
    delete client;
}

bool CCheckersClient::LoadScripts(CRulesEngine* engine) {
  // Declared first so that it is destroyed last. On any way out, a throw included, its destructor
  // may delete this client, so no member may be touched after it.
  Busy busy(this);
  m_engine = engine;
  m_settings = m_host->GetSettings();
  m_network = CNetworkManager::GetInstance();

  RunSceneScript("Scripts\\" + (m_settings ? m_settings->GetEnvScript() : std::string()));
  // A script can lead to Discard. The client still exists at this point because busy holds it, but
  // the set-up must not go on.
  if (m_discarded) return false;
  RunSceneScript("Scripts\\" + (m_settings ? m_settings->GetPieceScript() : std::string()));
  if (m_discarded) return false;

  for (int seat = 0; seat < 2; ++seat) {
    m_players[seat].reset(new CPlayer);
    m_players[seat]->Init(m_settings ? m_settings->m_playerType[seat] : CPlayer::kPerson, seat, engine);
  }
  StartNetPhase();
  CreatePieces();
  // Events left from an earlier game are dropped before the engine's callback is attached, so they
  // cannot act on the new pieces.
  CClientEventQueue::GetInstance()->Clear();
  if (m_engine) {
    m_engine->SetEventCallback(&CCheckersClient::PostEvent);
    if (CCheckersEngine* scoring = ScoringEngine(m_engine)) scoring->SetMoveScores(this);
  }
  SyncPieces();
  ResetSelection();
  return true;
}

void CCheckersClient::RunSceneScript(const std::string& path) {
  lua_State* L = m_host->GetLuaState();
  // The chunk may return any number of values, so the old stack height is kept and restored on
  // success and on failure alike.
  const int top = lua_gettop(L);
  if (luaL_loadfile(L, ResolvePath(path.c_str()).c_str()) != 0) {
    // The text is copied before the stack is cut back, because Lua may free a string that is no
    // longer on it. An error value that is not a string gives an empty message.
    const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, top);
    THROW_ERROR("Lua Error - User Interface Load\nScript Name:%s\nError Message:%s\n", path.c_str(), message.c_str());
  }
  if (LuaProtectedCall(L, 0, LUA_MULTRET) != 0) {
    const std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, top);
    THROW_ERROR("Lua Error - User Interface Init\nScript Name:%s\nError Message:%s\n", path.c_str(), message.c_str());
  }
  lua_settop(L, top);
}

CPlayer* CCheckersClient::GetPlayer(int index) const {
  // Any other index gives null instead of reading past the array, and AddMoveScore then ignores
  // the score.
  return index == 0 || index == 1 ? m_players[index].get() : nullptr;
}

void CCheckersClient::AddMoveScore(int player, float delta) {
  if (CPlayer* seat = GetPlayer(player)) seat->score += delta;
}

void CCheckersClient::EnterGameOver() {
  m_gameOver = true;
  ResetSelection();
}

void CCheckersClient::EndGame(int32_t result) {
  if (IsSettled()) return;
  // Set before anything is written, so a second call returns above even if this one is interrupted
  // by an error.
  m_recorded = true;
  EnterGameOver();
  const int sign = result < 0 ? -1 : result > 0 ? 1 : 0;
  CScores* scores = GetScores();
  std::string names[2];
  for (int i = 0; i < 2; ++i) {
    const CPlayer* player = m_players[i].get();
    const CPlayer* other = m_players[1 - i].get();
    // A seat without a player keeps an empty name in the game record and adds no result.
    if (!player) continue;
    // If the first side wins, sign is 1: a computer in seat 1 books 1 for its opponent, a win,
    // while a computer in seat 0 books -1, a loss.
    if (player->type == CPlayer::kComputer) {
      const int level = m_settings ? m_settings->m_diffLevel[i] : 1;
      char name[32];
      std::snprintf(name, sizeof name, "AI Level %d", level);
      names[i] = name;
      // The result from the side of the one who played the computer: the sign counts for the first side.
      if (scores && other) scores->AddResultVsComputer(other->GetName(), i == 1 ? sign : -sign, level);
    } else if (player->type == CPlayer::kNetwork) {
      names[i] = "Network " + player->GetName();
    } else {
      names[i] = player->GetName();
      if (scores) scores->UpdateArcadeScore(names[i], LuaToInt32(double(player->score) + 0.5));
    }
  }
  // Runs after the loop, when both names are complete and the results are in, so one Save stores
  // them together.
  if (scores) {
    scores->WritePDN("games.PDN", "a", names[0], names[1], sign);
    scores->Save();
  }
  ResetSeatSettings();
}

void CCheckersClient::Abandon() {
  // Whichever of EndGame and Abandon comes first decides; the other then does nothing.
  if (IsSettled()) return;
  m_abandoned = true;
  EnterGameOver();
  ResetSeatSettings();
}

void CCheckersClient::ResetSeatSettings() {
  if (!m_settings) return;
  // LoadScripts takes the seat types from these settings, so a network seat of this game does not
  // carry over into the next.
  m_settings->m_playerType[0] = CPlayer::kPerson;
  m_settings->m_playerType[1] = CPlayer::kComputer;
}
