// The sound manager on OpenAL's loopback output, a camera double, and fixture files.
#pragma once

#include <gtest/gtest.h>

#include <dsound_loopback.h>
#include <objbase.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/ICamera.h"
#include "sound/DSSoundSystem.h"
#include "sounds/Writers.h"
#include "support/LoopbackFixture.h"
#include "support/RiffBuilder.h"
#include "support/TestSupport.h"

namespace soundtest {

// Only what the listener reads: position and orientation.
class FakeCamera : public ICamera {
 public:
  Vector3 position;
  Orientation orientation;
  bool SetPosition(const Vector3& p) override { position = p; return true; }
  bool SetOrientation(const Orientation& o) override { orientation = o; return true; }
  bool SetViewMatrix(const Matrix4&) override { return true; }
  void SetOrthographic(float, float, float, float) override {}
  void LookAt(const Vector3&, const Vector3&) override {}
  bool SetProjection(float, float, float) override { return true; }
  bool SetViewport(const Viewport&) override { return true; }
  Vector3* GetPosition(Vector3* out) override { *out = position; return out; }
  Orientation* GetOrientation(Orientation* out) override { *out = orientation; return out; }
  void GetViewMatrix(Matrix4*) override {}
  Vector3* GetDirection(Vector3* out) override { return out; }
  void GetProjection(float*, float*, float*) override {}
  Viewport* GetViewport(Viewport* out) override { return out; }
  bool GetFrustum(Frustum*) override { return false; }
  bool Pick(float, float, Ray*) override { return false; }
  // The six params are a forward vector followed by an up vector. Up is fixed at +y, so a forward
  // along y would give a degenerate pair.
  void Face(float fx, float fy, float fz) {
    orientation.flags = ORIENTATION_FORWARDUP | ORIENTATION_DIRTY;
    float p[6] = {fx, fy, fz, 0, 1, 0};
    for (int i = 0; i < 6; ++i) orientation.params[i] = p[i];
  }
};

// A mono 16-bit WAV of a 441 Hz sine.
inline std::string SineWav(double seconds, int rate = 22050, double amplitude = 0.5) {
  // The cast drops a fractional frame: 0.05 s at 22050 Hz is 1102.5, so 1102 frames or 2204 data
  // bytes are written.
  int frames = (int)(seconds * rate);
  return riff::Riff("WAVE", riff::Chunk("fmt ", riff::PcmFormat(1, rate, 16)) +
                                riff::Chunk("data", riff::Samples16(dstest::Sine(frames, 1, amplitude, rate))));
}

// Each channel carries the same interleaved 441 Hz sine; at 44100 Hz one period is exactly 100
// frames.
inline synth::Mix SineMix(double seconds, int rate, int channels, double amplitude = 0.5) {
  synth::Mix m(rate, channels, seconds, false);
  for (size_t i = 0; i < m.Frames(); ++i)
    for (int c = 0; c < channels; ++c)
      m.samples[i * channels + c] = (float)(amplitude * std::sin(2 * M_PI * 441.0 * i / rate));
  return m;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    // The loopback has to be requested before Init, which opens the device, and the request is
    // withdrawn afterwards.
    DirectSoundUseLoopback(dstest::kRate);
    sound = GetSoundSystem();
    ASSERT_TRUE(sound->Init(nullptr, 6, 22050, 16));
    DirectSoundUseLoopback(0);
    // Volumes are attenuations in hundredths of a decibel, so 0 means full level.
    sound->SetSoundVolume(0.0f);
    sound->SetMusicEnabled(true);
    sound->SetMusicVolume(0.0f);
    wd.reset(new testsupport::ScopedWorkingDir(dir.path()));
  }
  // The manager goes before COM does, and the working directory is restored before dir is
  // destroyed.
  void TearDown() override {
    sound->Shutdown();
    EXPECT_TRUE(DestroySoundSystem());
    wd.reset();
    CoUninitialize();
  }
  DSSoundSystem* Manager() { return DSSoundSystem::GetInstance(); }
  void Write(const std::string& name, const std::string& bytes) { testsupport::WriteFile(dir / name, bytes); }

  // Renders in frame-sized steps, updating the manager like the main loop does.
  dstest::Levels Run(double seconds, ICamera* camera = nullptr, double step = 0.05) {
    dstest::Levels last;
    // The margin keeps accumulated rounding from adding a step. A duration that is no multiple of
    // step is rounded up: 0.06 s in steps of 0.05 renders 0.1 s.
    for (double t = 0; t < seconds - 1e-9; t += step) {
      // Rendering comes before Update, so a sound that ends within this step is seen as finished
      // by the same step's update. Only the last step's levels are returned: Run(0.5) reports the
      // final 50 ms.
      last = dstest::Render((int)(step * dstest::kRate), 256);
      sound->Update((float)step, camera);
    }
    return last;
  }

  testsupport::TempDir dir;
  std::unique_ptr<testsupport::ScopedWorkingDir> wd;
  ISoundSystem* sound = nullptr;
};

}  // namespace soundtest
