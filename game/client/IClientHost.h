// What a game client needs of the application beyond the GUI (which it reaches through CBaseGame):
// the Lua state its scene scripts run in, the settings, the orbit camera and the text console. CCheckersApp
// implements it; the client's suites give a small one of their own.
#pragma once

struct lua_State;
class CGameSettings;
class CTextConsole;
class ICamera;

class IClientHost {
 public:
  virtual lua_State* GetLuaState() const = 0;
  // Null while the application has none.
  virtual CGameSettings* GetSettings() const = 0;
  // One frame of the orbit camera: the mouse turns and moves it.
  virtual void UpdateCamera() = 0;
  // The camera the board is seen through, the one squares are picked with; may be null.
  virtual ICamera* GetViewCamera() const = 0;
  // Where the peer's chat lines go; null while there is none.
  virtual CTextConsole* GetConsole() const { return nullptr; }

 protected:
  ~IClientHost() = default;
};
