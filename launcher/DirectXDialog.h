// The notice shown when the graphics runtime is missing or too old: "Go there now" or "Cancel".
#pragma once

#include <functional>
#include <string>

#define IDC_GOTHERE 1004

// Where "Go there now" leads: drivers for OpenGL on Linux.
extern const char kDirectXDownloadPage[];

const char* DirectXDialogCaption();
std::string DirectXDialogText();

// Shows the notice and returns IDC_GOTHERE or IDCANCEL (also for Escape and the close box).
// Without a display, or with QUORVANE_TEST set, it answers IDCANCEL at once; under QUORVANE_TEST,
// QUORVANE_NOTICE_ANSWER gives the answer instead.
int DirectXDialog();

// Tests see the notice through the hook, which answers in place of the user.
using DirectXDialogHook = std::function<int(const char* caption, const std::string& text)>;
void SetDirectXDialogHook(DirectXDialogHook hook);
