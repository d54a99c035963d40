// The seam between C++ and Lua 5.1.
//
// Lua raises errors with longjmp, which skips C++ destructors, and a C++ exception must never
// unwind through Lua's C frames. So:
// - every function Lua can call is registered from a table of LuaEntry<F>(name), which runs F
//   inside LuaGuard: a CError* is kept for the caller of LuaProtectedCall, any other C++
//   exception becomes a Lua error with its text;
// - a bound function reads and checks all of its arguments with the readers below before it
//   makes any object with a destructor, so an argument error never jumps over one.
#pragma once

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstddef>
#include <cstdint>
#include <exception>

#include "core/CError.h"

// Keeps error for the LuaProtectedCall under way on this state and pushes its text as the Lua
// error value. A later kept error replaces (and deletes) an earlier one.
void LuaKeepError(lua_State* L, CError* error);

// lua_pcall. When the call failed with the error a guarded function kept, that CError* is thrown
// again unchanged; an error a script caught with its own pcall is dropped. Otherwise returns
// lua_pcall's result (0, or a Lua error with its message on the stack).
int LuaProtectedCall(lua_State* L, int nargs, int nresults);

template <lua_CFunction F>
int LuaGuard(lua_State* L) {
  try {
    return F(L);
  } catch (CError* error) {
    LuaKeepError(L, error);
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  } catch (...) {
    lua_pushstring(L, "unknown C++ exception");
  }
  // Raised outside the handlers, so no C++ frame is left alive under the long jump.
  return lua_error(L);
}

// One function of a registration table. Made only by LuaEntry, so nothing is registered raw.
class LuaFunction {
 public:
  const char* Name() const { return m_name; }
  lua_CFunction Function() const { return m_function; }

 private:
  constexpr LuaFunction(const char* name, lua_CFunction function) : m_name(name), m_function(function) {}
  template <lua_CFunction F>
  friend constexpr LuaFunction LuaEntry(const char* name);

  const char* m_name;
  lua_CFunction m_function;
};

template <lua_CFunction F>
constexpr LuaFunction LuaEntry(const char* name) {
  return LuaFunction(name, &LuaGuard<F>);
}

// Registers every function of the table as a global, in table order.
void LuaRegister(lua_State* L, const LuaFunction* table, size_t count);
template <size_t N>
void LuaRegister(lua_State* L, const LuaFunction (&table)[N]) {
  LuaRegister(L, table, N);
}

// Opens one standard library as Lua 5.1 requires (through lua_call), e.g. LuaOpenLibrary(L, luaopen_base).
void LuaOpenLibrary(lua_State* L, lua_CFunction open);

// Numbers to integers, defined for every double: truncated toward zero, NaN as 0, values beyond
// the range held at its ends.
int32_t LuaToInt32(double value);
// An id: a negative integer as its 32-bit two's-complement pattern (-1 is 4294967295), so that
// ids handed to scripts as unsigned numbers come back as themselves; truncated toward zero, NaN
// as 0, values beyond -2^31 .. 2^32 - 1 held at its ends.
uint32_t LuaToId(double value);

// Argument readers. The Check forms raise a Lua error for a missing or wrong argument, the Opt
// forms give the default for a missing (nil or absent) one, the To forms read anything that is
// not a number as 0.
double LuaCheckNumber(lua_State* L, int index);
double LuaOptNumber(lua_State* L, int index, double fallback);
inline float LuaCheckFloat(lua_State* L, int index) { return static_cast<float>(LuaCheckNumber(L, index)); }
inline float LuaOptFloat(lua_State* L, int index, float fallback) {
  return static_cast<float>(LuaOptNumber(L, index, fallback));
}
inline int32_t LuaCheckInt(lua_State* L, int index) { return LuaToInt32(LuaCheckNumber(L, index)); }
inline int32_t LuaOptInt(lua_State* L, int index, int32_t fallback) {
  return LuaToInt32(LuaOptNumber(L, index, fallback));
}
// lua_tonumber: a missing or non-numeric argument is 0.
inline double LuaToNumber(lua_State* L, int index) { return lua_tonumber(L, index); }
inline int32_t LuaToInt(lua_State* L, int index) { return LuaToInt32(lua_tonumber(L, index)); }
// The text and its length; a number is converted in place, as Lua does.
const char* LuaCheckString(lua_State* L, int index, size_t* length = nullptr);
// nullptr when absent or nil.
const char* LuaOptString(lua_State* L, int index, size_t* length = nullptr);

// Results.
inline void LuaPushFlag(lua_State* L, bool on) { lua_pushnumber(L, on ? 1 : 0); }
