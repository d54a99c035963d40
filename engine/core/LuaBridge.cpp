/*
 * Carries a CError* across Lua calls and registers C functions. LuaKeepError puts the error in the
 * registry, and LuaProtectedCall throws it again once lua_pcall has returned.
 */
#include "LuaBridge.h"

namespace {
char g_keptErrorKey;  // its address keys the kept error in the Lua registry

// Clears the entry, so the caller owns the error and it is not thrown twice; null when none is
// kept.
CError* TakeKeptError(lua_State* L) {
  lua_pushlightuserdata(L, &g_keptErrorKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  CError* error = static_cast<CError*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (error) {
    lua_pushlightuserdata(L, &g_keptErrorKey);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  return error;
}
}  // namespace

void LuaKeepError(lua_State* L, CError* error) {
  delete TakeKeptError(L);  // only the newest error is thrown again
  lua_pushlightuserdata(L, &g_keptErrorKey);
  lua_pushlightuserdata(L, error);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushstring(L, error->Text().c_str());
}

int LuaProtectedCall(lua_State* L, int nargs, int nresults) {
  int status = lua_pcall(L, nargs, nresults, 0);
  // Checked even on status 0, since a script's own pcall may have swallowed the Lua error.
  if (CError* error = TakeKeptError(L)) {
    if (status != 0) lua_pop(L, 1);
    throw error;
  }
  return status;
}

void LuaRegister(lua_State* L, const LuaFunction* table) {
  // The table ends at a null name; a null table registers nothing.
  for (; table && table->name; ++table) lua_register(L, table->name, table->function);
}

void LuaOpenLibrary(lua_State* L, lua_CFunction open) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 0);
}
