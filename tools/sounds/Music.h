#pragma once

#include <string>

namespace music {
// Writes the two looping pieces into folder: theme1.ogg and theme2.flac.
bool WriteAll(const std::string& folder);
}  // namespace music
