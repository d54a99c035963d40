// A DirectSound device on OpenAL's loopback output, with level meters over rendered frames.
#pragma once

#include <gtest/gtest.h>

#include <dsound.h>
#include <dsound_loopback.h>

#include <cmath>
#include <vector>

namespace dstest {

// The loopback device, Sine and MakeBuffer all default to this rate, so a test that passes no rate
// gets samples, buffer format and output that agree.
constexpr int kRate = 44100;

// Both stay 0 when Render measures no frames.
struct Levels {
  double left = 0, right = 0;
};

// RMS of each channel over frames rendered now, skipping the first few while gains settle.
inline Levels Render(int frames, int skip = 512) {
  std::vector<float> out((size_t)frames * 2);
  EXPECT_TRUE(DirectSoundRenderLoopback(out.data(), frames));
  Levels l;
  int n = 0;
  // Needs frames greater than skip: Render(4096) averages the last 3584 frames, while Render(512)
  // measures none and returns zeros. The skipped frames are still rendered, so playback moves on
  // by the full count.
  for (int i = skip; i < frames; ++i, ++n) {
    l.left += out[2 * i] * out[2 * i];
    l.right += out[2 * i + 1] * out[2 * i + 1];
  }
  if (n > 0) {
    l.left = std::sqrt(l.left / n);
    l.right = std::sqrt(l.right / n);
  }
  return l;
}

// A 441 Hz sine of 16-bit mono or stereo samples at the given amplitude.
inline std::vector<int16_t> Sine(int frames, int channels, double amplitude, int rate = kRate) {
  std::vector<int16_t> s((size_t)frames * channels);
  // At 44100 Hz one period is exactly 100 frames, so a looping buffer of a multiple of 100 frames
  // has no step at the seam. An amplitude of 0.5 peaks at 16383, an RMS near 0.354 of full scale.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[(size_t)i * channels + c] = (int16_t)(amplitude * 32767 * std::sin(2 * M_PI * 441.0 * i / rate));
  return s;
}

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loopback choice is made before the device is created and set back to 0 straight after.
    DirectSoundUseLoopback(kRate);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    DirectSoundUseLoopback(0);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    // A primary buffer is described without size or format, which stay zero and null here. The 3D
    // flag is what lets the listener be queried from it.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, (void**)&listener), S_OK);
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT ended SetUp early, hence the null checks. Buffers go
    // before the device that made them.
    for (auto* b : buffers) b->Release();
    if (listener) listener->Release();
    if (primary) primary->Release();
    if (ds) ds->Release();
  }

  // A filled secondary buffer; released by the fixture.
  IDirectSoundBuffer* MakeBuffer(const std::vector<int16_t>& samples, int channels, DWORD flags,
                                 int rate = kRate) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = (WORD)channels;
    f.nSamplesPerSec = (DWORD)rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = (WORD)(2 * channels);
    f.nAvgBytesPerSec = f.nBlockAlign * f.nSamplesPerSec;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = (DWORD)(samples.size() * 2);
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    // The failure is already recorded, so the test goes on and must cope with a null buffer.
    if (!b) return nullptr;
    Write(b, 0, samples);
    buffers.push_back(b);
    return b;
  }

  // The offset is in bytes, not samples. Lock hands back two pieces when the range runs past the
  // end: 400 bytes at offset 800 of a 1000-byte buffer give 200 bytes there and 200 at the start.
  static void Write(IDirectSoundBuffer* b, DWORD offset, const std::vector<int16_t>& samples) {
    void *p1, *p2;
    DWORD n1, n2;
    ASSERT_EQ(b->Lock(offset, (DWORD)samples.size() * 2, &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, samples.data(), n1);
    if (p2) std::memcpy(p2, (const char*)samples.data() + n1, n2);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  }

  static bool Playing(IDirectSoundBuffer* b) {
    DWORD status = 0;
    EXPECT_EQ(b->GetStatus(&status), DS_OK);
    return (status & DSBSTATUS_PLAYING) != 0;
  }

  IDirectSound* ds = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSound3DListener* listener = nullptr;
  std::vector<IDirectSoundBuffer*> buffers;
};

}  // namespace dstest
