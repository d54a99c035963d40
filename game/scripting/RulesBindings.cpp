// The rules engine: the computer's level table, the side to move, the draw test and a board set
// up by a script.
#include "records/GameSettings.h"
#include "rules/RulesEngine.h"
#include "rules/Search.h"
#include "scripting/Bindings.h"

namespace bindings {

// Levels 1 to 10 only; the change holds for the rest of the run.
int w_ConfigureLevel(lua_State* L) {
  const int32_t level = LuaCheckInt(L, 1);
  const int32_t depth = LuaCheckInt(L, 2);
  const int32_t percent = LuaCheckInt(L, 3);
  ConfigureLevel(level, depth, percent);
  return 0;
}

// The computer's level becomes the one the engine plays at.
int w_RestoreLevel(lua_State* L) {
  CRulesEngine& engine = Engine(L);
  Settings(L).m_diffLevel[1] = engine.GetLevel();
  return 0;
}

// 0 the first side, 1 the second.
int w_GetCurrentPlayer(lua_State* L) {
  lua_pushnumber(L, Engine(L).GetSideToMove());
  return 1;
}

int w_IsDraw(lua_State* L) {
  LuaPushFlag(L, Engine(L).IsDraw());
  return 1;
}

int w_ClearBoard(lua_State* L) {
  Engine(L).ClearBoard();
  return 0;
}

// x and y (0 to 7) as the scripts count them, from the other corner of the board; others would
// wrap into a real square.
int w_PlacePiece(lua_State* L) {
  const int32_t x = LuaCheckInt(L, 1);
  const int32_t y = LuaCheckInt(L, 2);
  const int32_t piece = LuaCheckInt(L, 3);
  CRulesEngine& engine = Engine(L);
  if (x < 0 || x > 7 || y < 0 || y > 7) return 0;
  engine.PlacePiece(engine.PackSquare(int8_t(7 - y), int8_t(7 - x)), int8_t(piece));
  return 0;
}

}  // namespace bindings
