/*
 * Stores named settings as values under one per-user registry key. Each call opens the key, does a
 * single read or write and closes it again, so no handle is kept between calls. The string and
 * integer functions only adapt their data to the two raw ones, and results are 1 for success and 0
 * for failure.
 */
#include "core/Registry.h"

#include "win32/registry.h"

namespace {

const char kKey[] = "Software\\Pellwick Games\\Quorvane";
char kClass[] = "QuorvaneSettings";

// Creates the key when it does not exist, so even a first read finds one to open.
bool OpenKey(HKEY* key) {
  DWORD disposition = 0;
  return RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, kClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key,
                         &disposition) == ERROR_SUCCESS;
}

}  // namespace

int RegistryRead(const char* name, BYTE* data, DWORD size, DWORD type) {
  HKEY key;
  if (!OpenKey(&key)) return 0;
  DWORD storedType = type;
  // Holds the buffer's capacity going in and the value's byte count coming out; a value larger
  // than the buffer makes the query fail.
  DWORD length = size;
  const LSTATUS status = RegQueryValueExA(key, name, nullptr, &storedType, data, &length);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 1 : 0;
}

int RegistryWrite(const char* name, const BYTE* data, DWORD size, DWORD type) {
  HKEY key;
  if (!OpenKey(&key)) return 0;
  const LSTATUS status = RegSetValueExA(key, name, 0, type, data, size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? 1 : 0;
}

int RegistryReadString(const char* name, char* buffer, DWORD size) {
  return RegistryRead(name, reinterpret_cast<BYTE*>(buffer), size, REG_SZ);
}

int RegistryReadInt(const char* name, DWORD* value) {
  // Stored little-endian; a shorter value that fits replaces only the low bytes.
  BYTE bytes[4] = {BYTE(*value), BYTE(*value >> 8), BYTE(*value >> 16), BYTE(*value >> 24)};
  // A failed read leaves *value alone, so a default put there by the caller survives.
  if (!RegistryRead(name, bytes, sizeof bytes, REG_DWORD)) return 0;
  *value = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
  return 1;
}

// size is passed on unchanged and must count the terminating null.
int RegistryWriteString(const char* name, const char* text, DWORD size) {
  return RegistryWrite(name, reinterpret_cast<const BYTE*>(text), size, REG_SZ);
}

int RegistryWriteInt(const char* name, DWORD value) {
  // Four bytes, little-endian, whatever the host.
  const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
  return RegistryWrite(name, bytes, sizeof bytes, REG_DWORD);
}
