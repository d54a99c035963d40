// A configuration written as a Lua script: it runs once in a state of its own (standard libraries
// only) and assigns globals, which are then read one by one with defaults for missing ones.
#pragma once

#include <deque>
#include <string>

struct lua_State;

class CLuaConfig {
 public:
  CLuaConfig() = default;
  CLuaConfig(const CLuaConfig&) = delete;
  CLuaConfig& operator=(const CLuaConfig&) = delete;
  virtual ~CLuaConfig();

  // Runs "Scripts\" + name; true, or throws a CError* for a missing file or a script error.
  bool Load(const char* name);

  // The global's text; null for a value that has none. Valid until the next Load.
  const char* GetString(const char* key, const char* defaultValue);
  // A number that is not finite gives the default too; one beyond the type's range saturates.
  int GetInt(const char* key, int defaultValue);  // truncated toward zero
  float GetFloat(const char* key, float defaultValue);
  bool GetBool(const char* key, bool defaultValue);  // true only for the number 1

 private:
  // Pushes the global; false (and nothing pushed) when it is nil.
  bool PushGlobal(const char* key);
  double GetNumber(const char* key, double defaultValue);

  lua_State* m_state = nullptr;
  std::deque<std::string> m_texts;  // what GetString handed out: values are popped, not left on the stack
};
