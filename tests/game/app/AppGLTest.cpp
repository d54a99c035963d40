// The application on the display, drawing through OpenGL: a stored resolution the desktop cannot
// show starts letterboxed, and the mouse reaches the game in back-buffer pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/CheckersApp.h"
#include "app/InputState.h"
#include "support/AppTestHost.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

namespace {

using namespace testsupport;

TEST(AppOnTheDisplay, AResolutionLargerThanTheDesktopIsScaledIntoIt) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  AppTestHost::Options options;
  options.openGL = true;
  AppTestHost host(options);
  SDL_DisplayMode desktop;
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO));
  ASSERT_EQ(0, SDL_GetDesktopDisplayMode(0, &desktop));
  // Larger than the desktop both ways, and of another shape, so there are bars.
  const int width = desktop.w + 320, height = desktop.h * 2;
  host.SetRegistryInt("SCREENWIDTH", DWORD(width));
  host.SetRegistryInt("SCREENHEIGHT", DWORD(height));
  ASSERT_TRUE(host.Start("AddTextToConsole('letterboxed')\n"));
  EXPECT_TRUE(host.boxes.empty());
  uint32_t w = 0, h = 0;
  host.App()->GetScreenSize(&w, &h);
  EXPECT_EQ(uint32_t(width), w);
  EXPECT_EQ(uint32_t(height), h);
  ASSERT_TRUE(host.Frame());

  // The window covers the desktop; its centre is the back buffer's centre.
  int windowWidth = 0, windowHeight = 0;
  ASSERT_TRUE(WaitFor([&] {
    SDL_GetWindowSize(GetSDLWindow(host.App()->GetWindow()), &windowWidth, &windowHeight);
    host.Frame();
    return windowWidth == desktop.w && windowHeight == desktop.h;
  }));
  host.Push(MouseMotionEvent(windowWidth / 2, windowHeight / 2));
  ASSERT_TRUE(host.Dispatch());
  EXPECT_NEAR(width / 2, CInputState::GetInstance()->x, 3);
  EXPECT_NEAR(height / 2, CInputState::GetInstance()->y, 3);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
