/*
 * Asks whether to open the download page and reduces each outcome to IDC_GOTHERE or IDCANCEL.
 * DirectXDialog takes the first source of an answer that applies: the hook, then the environment
 * under the test switch, then an immediate Cancel when boxes answer at once, and last an SDL
 * message box. Answer filters what the hook, the environment and the box return, so a caller has
 * two values to handle.
 */
#include "launcher/DirectXDialog.h"

#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

const char kDirectXDownloadPage[] = "https://docs.mesa3d.org/";

namespace {
DirectXDialogHook g_hook;

bool TestSwitch() {
  // Unset, empty or starting with '0' leaves the switch off.
  const char* test = std::getenv("QUORVANE_TEST");
  return test && *test && *test != '0';
}

// Anything but "Go there now" is a Cancel.
int Answer(int pressed) { return pressed == IDC_GOTHERE ? IDC_GOTHERE : IDCANCEL; }
}  // namespace

const char* DirectXDialogCaption() { return "Directx 9.0 Required"; }

std::string DirectXDialogText() {
  return std::string("This game requires DirectX 8.1 or later.  You can download the latest DirectX from ") +
         kDirectXDownloadPage + ".  If you're connected to the internet, you can click the \"Go there now\" button.";
}

void SetDirectXDialogHook(DirectXDialogHook hook) { g_hook = std::move(hook); }

int DirectXDialog() {
  std::string text = DirectXDialogText();
  if (g_hook) return Answer(g_hook(DirectXDialogCaption(), text));
  if (TestSwitch()) {
    // "1004" chooses "Go there now"; text without a leading number reads as 0 and so becomes
    // Cancel.
    if (const char* answer = std::getenv("QUORVANE_NOTICE_ANSWER")) return Answer(std::atoi(answer));
  }
  if (BoxesAnswerAtOnce()) {
    std::fprintf(stderr, "[%s]\n%s\n", DirectXDialogCaption(), text.c_str());
    return IDCANCEL;
  }

  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDC_GOTHERE, "Go there now"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
  };
  const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                   nullptr,
                                   DirectXDialogCaption(),
                                   text.c_str(),
                                   2,
                                   buttons,
                                   nullptr};
  int pressed = IDCANCEL;
  // If SDL cannot show the box, the notice goes to stderr instead.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "[%s]\n%s\n", DirectXDialogCaption(), text.c_str());
    return IDCANCEL;
  }
  // The close box reports -1.
  return Answer(pressed);
}
