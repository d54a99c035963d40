// Window classes and windows on a video driver without OpenGL (SDL's dummy driver).
#include <gtest/gtest.h>
#include <stdlib.h>

#include "win32/window.h"

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

WNDCLASSA ClassNamed(const char* name) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = name;
  return windowClass;
}

TEST(WindowClass, IsRegisteredOnceAndFreedOnlyWithoutWindows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // before the layer's first window
  const WNDCLASSA windowClass = ClassNamed("QuorvaneClassTest");
  ASSERT_NE(0, RegisterClassA(&windowClass));
  EXPECT_EQ(0, RegisterClassA(&windowClass));
  const WNDCLASSA otherCase = ClassNamed("QUORVANECLASSTEST");
  EXPECT_EQ(0, RegisterClassA(&otherCase));

  // The dummy driver has no OpenGL, and still gives a window.
  HWND window = CreateWindowExA(0, "quorvaneclasstest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  EXPECT_NE(nullptr, GetSDLWindow(window));
  EXPECT_FALSE(UnregisterClassA("QuorvaneClassTest", nullptr));  // a window of the class is open
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_TRUE(UnregisterClassA("QuorvaneClassTest", nullptr));
  EXPECT_FALSE(UnregisterClassA("QuorvaneClassTest", nullptr));
  EXPECT_EQ(nullptr, CreateWindowExA(0, "QuorvaneClassTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                     nullptr, nullptr, nullptr));
  EXPECT_NE(0, RegisterClassA(&windowClass));
  EXPECT_TRUE(UnregisterClassA("QuorvaneClassTest", nullptr));
  MSG pending;
  while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
