/*
 * Carries a C++ error across a Lua call and converts values between the two sides. LuaKeepError
 * stores an owned CError* and its text in two registry slots; LuaProtectedCall then compares a
 * failed call's error value with that text and either throws the pointer again or deletes it. The
 * other functions register globals, open libraries, read arguments and turn doubles into integers.
 */
#include "lua/LuaBridge.h"

#include <cmath>
#include <limits>

namespace {
// Their addresses key the kept error and the Lua value it was raised as in the registry.
char g_keptErrorKey;
char g_keptValueKey;

void SetRegistry(lua_State* L, void* key) {  // value on top of the stack, popped
  lua_pushlightuserdata(L, key);
  // Moves the key below the value, the order lua_rawset expects.
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void PushRegistry(lua_State* L, void* key) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

CError* TakeKeptError(lua_State* L) {
  PushRegistry(L, &g_keptErrorKey);
  CError* error = static_cast<CError*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (error) {
    lua_pushnil(L);
    SetRegistry(L, &g_keptErrorKey);
    lua_pushnil(L);
    SetRegistry(L, &g_keptValueKey);
  }
  return error;
}

// Whether the value at index is the one the kept error was raised as.
bool IsKeptValue(lua_State* L, int index) {
  // Made absolute, since the push below shifts negative indexes: with three values on the stack,
  // -1 becomes 3 and still names the error.
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  PushRegistry(L, &g_keptValueKey);
  bool same = lua_rawequal(L, index, -1) != 0;
  lua_pop(L, 1);
  return same;
}
}  // namespace

void LuaKeepError(lua_State* L, CError* error) {
  delete TakeKeptError(L);
  lua_pushlightuserdata(L, error);
  SetRegistry(L, &g_keptErrorKey);
  lua_pushstring(L, error->Text().c_str());
  // One copy goes into the registry, the other stays on the stack as the error value.
  lua_pushvalue(L, -1);
  SetRegistry(L, &g_keptValueKey);
}

int LuaProtectedCall(lua_State* L, int nargs, int nresults) {
  int status = lua_pcall(L, nargs, nresults, 0);
  // Compared before TakeKeptError, which clears both slots.
  bool reached = status != 0 && IsKeptValue(L, -1);
  if (CError* error = TakeKeptError(L)) {
    if (reached) {
      lua_pop(L, 1);
      throw error;
    }
    delete error;  // a script's own pcall handled it
  }
  return status;
}

void LuaRegister(lua_State* L, const LuaFunction* table, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    lua_pushstring(L, table[i].Name());
    lua_pushcclosure(L, table[i].Function(), 0);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
}

void LuaOpenLibrary(lua_State* L, lua_CFunction open) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 0);
}

int32_t LuaToInt32(double value) {
  if (std::isnan(value)) return 0;
  // The ends are handled before the cast, which is undefined for a double outside the range.
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);  // truncates toward zero
}

uint32_t LuaToId(double value) {
  // NaN fails this test and ends as 0 below. From 2^31 up the value converts directly, so
  // 3000000000 keeps its value, while -1 goes through int32_t and gives 4294967295.
  if (value >= 2147483648.0) return value >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(value);
  return static_cast<uint32_t>(LuaToInt32(value));
}

double LuaCheckNumber(lua_State* L, int index) { return luaL_checknumber(L, index); }

double LuaOptNumber(lua_State* L, int index, double fallback) { return luaL_optnumber(L, index, fallback); }

const char* LuaCheckString(lua_State* L, int index, size_t* length) { return luaL_checklstring(L, index, length); }

const char* LuaOptString(lua_State* L, int index, size_t* length) {
  return luaL_optlstring(L, index, nullptr, length);
}
