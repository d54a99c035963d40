// Debugger output and message boxes.
#pragma once

#include <functional>

#include "win32/types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Writes to standard error, or to the hook when one is set.
void OutputDebugStringA(const char* text);
void SetDebugOutputHook(std::function<void(const char*)> sink);

// An SDL message box. Without a display, or with QUORVANE_TEST set in the environment, the text
// goes to standard error and the box answers at once with its first button.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Tests see every box through the hook, which answers in place of the user.
using MessageBoxHook = std::function<int(const char* text, const char* caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);

// True when boxes must not wait for a user: no display, or the test switch.
bool BoxesAnswerAtOnce();
