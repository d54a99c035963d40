// A WAV file: through the RIFF reader alone (format, data chunk, its samples in pieces), then as a
// sound effect, plain and 3D, played for a few frames on OpenAL's loopback device.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSound.h"
#include "sound/WaveFile.h"

namespace {

void ReadWave(const char* name) {
  HMMIO file = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riff{}, data{};
  if (!WaveFile::Open(name, &file, &format, &riff)) return;
  if (WaveFile::SeekToData(file, &data, &riff, format->nBlockAlign)) {
    std::vector<BYTE> piece(4093);
    DWORD got = 0;
    while (WaveFile::Read(file, DWORD(piece.size()), piece.data(), &data, &got) && got > 0) {
    }
  }
  delete[] reinterpret_cast<BYTE*>(format);
  WaveFile::Close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ISoundSystem* sound = fuzzing::LoopbackSound();
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  scratch.Write("Sounds/t.wav", fuzzing::Bytes(data, size));
  fuzzing::Handle([&] {
    ReadWave("Sounds\\t.wav");
    for (bool is3D : {false, true}) {
      ISound* effect = nullptr;
      if (!sound->CreateSound("Sounds\\t.wav", &effect, is3D, 0)) continue;
      effect->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
      effect->Play(false, false);
      fuzzing::PlayFor(0.1, 0.05);
      effect->IsPlaying();
      sound->DeleteSound(&effect);
    }
  });
  scratch.Clear();
  return 0;
}
