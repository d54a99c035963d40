// The installed screens in an application, headless unless a suite starts it otherwise: the title
// shown, the controls pressed as the GUI presses them, through the screen's handler with the
// item's id, or as a player presses them, with the mouse and the keys as the window sends them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "app/CheckersApp.h"
#include "support/AppTestHost.h"

namespace screenstest {

using testsupport::AppTestHost;

// A screen size, for the suites that run at several: named "<width>x<height>".
struct Size {
  int width, height;
};
inline std::string Name(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
inline void PrintTo(const Size& size, std::ostream* out) { *out << Name(size); }

class InstalledScreens : public ::testing::Test {
 public:
  void SetUp() override { Start(AppTestHost::Options()); }

  // The application on the run folder's data, at the stored resolution when one is given.
  void Start(AppTestHost::Options options, int width = 0, int height = 0) {
    options.runData = true;
    m_openGL = options.openGL;
    host.emplace(options);
    if (width > 0) {
      host->SetRegistryInt("SCREENWIDTH", DWORD(width));
      host->SetRegistryInt("SCREENHEIGHT", DWORD(height));
    }
    ASSERT_TRUE(host->StartInstalled());
    ASSERT_TRUE(host->Frame());
  }

  // A click on the item of the current screen named by the Lua expression.
  void Click(const std::string& handler, const std::string& item) {
    host->Run(handler + "(" + item + ", 0, 0, 0, 0, 0)");
    ASSERT_TRUE(host->Frame());
  }
  void Key(const std::string& handler, int key) {
    host->Run(handler + "(" + std::to_string(key) + ", 4, 0, 0, 0, 0)");
    ASSERT_TRUE(host->Frame());
  }
  // A name typed into the field and confirmed with Enter.
  void Type(const std::string& handler, const std::string& field, const std::string& name) {
    host->Run("ItemCommand(" + field + ", 'SetString', '" + name + "') " + handler + "(" + field + ", 9, 0, 0, 0, 0)");
  }
  std::string Text(const std::string& item) { return host->String("ItemCommand(" + item + ", 'GetString')"); }
  // Frames until the screen of that handler is current (the game screen waits for the last move).
  void AwaitScreen(const std::string& handler) {
    for (int i = 0; i < 400 && Screen() != handler; ++i) ASSERT_TRUE(host->Frame());
    ASSERT_EQ(handler, Screen());
  }
  // Whether the check box named by the expression is checked.
  bool Checked(const std::string& box) { return host->Number("ItemCommand(" + box + ", 'Get')") != 0; }
  // The current screen, by the handler it named.
  std::string Screen() {
    const char* handler = GUIManager::CurrentScreen() ? GUIManager::CurrentScreen()->GetEventHandler() : nullptr;
    return handler ? handler : "";
  }

  void OpenOptions() { Click("Title.OnEvent", "Title.ids.options"); }

  // The item of the current screen that the Lua expression names, or null.
  GUIItem* Item(const std::string& item) {
    UserInterface* screen = GUIManager::CurrentScreen();
    return screen ? screen->FindItem(uint32_t(host->Number(item))) : nullptr;
  }
  // The middle of the item in back-buffer pixels; false when the screen has no such item.
  bool Middle(const std::string& item, int* x, int* y) {
    GUIItem* target = Item(item);
    if (!target) return false;
    const int32_t* rect = target->GetRect();
    *x = (rect[0] + rect[2]) / 2;
    *y = (rect[1] + rect[3]) / 2;
    return true;
  }
  // The mouse onto the middle of the item, then its left button pressed and let go there: the
  // GUI's hit tests and the item's own tracking of the mouse decide what it does.
  void Press(const std::string& item) {
    int x = 0, y = 0;
    ASSERT_TRUE(Middle(item, &x, &y)) << item;
    PressAt(x, y);
  }
  // The same, but the mouse arrives, presses and lets go all between two frames (a touchpad's
  // tap, or any quick click during a slow frame).
  void Tap(const std::string& item) {
    int x = 0, y = 0;
    ASSERT_TRUE(Middle(item, &x, &y)) << item;
    ToWindow(&x, &y);
    host->Push(testsupport::MouseMotionEvent(x, y));
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, false, x, y));
    ASSERT_TRUE(host->Frame());
    host->Frame();
  }
  // Pressed at (x, y) of the back buffer, carried onto the middle of the item with the button
  // held and let go there; a frame after each step, or all of it between two frames.
  void DragOnto(const std::string& item, int x, int y, bool betweenTwoFrames = false) {
    int toX = 0, toY = 0;
    ASSERT_TRUE(Middle(item, &toX, &toY)) << item;
    ToWindow(&x, &y);
    ToWindow(&toX, &toY);
    host->Push(testsupport::MouseMotionEvent(x, y));
    ASSERT_TRUE(host->Frame());
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
    if (!betweenTwoFrames) {
      ASSERT_TRUE(host->Frame());
    }
    host->Push(testsupport::MouseMotionEvent(toX, toY));
    if (!betweenTwoFrames) {
      ASSERT_TRUE(host->Frame());
    }
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, false, toX, toY));
    ASSERT_TRUE(host->Frame());
    ASSERT_TRUE(host->Frame());
  }
  // (x, y) of the back buffer; on a display the window may be larger, with the picture scaled into
  // it and centred, as the OpenGL device shows it.
  void PressAt(int x, int y) {
    ToWindow(&x, &y);
    host->Push(testsupport::MouseMotionEvent(x, y));
    ASSERT_TRUE(host->Frame());
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
    ASSERT_TRUE(host->Frame());
    host->Push(testsupport::MouseButtonEvent(SDL_BUTTON_LEFT, false, x, y));
    // The release may end the program (Quit).
    host->Frame();
  }
  void ToWindow(int* x, int* y) {
    if (!m_openGL) return;
    uint32_t width = 0, height = 0;
    host->App()->GetScreenSize(&width, &height);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(host->WindowId()), &w, &h);
    if (width == 0 || height == 0 || w <= 0 || h <= 0) return;
    const double scale = std::min(double(w) / width, double(h) / height);
    *x = int((w - width * scale) / 2 + (*x + 0.5) * scale);
    *y = int((h - height * scale) / 2 + (*y + 0.5) * scale);
  }
  // Typed on the keyboard: text a character at a time, as a keyboard sends it (an SDL text event
  // holds at most 31 bytes), or one key down and up.
  void TypeText(const std::string& text) {
    for (char c : text) host->Push(testsupport::TextEvent(std::string(1, c).c_str()));
    ASSERT_TRUE(host->Frame());
  }
  void PressKey(SDL_Keycode key) {
    host->Push(testsupport::KeyEvent(key, true));
    host->Push(testsupport::KeyEvent(key, false));
    host->Frame();
  }

  std::optional<AppTestHost> host;

 private:
  bool m_openGL = false;
};

}  // namespace screenstest
