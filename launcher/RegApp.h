// The launcher: runs "Scripts\launch.lua", whose LaunchApp calls start programs and documents.
#pragma once

#include <string>

#include <windows.h>

struct lua_State;

class CRegApp {
 public:
  // The graphics-runtime check, then the start of file or the notice.
  virtual void LaunchFile(std::string file);
  virtual ~CRegApp();

  // Opens Lua, registers LaunchApp, loads and runs the script; throws CError* when either fails.
  void Run(HINSTANCE instance);

 private:
  HINSTANCE m_instance = nullptr;
  lua_State* m_lua = nullptr;
};

// The CRegApp whose Run is running.
CRegApp* GetLauncher();

// Lua: LaunchApp(path [, shell]). A non-zero shell starts path at once; otherwise it is checked.
int LaunchApp(lua_State* L);

void StartApp(std::string path, bool shell);
