/*
 * Scans three numbers and compares the last two: "4.08.01" passes, "4.08.00" fails.
 */
#include "launcher/DirectXVersion.h"

#include <cstdio>

bool DirectXVersionPasses(const char* version) {
  if (!version) return false;
  int major = 0, minor = 0, patch = 0;
  std::sscanf(version, "%d.%d.%d", &major, &minor, &patch);
  return minor > 8 || (minor == 8 && patch >= 1);
}
