// The game's settings store: named values under one key of the current user. Each call opens
// (creating when missing) the key, does one read or write and closes it; 1 on success, else 0.
#pragma once

#include "win32/types.h"

// At most size bytes into data. The stored type is not compared with type: a value that fits is
// read as it is. A missing value, or one larger than size, leaves data untouched and gives 0.
int RegistryRead(const char* name, BYTE* data, DWORD size, DWORD type);
// Creates or replaces the value with size bytes of data and the given type.
int RegistryWrite(const char* name, const BYTE* data, DWORD size, DWORD type);
// size is the buffer's capacity in bytes; the stored bytes are copied as they are, so a caller
// that needs a terminated text zero-fills the buffer and passes less than its size.
int RegistryReadString(const char* name, char* buffer, DWORD size);
int RegistryReadInt(const char* name, DWORD* value);
// size is the number of bytes to store, at most the text's length plus its NUL.
int RegistryWriteString(const char* name, const char* text, DWORD size);
int RegistryWriteInt(const char* name, DWORD value);
