// The engine's application base: the game derives from it, and the GUI reaches the game only
// through it (the mouse state and the screen size). It owns the GUI side of the frame: the cursor
// and the GUI manager, their update and drawing, and the keys and events sent to the GUI.
#pragma once

#include <cstdint>

#include "core/Singleton.h"

struct lua_State;
class IV9Font;

class CBaseGame : public Singleton<CBaseGame> {
 public:
  CBaseGame() : Singleton<CBaseGame>(this) {}
  CBaseGame(const CBaseGame&) = delete;
  CBaseGame& operator=(const CBaseGame&) = delete;
  // Releases the debug font.
  virtual ~CBaseGame();

  // The cursor and a new GUI manager in the game's Lua state, which then runs "StartGUI.lua". A
  // GUI manager there was is deleted first, so neither this nor Shutdown is for a GUI handler.
  virtual bool Init(lua_State* L);
  // Deletes the GUI manager and the cursor.
  virtual bool Shutdown();
  // The GUI, then the cursor follows the mouse.
  virtual bool Update(float dt);
  // The current screen and the cursor, antialiasing off meanwhile.
  virtual bool Render();
  // False without a current screen.
  virtual bool OnKey(int key);
  virtual bool RunGUI(const char* script);
  // Every screen again, after a change of display mode.
  virtual void Layout();
  // In debug mode every screen writes each item's id over it; the font is made on the first switch on.
  virtual void SetDebugMode(bool on);
  virtual void FireEvent(int event, int id, float f1, float f2, float f3, float f4);
  // The current screen's coordinate divisors; 1 and 1 without one.
  virtual void GetCoordScale(float* sx, float* sy);
  // Whether the mouse was over an item of the current screen at the last update.
  virtual bool IsMouseOverGUI();
  virtual void ShowCursor(bool visible);
  // The mouse in pixels of the client area; buttons: bit 0 left, bit 1 right.
  virtual void GetInputState(int* x, int* y, uint32_t* buttons) = 0;
  // Where the left button last went down, in the same pixels: the pointer may have moved on
  // before the frame that sees the press.
  virtual void GetLeftPressPosition(int* x, int* y) = 0;
  virtual void GetScreenSize(uint32_t* width, uint32_t* height) = 0;

  // What the GUI asks of the application, with a plain answer while there is none: the screen
  // size (640 x 480), the mouse (0, 0, no buttons), the left press (0, 0).
  static void QueryScreenSize(uint32_t* width, uint32_t* height);
  static void QueryInputState(int* x, int* y, uint32_t* buttons);
  static void QueryLeftPressPosition(int* x, int* y);
  static bool IsDebugMode() { return s_debugMode; }
  // Null until debug mode was first switched on, or when the font could not be made.
  static IV9Font* GetDebugFont() { return s_debugFont; }

 private:
  // Process-wide, as the application is.
  static inline bool s_debugMode = false;
  static inline IV9Font* s_debugFont = nullptr;
};
