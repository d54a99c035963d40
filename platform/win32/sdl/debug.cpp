/*
 * Sends debug text and message boxes to a hook when one is set, and otherwise to stderr or an SDL
 * dialog. A message box tries the hook first, then answers itself if nobody can be expected to
 * click, and only then opens a dialog. One mutex guards both hooks and stays held while they run,
 * so a hook must not call back into the functions here that take it.
 */
#include "win32/debug.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_lock;
std::function<void(const char*)> g_sink;
MessageBoxHook g_boxHook;

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

// The answer given without a user is the affirmative one: IDYES for yes/no boxes, IDOK for the
// rest, OK/Cancel included.
int FirstButton(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
      return IDYES;
    default:
      return IDOK;
  }
}
}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_sink)
    g_sink(text);
  else
    std::fputs(text, stderr);
}

void SetDebugOutputHook(std::function<void(const char*)> sink) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_sink = std::move(sink);
}

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_boxHook = std::move(hook);
}

bool BoxesAnswerAtOnce() {
  const char* test = std::getenv("QUORVANE_TEST");
  // Only the first character is tested, so "0" leaves the test mode off and "1" turns it on.
  return (test && *test && *test != '0') || !HaveDisplay();
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  if (!text) text = "";
  if (!caption) caption = "Error";
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_boxHook) return g_boxHook(text, caption, type);
  }
  if (BoxesAnswerAtOnce()) {
    std::fprintf(stderr, "[%s]\n%s\n", caption, text);
    return FirstButton(type);
  }

  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  switch (type & 0xF) {
    case MB_OKCANCEL:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
      count = 2;
      break;
    case MB_YESNO:
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
      count = 2;
      break;
    default:
      // Return and Escape both press the only button, so either key closes the box with IDOK.
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
      count = 1;
      break;
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data = {flags, nullptr, caption, text, count, buttons, nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    // A dialog that cannot be shown is answered like an unattended one, so the caller still gets a
    // valid button.
    std::fprintf(stderr, "[%s]\n%s\n", caption, text);
    return FirstButton(type);
  }
  // The close box reports -1: it means Cancel where there is one.
  if (pressed < 0) return count == 2 ? buttons[1].buttonid : IDOK;
  return pressed;
}
