// An Ogg Vorbis music file as the game plays one: a streamed track, loaded, played on OpenAL's
// loopback device long enough for a 44100 Hz stereo stream to refill half of its ring, stopped
// and resumed.
#include <cstdint>
#include <string>

#include "FuzzSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ISoundSystem* sound = fuzzing::LoopbackSound();
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  scratch.Write("Music/t.ogg", fuzzing::Bytes(data, size));
  fuzzing::Handle([&] {
    IMusic* music = nullptr;
    if (sound->CreateMusic("Music\\t.ogg", &music)) {
      music->Play(false, 0.0f, false);
      fuzzing::PlayFor(4.5, 0.5);
      music->Stop();
      music->Play(true, 0.0f, false);
      fuzzing::PlayFor(0.5, 0.5);
      music->Release();
    }
  });
  scratch.Clear();
  return 0;
}
