// Starting a program or opening a document "through the shell".
#pragma once

#include <cstdint>
#include <functional>

#include "win32/types.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1

// Results of ShellExecuteA: above 32 means started.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11
#endif
#define SE_ERR_NOASSOC 31

// An executable file is started with posix_spawn in a session of its own; anything else (a
// document, a folder, a web address) is handed to xdg-open. No command line is ever built, so the
// file's text cannot become a command. The caller never waits for what it started. Files go
// through ResolvePath. The verb and the show command are not looked at; parameters and a working
// directory are not supported (a non-empty one fails).
// QUORVANE_SHELL_OPENER, when set, names the program used in place of xdg-open (tests).
HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// Tests see every start through the hook, which answers in place of the shell.
using ShellExecuteHook = std::function<intptr_t(const char* file)>;
void SetShellExecuteHook(ShellExecuteHook hook);
