// The two conversions between DirectSound's terms and OpenAL's.
#pragma once

#include <AL/al.h>

#include <cmath>

#include "win32/types.h"

namespace dsound_al {

// The engine is left-handed (z into the screen), OpenAL right-handed (-z into the screen):
// every position and direction crosses over here and nowhere else.
inline void ToOpenAL(float x, float y, float z, ALfloat out[3]) {
  out[0] = x;
  out[1] = y;
  out[2] = -z;
}

// Hundredths of a decibel to a linear gain; the minimum is silence.
inline ALfloat VolumeToGain(LONG volume) {
  if (volume <= -10000) return 0.0f;
  if (volume >= 0) return 1.0f;
  return (ALfloat)std::pow(10.0, volume / 2000.0);
}

}  // namespace dsound_al
