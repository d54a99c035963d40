// The seam between C++ and Lua 5.1. A CError* must never unwind through Lua's C frames: every
// function registered with Lua runs inside LuaGuard, which keeps the error and raises a Lua error
// in its place, and LuaProtectedCall throws the kept error again, unchanged, once Lua is left.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "CError.h"

// Keeps error for the next LuaProtectedCall on this state and pushes its text as the Lua error.
void LuaKeepError(lua_State* L, CError* error);

// lua_pcall; a CError* kept during the call is thrown again. Otherwise returns lua_pcall's result
// (0, or a Lua error with its message on the stack).
int LuaProtectedCall(lua_State* L, int nargs, int nresults);

template <lua_CFunction F>
int LuaGuard(lua_State* L) {
  try {
    return F(L);
  } catch (CError* error) {
    LuaKeepError(L, error);
  }
  // Raised outside the handler, so no C++ frame is left alive under the long jump.
  return lua_error(L);
}

// A registration table entry; tables end with {nullptr, nullptr}.
struct LuaFunction {
  const char* name;
  lua_CFunction function;
};

// Registers each function of the table as a global.
void LuaRegister(lua_State* L, const LuaFunction* table);

// Opens one standard library as Lua 5.1 requires (through lua_call), e.g. LuaOpenLibrary(L, luaopen_base).
void LuaOpenLibrary(lua_State* L, lua_CFunction open);
