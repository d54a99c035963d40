// The sound manager the unit tests use, on OpenAL's loopback device, for the targets of sound files.
#pragma once

#include <dsound_loopback.h>
#include <objbase.h>

#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "sound/ISoundSystem.h"

namespace fuzzing {

constexpr int kLoopbackRate = 44100;

// The sound manager on OpenAL's loopback device, effects and music at full volume.
inline ISoundSystem* LoopbackSound() {
  static ISoundSystem* sound = [] {
    Scratch::Get();
    CoInitialize(nullptr);
    DirectSoundUseLoopback(kLoopbackRate);
    ISoundSystem* made = GetSoundSystem();
    if (!made->Init(nullptr, 6, 22050, 16)) abort();
    DirectSoundUseLoopback(0);
    made->SetMusicEnabled(true);
    return made;
  }();
  return sound;
}

// Plays on for that long, in frames of step seconds, updating the manager as the main loop does.
inline void PlayFor(double seconds, double step) {
  std::vector<float> mix(size_t(step * kLoopbackRate) * 2);
  for (double t = 0; t < seconds; t += step) {
    DirectSoundRenderLoopback(mix.data(), int(mix.size() / 2));
    LoopbackSound()->Update(float(step), nullptr);
  }
}

}  // namespace fuzzing
