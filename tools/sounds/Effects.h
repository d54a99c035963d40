#pragma once

#include <string>

namespace effects {
// Writes every effect as a WAV file into folder.
bool WriteAll(const std::string& folder);
}  // namespace effects
