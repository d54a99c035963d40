// Paths as the engine writes them ("Scripts\Start.lua"), on a case-sensitive file system.
#pragma once

#include <cstdio>
#include <string>

#include "win32/types.h"

// Turns '\' into '/' and matches each existing component without regard to ASCII case;
// components that do not exist are kept as given, so a new file can be created.
std::string ResolvePath(const char* path);

// fopen through ResolvePath. A read-only open ("r", "rb", "rt") succeeds on regular files only.
FILE* FileOpen(const char* path, const char* mode);

// True when the path names an existing regular file.
bool FileExists(const char* path);

DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
