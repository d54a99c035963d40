// The registry: a file-backed store, one file per key of HKEY_CURRENT_USER, in the folder
// $QUORVANE_REGISTRY_DIR when set (tests), else $XDG_CONFIG_HOME/quorvane-registry (default
// ~/.config/quorvane-registry). Values keep their type and bytes exactly; key and value names
// are matched without regard to ASCII case. Every write replaces the key's file through a
// temporary file and a rename (mode 0600). A damaged file reads as an empty key and is moved
// aside as "<file>.corrupt" (".corrupt.1", ... when that exists) before anything replaces it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/types.h"

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef LONG LSTATUS;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_BINARY 3u
#define REG_DWORD 4u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L

// key is HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE. The key is created when missing (*disposition
// says which); on HKEY_LOCAL_MACHINE a request with write access fails with ERROR_ACCESS_DENIED.
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                        REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Opens an existing key: ERROR_FILE_NOT_FOUND when a key of HKEY_CURRENT_USER has no file.
// A key of HKEY_LOCAL_MACHINE always opens for reading (its values are asked of the hook
// when queried) and fails with ERROR_ACCESS_DENIED when write access is asked for.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, PHKEY result);
// A value that does not fit *dataSize fails with ERROR_MORE_DATA, sets *dataSize to the size
// needed and leaves data untouched; data null asks for the size only.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize);
// Creates or replaces the value; a replaced value keeps its name's original spelling.
LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);
// ERROR_INVALID_HANDLE for a handle that is not open (closing twice is caught, not a crash).
LSTATUS RegCloseKey(HKEY key);

// HKEY_LOCAL_MACHINE is read-only and answered from the machine: the hook, given a sub-key and a
// value name, fills the value's type and bytes and returns true, or returns false when it is absent.
// Without a hook every value of the machine is absent.
using MachineValueHook =
    std::function<bool(const std::string& subKey, const std::string& valueName, DWORD* type, std::vector<BYTE>* data)>;
void SetMachineValueHook(MachineValueHook provider);
