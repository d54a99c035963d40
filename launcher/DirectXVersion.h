// The graphics-runtime version check: "major.minor.patch..." passes from 8.1 on.
#pragma once

// Only minor and patch count; numbers that do not scan are 0, so such a text fails.
bool DirectXVersionPasses(const char* version);
