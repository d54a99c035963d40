// Writing the generated audio: RIFF WAVE, Ogg Vorbis and FLAC.
#pragma once

#include <string>

#include "sounds/Synth.h"

namespace writers {

// 16-bit PCM.
bool WriteWav(const std::string& path, const synth::Mix& mix);
bool WriteOgg(const std::string& path, const synth::Mix& mix, float quality);
bool WriteFlac(const std::string& path, const synth::Mix& mix);

}  // namespace writers
