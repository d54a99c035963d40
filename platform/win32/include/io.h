// The C runtime's directory search (_findfirst, _findnext, _findclose), on POSIX directories.
#pragma once

#include <cstdint>

#include "win32/types.h"

// Attribute bits of a found entry.
enum : unsigned {
  _A_NORMAL = 0x00,
  _A_HIDDEN = 0x02,  // a name that starts with '.'
  _A_SYSTEM = 0x04,  // neither a regular file nor a folder
  _A_SUBDIR = 0x10,
};

struct _finddata_t {
  unsigned attrib;
  char name[MAX_PATH];
};

// pattern: a folder (resolved as ResolvePath does) and a name with the wildcards * and ?, matched
// without regard to ASCII case, e.g. "Scripts\\*.lua". Entries come in ascending byte order of
// their names, "." and ".." among them. -1 with errno ENOENT when nothing matches or the folder
// does not exist; otherwise a handle for _findnext and _findclose.
intptr_t _findfirst(const char* pattern, _finddata_t* data);
// 0 and the next entry, or -1 with errno ENOENT after the last one.
int _findnext(intptr_t handle, _finddata_t* data);
int _findclose(intptr_t handle);
