// The player records of "scores.dat". Every call that names a player creates that player's
// record when it has none.
#include <cstdio>

#include "records/Scores.h"
#include "scripting/Bindings.h"

namespace bindings {

int w_WriteScoreFile(lua_State* L) {
  Scores(L).Save();
  return 0;
}

int w_GetNumberOfPlayers(lua_State* L) {
  lua_pushnumber(L, Scores(L).GetPlayerCount());
  return 1;
}

// No result at all for a number that names no record.
int w_GetPlayerNameNumbered(lua_State* L) {
  const int32_t number = LuaCheckInt(L, 1);
  const char* name = Scores(L).GetPlayerName(number);
  if (!name) return 0;
  lua_pushstring(L, name);
  return 1;
}

int w_GetPlayerNumberForName(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  lua_pushnumber(L, Scores(L).FindPlayerNumber(name));
  return 1;
}

// The file is not saved here: WriteScoreFile does that.
int w_RemovePlayerNumbered(lua_State* L) {
  const int32_t number = LuaCheckInt(L, 1);
  LuaPushFlag(L, Scores(L).RemovePlayer(number));
  return 1;
}

// "wins:losses:draws" against the computer at that level.
int w_GetRecordForName_vsAI(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  const int32_t level = LuaCheckInt(L, 2);
  CScores& scores = Scores(L);
  const int won = scores.GetResultVsComputer(name, 1, level);
  const int lost = scores.GetResultVsComputer(name, -1, level);
  const int drawn = scores.GetResultVsComputer(name, 0, level);
  char text[48];
  std::snprintf(text, sizeof text, "%d:%d:%d", won, lost, drawn);
  lua_pushstring(L, text);
  return 1;
}

int w_SetArcadeScoreForName(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  const int32_t score = LuaCheckInt(L, 2);
  Scores(L).SetArcadeScore(name, score);
  return 0;
}

int w_GetArcadeScoreForName(lua_State* L) {
  const char* name = LuaCheckString(L, 1);
  lua_pushnumber(L, Scores(L).GetArcadeScore(name));
  return 1;
}

}  // namespace bindings
