/*
 * Runs the program on one thread: WinMain prepares the process and then calls MainLoopStep until
 * it returns false. Waiting messages go before frames, so a frame is updated and drawn only when
 * the queue is empty. Errors thrown as CError* end in ReportError, which takes ownership of them.
 */
#include "app/MainLoop.h"

#include <mmsystem.h>

#include <cstdlib>
#include <cstring>

#include "app/CheckersApp.h"
#include "core/CError.h"
#include "core/GameClock.h"
#include "core/Registry.h"

namespace {
constexpr char kVersion[] = "1.00";
}

void ReportError(CError* error) {
  error->Report();
  delete error;
}

bool MainLoopStep(CCheckersApp* app) {
  MSG message;
  if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    const bool more = GetMessageA(&message, nullptr, 0, 0) != 0;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return more;
  }
  if (!app || !app->IsRunning()) return false;
  try {
    const float dt = float(GameClock::GetFrameDelta());
    app->Update(dt);
    app->Render();
  } catch (CError* error) {
    ReportError(error);
    return false;
  }
  return true;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  char directory[256] = {};
  GetCurrentDirectoryA(sizeof directory - 1, directory);
  // The length counts the terminating null, as sizeof does for the version below.
  RegistryWriteString("PROGRAMPATH", directory, DWORD(std::strlen(directory) + 1));
  RegistryWriteString("VERSION", kVersion, sizeof kVersion);
  const unsigned seed = timeGetTime();
  Win32Srand(seed);
  std::srand(seed);  // Lua's math.random draws from the C library's own generator
  GameClock::Init();

  CCheckersApp* app = nullptr;
  bool started = false;
  try {
    app = new CCheckersApp;
    started = app->Init(instance);
  } catch (CError* error) {
    ReportError(error);
  }
  if (started)
    while (MainLoopStep(app)) {
    }
  // The pointer is still null when the constructor threw, and deleting null does nothing.
  delete app;
  return 1;
}
