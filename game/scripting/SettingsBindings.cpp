// The game options, levels, players' types, names and avatars, the scene scripts and the network
// address, as the settings hold them.
#include <string>

#include "client/CheckersClient.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {

// Player 0, player 1, or null for any other index: such an index addresses no setting.
int32_t* PlayerSlot(int32_t (&values)[2], int32_t index) { return index == 0 || index == 1 ? &values[index] : nullptr; }

int PushText(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int PushNumber(lua_State* L, double value) {
  lua_pushnumber(L, value);
  return 1;
}

using TextGetter = std::string (CGameSettings::*)() const;
using TextSetter = void (CGameSettings::*)(std::string);

int PushSetting(lua_State* L, TextGetter get) { return PushText(L, (Settings(L).*get)()); }

int SetSetting(lua_State* L, TextSetter set) {
  const char* text = LuaCheckString(L, 1);
  (Settings(L).*set)(text);
  return 0;
}

// The avatar of the player's or the hotseat's name; asking for it creates the name's record.
int PushAvatar(lua_State* L, TextGetter name) {
  CGameSettings& settings = Settings(L);
  CScores& scores = Scores(L);
  return PushNumber(L, scores.GetAvatar((settings.*name)()));
}

int SetAvatar(lua_State* L, TextGetter name) {
  const int32_t avatar = LuaCheckInt(L, 1);
  CGameSettings& settings = Settings(L);
  CScores& scores = Scores(L);
  scores.SetAvatar(avatar, (settings.*name)());
  return 0;
}

}  // namespace

int w_GetTutorialLevel(lua_State* L) { return PushNumber(L, Settings(L).m_tutorLevel); }

// The help shown while playing follows the level: 1 the legal moves, 2 also hints, 3 also the
// tutorial; any other level none of them.
int w_SetTutorialLevel(lua_State* L) {
  const int32_t level = LuaCheckInt(L, 1);
  CGameSettings& settings = Settings(L);
  settings.m_tutorLevel = level;
  const bool known = level >= 1 && level <= 3;
  settings.m_showLegal = known ? 1 : 0;
  settings.m_showHint = known && level >= 2 ? 1 : 0;
  settings.m_showTutorial = known && level >= 3 ? 1 : 0;
  return 0;
}

// An index other than 0 and 1 reads 0.
int w_GetDifficultyLevel(lua_State* L) {
  const int32_t index = LuaOptInt(L, 1, 0);
  const int32_t* level = PlayerSlot(Settings(L).m_diffLevel, index);
  return PushNumber(L, level ? *level : 0);
}

int w_SetDifficultyLevel(lua_State* L) {
  const int32_t value = LuaCheckInt(L, 1);
  const int32_t index = LuaOptInt(L, 2, 0);
  if (int32_t* level = PlayerSlot(Settings(L).m_diffLevel, index)) *level = value;
  return 0;
}

// 0 for player 0, any other number for player 1. Between games the settings' types; a game in
// progress answers with its players' own.
int w_GetPlayerType(lua_State* L) {
  const int32_t index = LuaCheckInt(L, 1);
  const int seat = index == 0 ? 0 : 1;
  const CCheckersClient* client = CCheckersClient::GetInstance();
  if (const CPlayer* player = client ? client->GetPlayer(seat) : nullptr) return PushNumber(L, player->type);
  return PushNumber(L, Settings(L).m_playerType[seat]);
}

int w_SetPlayerType(lua_State* L) {
  const int32_t index = LuaCheckInt(L, 1);
  const int32_t value = LuaCheckInt(L, 2);
  if (int32_t* type = PlayerSlot(Settings(L).m_playerType, index)) *type = value;
  return 0;
}

int w_GetPlayerName(lua_State* L) { return PushSetting(L, &CGameSettings::GetPlayerName); }
int w_SetPlayerName(lua_State* L) { return SetSetting(L, &CGameSettings::SetPlayerName); }
int w_GetPlayerAvatar(lua_State* L) { return PushAvatar(L, &CGameSettings::GetPlayerName); }
int w_SetPlayerAvatar(lua_State* L) { return SetAvatar(L, &CGameSettings::GetPlayerName); }
int w_GetHotseatName(lua_State* L) { return PushSetting(L, &CGameSettings::GetHotseatName); }
int w_SetHotseatName(lua_State* L) { return SetSetting(L, &CGameSettings::SetHotseatName); }
int w_GetHotseatAvatar(lua_State* L) { return PushAvatar(L, &CGameSettings::GetHotseatName); }
int w_SetHotseatAvatar(lua_State* L) { return SetAvatar(L, &CGameSettings::GetHotseatName); }
int w_GetPieceVariation(lua_State* L) { return PushSetting(L, &CGameSettings::GetPieceVariation); }
int w_SetPieceVariation(lua_State* L) { return SetSetting(L, &CGameSettings::SetPieceVariation); }

int w_GetJumpRequiredWhenPossible(lua_State* L) {
  LuaPushFlag(L, Settings(L).m_mustJump != 0);
  return 1;
}

int w_SetJumpRequiredWhenPossible(lua_State* L) {
  const bool mustJump = LuaCheckNumber(L, 1) != 0;
  Settings(L).m_mustJump = mustJump ? 1 : 0;
  return 0;
}

int w_SetEnvScript(lua_State* L) { return SetSetting(L, &CGameSettings::SetEnvScript); }
int w_SetPieceScript(lua_State* L) { return SetSetting(L, &CGameSettings::SetPieceScript); }

// A scene stored as an empty name reads as "None".
int w_GetEnvScript(lua_State* L) {
  const std::string script = Settings(L).GetEnvScript();
  return PushText(L, script.empty() ? "None" : script);
}

int w_GetPieceScript(lua_State* L) { return PushSetting(L, &CGameSettings::GetPieceScript); }

int w_GetUnlockLevel(lua_State* L) { return PushNumber(L, Settings(L).m_unlockLevel); }

int w_SetUnlockLevel(lua_State* L) {
  const int32_t level = LuaCheckInt(L, 1);
  Settings(L).m_unlockLevel = level;
  return 0;
}

int w_GetIPAddr(lua_State* L) { return PushSetting(L, &CGameSettings::GetIPAddress); }
int w_SetIPAddr(lua_State* L) { return SetSetting(L, &CGameSettings::SetIPAddress); }

}  // namespace bindings
