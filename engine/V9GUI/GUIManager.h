// Runs the scripted GUI: the screens built so far, keyed by upper-cased script name, the current
// one, the script search, and every GUI event as a call of the current screen's Lua handler.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"

struct lua_State;
class ISound;
class UserInterface;

class GUIManager : public Singleton<GUIManager> {
 public:
  GUIManager();
  GUIManager(const GUIManager&) = delete;
  GUIManager& operator=(const GUIManager&) = delete;
  virtual ~GUIManager();

  // Registers the Lua GUI functions in L and runs "StartGUI.lua".
  bool Init(lua_State* L);
  // Makes the screen of that script current: a known one fires event 5 (or, without a handler,
  // runs its script again and fires 7); a new one is built by its script and fires 7.
  bool RunGUI(const char* script);
  // "handler(id,event,f1,f2,f3,f4);" to the current screen's handler, when it has one.
  void FireEvent(int event, int id, float f1, float f2, float f3, float f4);
  bool OnKey(int key);
  // The mouse (ReadMouse), then the current screen.
  bool Update(float dt);
  bool Render();
  // The frame's look at the mouse, the first step of Update: whether it is over the current
  // screen, the left button of this frame beside that of the frame before, and where it went down.
  void ReadMouse();
  bool IsMouseOverGUI() const { return m_mouseOver; }
  // Whether the left button went down in this frame (it was up in the frame before): a button or
  // a check box under the mouse takes such a press when it went down over it, also in the frame
  // the mouse arrived.
  bool LeftPressBegan() const { return m_leftDown && !m_leftDownBefore; }
  int LeftPressX() const { return m_leftPressX; }
  int LeftPressY() const { return m_leftPressY; }
  // Every screen, not only the current one.
  void Layout();
  // Screens in use by a walk or a Lua call under way are freed when it has ended.
  void DeleteAllScreens();

  void ScriptExecuteString(const char* text);
  // Drive and folder of name + "Scripts\" + file name + ".LUB", then ".LUA", then the same
  // without "Scripts\"; the first file that opens. Throws CError* when none does.
  std::string FindScript(const char* name);
  void RunScriptFile(const char* name, bool search);
  void RunString(const char* text);

  lua_State* GetLuaState() const { return m_lua; }
  UserInterface* GetCurrentScreen() const { return m_current; }
  // The current screen of the current manager, or null.
  static UserInterface* CurrentScreen() { return GetInstance() ? GetInstance()->m_current : nullptr; }
  float GetHoverDelay() const { return m_hoverDelay; }
  void SetHoverDelay(float seconds) { m_hoverDelay = seconds; }

  // The creator's references of the sounds that scripts hold by handle (loaded ones, and played
  // ones not released when done), given back by UnLoadSound or at the latest by the destructor.
  void HoldSound(ISound* sound);
  // The caller takes the held reference of sound id back; false when none is held.
  bool ForgetSound(uint32_t id);

 private:
  class Call;

  void FreeRetiredScreens();

  lua_State* m_lua = nullptr;
  UserInterface* m_current = nullptr;
  std::map<std::string, UserInterface*> m_screens;  // owned
  float m_hoverDelay = 1.0f;
  bool m_mouseOver = false;
  bool m_leftDown = false;  // at the last ReadMouse
  bool m_leftDownBefore = false;
  int m_leftPressX = 0, m_leftPressY = 0;  // at the last ReadMouse

  // Lua calls and walks under way; screens deleted meanwhile wait in m_retired.
  int m_calls = 0;
  std::vector<std::unique_ptr<UserInterface>> m_retired;
  std::map<uint32_t, ISound*> m_heldSounds;
};
