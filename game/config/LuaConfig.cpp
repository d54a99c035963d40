/*
 * Runs a script in a fresh Lua state and keeps that state open, so the getters look globals up on
 * demand. Before a Load, and for a nil global, they return the default. Each read pushes one value
 * through PushGlobal and pops it again, leaving the stack as it was.
 */
#include "config/LuaConfig.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "lua/LuaBridge.h"

namespace {
// The locations a script's load and run errors have always named.
const char kErrorFile[] = "LuaConfig";
const int kLoadErrorLine = 56;
const int kCallErrorLine = 63;
}  // namespace

CLuaConfig::~CLuaConfig() {
  if (m_state) lua_close(m_state);
}

bool CLuaConfig::Load(const char* name) {
  // A throw further down leaves the new state in m_state; the next Load or the destructor closes
  // it.
  if (m_state) lua_close(m_state);
  m_texts.clear();
  m_state = luaL_newstate();
  if (!m_state) THROW_ERROR("Lua Error - LuaConfig Load\nScript Name:%s\nError Message:%s\n", name, "out of memory");
  LuaOpenLibrary(m_state, luaopen_base);
  LuaOpenLibrary(m_state, luaopen_io);
  LuaOpenLibrary(m_state, luaopen_string);
  LuaOpenLibrary(m_state, luaopen_math);

  const std::string path = ResolvePath((std::string("Scripts\\") + name).c_str());
  if (luaL_loadfile(m_state, path.c_str()) != 0)
    THROW_ERROR_AT(kErrorFile, kLoadErrorLine, "Lua Error - LuaConfig Load\nScript Name:%s\nError Message:%s\n", name,
                   lua_tostring(m_state, -1));
  if (LuaProtectedCall(m_state, 0, LUA_MULTRET) != 0)
    THROW_ERROR_AT(kErrorFile, kCallErrorLine, "Lua Error - LuaConfig Call\nScript Name:%s\nError Message:%s\n", name,
                   lua_tostring(m_state, -1));
  lua_settop(m_state, 0);  // a script's return values are not configuration
  return true;
}

bool CLuaConfig::PushGlobal(const char* key) {
  if (!m_state) return false;
  lua_getglobal(m_state, key);
  if (lua_isnil(m_state, -1)) {
    lua_pop(m_state, 1);
    return false;
  }
  return true;
}

const char* CLuaConfig::GetString(const char* key, const char* defaultValue) {
  if (!PushGlobal(key)) return defaultValue;
  const char* text = lua_tostring(m_state, -1);
  const char* kept = nullptr;
  if (text) {
    // Copied before the pop: for a number, lua_tostring makes a string that only the stack holds.
    // A deque does not move its elements as it grows, so pointers handed out earlier stay good.
    m_texts.emplace_back(text, lua_strlen(m_state, -1));
    kept = m_texts.back().c_str();
  }
  lua_pop(m_state, 1);
  return kept;
}

double CLuaConfig::GetNumber(const char* key, double defaultValue) {
  if (!PushGlobal(key)) return defaultValue;
  // A value that is neither a number nor numeric text, such as a table, reads as 0, not as the
  // default.
  double value = lua_tonumber(m_state, -1);
  lua_pop(m_state, 1);
  // 1/0 or 0/0 in a script would carry on through every sum made of it.
  return std::isfinite(value) ? value : defaultValue;
}

int CLuaConfig::GetInt(const char* key, int defaultValue) {
  double value = GetNumber(key, defaultValue);
  // Out-of-range numbers would make the conversion undefined; they saturate instead.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

float CLuaConfig::GetFloat(const char* key, float defaultValue) {
  const double value = GetNumber(key, defaultValue);
  const double largest = std::numeric_limits<float>::max();
  // Clamped before narrowing, since converting a double beyond float's range is undefined: 1e300
  // gives about 3.4e38.
  return static_cast<float>(std::max(-largest, std::min(value, largest)));
}

bool CLuaConfig::GetBool(const char* key, bool defaultValue) {
  if (!PushGlobal(key)) return defaultValue;
  // lua_tonumber gives 0 for a Lua boolean, so a script switches this on with 1, not with true.
  bool value = lua_tonumber(m_state, -1) == 1;
  lua_pop(m_state, 1);
  return value;
}
