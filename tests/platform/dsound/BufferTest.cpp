/*
 * Plays generated sine waves through DirectSound buffers and checks the level that comes out on
 * the left and right, or the state and position a buffer reports. Rendering is what moves playback
 * on, so time here is counted in rendered frames rather than by a clock. Most level tests change a
 * setting, render a short stretch whose result is dropped, then measure. Gains are compared as
 * ratios to a reference taken from the same buffer, which keeps the sine's own level out of the
 * expected numbers. The Loopback fixture supplies the device, the listener and the buffers.
 */
#include <cstring>

#include "support/LoopbackFixture.h"
#include "support/TestSupport.h"

using dstest::Levels;
using dstest::Loopback;
using dstest::Render;
using dstest::Sine;

namespace {

constexpr DWORD kStatic = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
constexpr DWORD k3D = kStatic | DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE;

// The gain is 10^(volume / 2000): -600 gives 10^-0.3 = 0.501, and -2000 gives 0.1. At -10000 it is
// 0.00001, which the tests take as 0.
struct VolumeCase {
  LONG volume;
  double gain;  // relative to full volume
};

class Volume : public Loopback, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, HundredthsOfADecibelBecomeGain) {
  IDirectSoundBuffer* ref = MakeBuffer(Sine(dstest::kRate, 1, 0.5), 1, kStatic);
  ASSERT_EQ(ref->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Levels full = Render(4096);
  // Full volume is the divisor below, so it has to be clearly above silence.
  ASSERT_GT(full.left, 0.05);
  ASSERT_EQ(ref->SetVolume(GetParam().volume), DS_OK);
  // Dropped, so that the measurement starts after the volume change has settled.
  Render(1024);
  Levels l = Render(4096);
  EXPECT_NEAR(l.left / full.left, GetParam().gain, 0.01);
  EXPECT_NEAR(l.right / full.right, GetParam().gain, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Levels, Volume,
                         ::testing::Values(VolumeCase{0, 1.0}, VolumeCase{-600, 0.501}, VolumeCase{-1000, 0.316},
                                           VolumeCase{-2000, 0.1}, VolumeCase{-4000, 0.01}, VolumeCase{-10000, 0.0}),
                         [](const ::testing::TestParamInfo<VolumeCase>& i) {
                           // Test names may hold only letters, digits and underscores, so a
                           // negative volume cannot be used as it is.
                           return testsupport::CaseName(i.param.volume);
                         });

// The valid range is -10000 to 0, and the first two calls miss it by one at either end. The last
// value is in range but refused, because that buffer was created without DSBCAPS_CTRLVOLUME.
TEST_F(Loopback, VolumeOutsideRangeIsRefused) {
  IDirectSoundBuffer* b = MakeBuffer(Sine(1000, 1, 0.5), 1, kStatic);
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  IDirectSoundBuffer* fixed = MakeBuffer(Sine(1000, 1, 0.5), 1, DSBCAPS_STATIC);
  EXPECT_EQ(fixed->SetVolume(0), DSERR_CONTROLUNAVAIL);
}

// The gain is 64 / z between the two distances: 64 / 256 = 0.25. Nearer than 64 it stays at 1.
// Beyond 768 it drops to 0 with the mute flag, and without it holds the value reached at the
// maximum, 64 / 768 = 1/12.
struct DistanceCase {
  float z;      // engine units in front of the listener
  bool mute;    // created with DSBCAPS_MUTE3DATMAXDISTANCE
  double gain;  // relative to a source at the minimum distance
};

class Distance : public Loopback, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(Distance, InverseDistanceBetweenMinimumAndMaximum) {
  const DistanceCase& c = GetParam();
  DWORD flags = c.mute ? k3D : (k3D & ~DSBCAPS_MUTE3DATMAXDISTANCE);
  IDirectSoundBuffer* b = MakeBuffer(Sine(dstest::kRate, 1, 0.5), 1, flags);
  IDirectSound3DBuffer* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, (void**)&b3), S_OK);
  ASSERT_EQ(b3->SetMinDistance(64.0f, DS3D_IMMEDIATE), DS_OK);
  ASSERT_EQ(b3->SetMaxDistance(768.0f, DS3D_IMMEDIATE), DS_OK);
  // The reference is taken at exactly the minimum distance, where the gain is 1.
  ASSERT_EQ(b3->SetPosition(0, 0, 64.0f, DS3D_IMMEDIATE), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Levels near = Render(4096);
  ASSERT_GT(near.left, 0.02);
  ASSERT_EQ(b3->SetPosition(0, 0, c.z, DS3D_IMMEDIATE), DS_OK);
  Render(1024);
  Levels l = Render(4096);
  // Both channels are summed, so the ratio follows distance and not how the sound is shared
  // between the sides.
  EXPECT_NEAR((l.left + l.right) / (near.left + near.right), c.gain, 0.01) << "z " << c.z;
  b3->Release();
}

INSTANTIATE_TEST_SUITE_P(Gains, Distance,
                         ::testing::Values(DistanceCase{10.0f, true, 1.0}, DistanceCase{64.0f, true, 1.0},
                                           DistanceCase{128.0f, true, 0.5}, DistanceCase{256.0f, true, 0.25},
                                           DistanceCase{384.0f, true, 1.0 / 6}, DistanceCase{768.0f, true, 1.0 / 12},
                                           DistanceCase{769.0f, true, 0.0}, DistanceCase{5000.0f, true, 0.0},
                                           DistanceCase{5000.0f, false, 1.0 / 12}),
                         [](const ::testing::TestParamInfo<DistanceCase>& i) {
                           // Distance 5000 occurs twice, and test names must be unique; the suffix
                           // tells the two apart.
                           return testsupport::CaseName(int(i.param.z)) + (i.param.mute ? "" : "_unmuted");
                         });

// The right-hand side is up x front, with up fixed at +y. Facing +x, that gives -z, so a source at
// z = 100 is on the left and one at z = -100 on the right.
struct SideCase {
  const char* name;
  float source[3];
  float front[3];
  bool rightLouder;
};

class Side : public Loopback, public ::testing::WithParamInterface<SideCase> {};

TEST_P(Side, SourceOnTheListenersRightIsLouderRight) {
  const SideCase& c = GetParam();
  IDirectSoundBuffer* b = MakeBuffer(Sine(dstest::kRate, 1, 0.5), 1, k3D);
  IDirectSound3DBuffer* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, (void**)&b3), S_OK);
  b3->SetMinDistance(64.0f, DS3D_IMMEDIATE);
  b3->SetMaxDistance(768.0f, DS3D_IMMEDIATE);
  b3->SetPosition(c.source[0], c.source[1], c.source[2], DS3D_IMMEDIATE);
  // Deferred, as the sound manager sets it, then committed.
  listener->SetPosition(0, 0, 0, DS3D_DEFERRED);
  // The first three numbers are the front vector, the last three the up vector.
  listener->SetOrientation(c.front[0], c.front[1], c.front[2], 0, 1, 0, DS3D_DEFERRED);
  listener->CommitDeferredSettings();
  b->Play(0, 0, DSBPLAY_LOOPING);
  Levels l = Render(8192, 2048);
  if (c.rightLouder)
    EXPECT_GT(l.right, l.left * 1.5) << l.left << " " << l.right;
  else
    EXPECT_GT(l.left, l.right * 1.5) << l.left << " " << l.right;
  b3->Release();
}

// The engine is left-handed: facing +z with y up, +x is on the right.
INSTANTIATE_TEST_SUITE_P(Panning, Side,
                         ::testing::Values(SideCase{"right_facing_z", {100, 0, 0}, {0, 0, 1}, true},
                                           SideCase{"left_facing_z", {-100, 0, 0}, {0, 0, 1}, false},
                                           SideCase{"plus_x_facing_minus_z", {100, 0, 0}, {0, 0, -1}, false},
                                           SideCase{"plus_z_facing_x", {0, 0, 100}, {1, 0, 0}, false},
                                           SideCase{"minus_z_facing_x", {0, 0, -100}, {1, 0, 0}, true}),
                         [](const ::testing::TestParamInfo<SideCase>& i) { return std::string(i.param.name); });

// Seen from the origin, the source is about 1414 units away, past the maximum of 768, and so
// muted. Once the listener moves to z = 960 it is 40 units away, inside the minimum distance, and
// plays at full gain.
TEST_F(Loopback, ListenerPositionMovesTheMute) {
  IDirectSoundBuffer* b = MakeBuffer(Sine(dstest::kRate, 1, 0.5), 1, k3D);
  IDirectSound3DBuffer* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, (void**)&b3), S_OK);
  b3->SetMinDistance(64.0f, DS3D_IMMEDIATE);
  b3->SetMaxDistance(768.0f, DS3D_IMMEDIATE);
  b3->SetPosition(1000, 0, 1000, DS3D_IMMEDIATE);
  b->Play(0, 0, DSBPLAY_LOOPING);
  Levels far = Render(4096);
  EXPECT_LT(far.left + far.right, 1e-4);
  listener->SetPosition(1000, 0, 960, DS3D_DEFERRED);
  Levels stillFar = Render(4096);  // deferred: nothing changes before the commit
  EXPECT_LT(stillFar.left + stillFar.right, 1e-4);
  listener->CommitDeferredSettings();
  Render(1024);
  Levels close = Render(4096);
  EXPECT_GT(close.left + close.right, 0.1);
  b3->Release();
}

// The sound is 4410 frames long. After 4000 frames both buffers still play; after 5000 the
// one-shot has run out, while the looping one has wrapped and goes on until it is stopped.
TEST_F(Loopback, StaticBufferEndsUnlessLooping) {
  IDirectSoundBuffer* once = MakeBuffer(Sine(4410, 1, 0.5), 1, kStatic);
  IDirectSoundBuffer* loop = MakeBuffer(Sine(4410, 1, 0.5), 1, kStatic);
  ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_TRUE(Playing(once));
  Render(4000);
  EXPECT_TRUE(Playing(once));
  Render(1000);
  EXPECT_FALSE(Playing(once));
  EXPECT_TRUE(Playing(loop));
  loop->Stop();
  EXPECT_FALSE(Playing(loop));
  Levels silent = Render(2048, 256);
  EXPECT_LT(silent.left, 1e-4);
}

TEST_F(Loopback, StaticBufferRewindsAndReplays) {
  IDirectSoundBuffer* b = MakeBuffer(Sine(4410, 1, 0.5), 1, kStatic);
  b->Play(0, 0, 0);
  // Longer than the 4410 frames of the sound, so the buffer has stopped by itself.
  Render(8000);
  EXPECT_FALSE(Playing(b));
  ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Shorter than the sound, so the replay is measured before it can end.
  Levels l = Render(3000);
  EXPECT_GT(l.left, 0.05);
}

// A streaming ring: the position runs through it and wraps; what is written behind the cursor is
// what plays on the next lap.
TEST_F(Loopback, StreamingRingPlaysWhatWasWrittenBehindTheCursor) {
  const int frames = dstest::kRate;  // one second of stereo: 176400 bytes
  // Four bytes a frame: two channels of 16-bit samples.
  const DWORD size = frames * 4;
  IDirectSoundBuffer* ring =
      MakeBuffer(Sine(frames, 2, 0.5), 2, DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2);
  ASSERT_NE(ring, nullptr);
  ASSERT_EQ(ring->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  Levels first = Render(4410);
  EXPECT_GT(first.left, 0.1);
  DWORD pos = 0, last = 0;
  // Walk to the second half, polling like a frame loop.
  for (int i = 0; i < 6; ++i) {
    Render(4410, 0);
    ASSERT_EQ(ring->GetCurrentPosition(&pos, nullptr), DS_OK);
    // The position can be expected to grow strictly because these steps end at 0.7 s, before the
    // ring wraps.
    EXPECT_GT(pos, last) << i;
    last = pos;
  }
  // Seven renders of 4410 frames, counting the one before the loop: 123480 of 176400 bytes. The
  // tolerance of 4096 bytes is 1024 frames.
  EXPECT_NEAR((double)pos, 7 * 4410 * 4.0, 4096.0);
  // Silence the first half while the cursor is in the second (0.7 s of 1 s).
  Write(ring, 0, std::vector<int16_t>(frames, 0));
  // The zeros written are 44100 samples, or 22050 stereo frames: exactly the first 88200 bytes.
  // The cursor runs from 0.7 s to 0.8 s here, through data left untouched, so the sound stays
  // loud.
  Levels loud = Render(4410);
  EXPECT_GT(loud.left, 0.1);
  ring->GetCurrentPosition(&pos, nullptr);
  EXPECT_GT(pos, size / 2);
  // Three more tenths take the cursor from 0.8 s to 1.1 s, which is 0.1 s into the next lap, near
  // byte 17640.
  for (int i = 0; i < 3; ++i) {
    Render(4410, 0);
    ring->GetCurrentPosition(&pos, nullptr);
  }
  // Past the wrap (1.1 s), the first half now plays silence.
  EXPECT_LT(pos, size / 2);
  Levels quiet = Render(4410);
  EXPECT_LT(quiet.left, 1e-3);
  EXPECT_TRUE(Playing(ring));
  ring->Stop();
  DWORD stopped = 0;
  ring->GetCurrentPosition(&stopped, nullptr);
  Render(4410);
  ring->GetCurrentPosition(&pos, nullptr);
  EXPECT_EQ(pos, stopped);  // a stopped buffer keeps its place
}

// One description is reused, with something different wrong at each call, and b must still be null
// after all the refusals.
TEST_F(Loopback, BadFormatsAndSizesAreRefused) {
  WAVEFORMATEX f{};
  f.wFormatTag = 2;  // ADPCM
  f.nChannels = 1;
  f.nSamplesPerSec = 22050;
  f.wBitsPerSample = 4;
  f.nBlockAlign = 256;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = kStatic;
  desc.dwBufferBytes = 1024;
  desc.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_BADFORMAT);
  // The description points at f, so this replaces its format too: mono 16-bit PCM, two bytes a
  // frame. From here the format is valid and the sizes are what is refused.
  f = WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  desc.dwBufferBytes = 0;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
  desc.dwBufferBytes = 1001;  // not whole frames
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
  // The byte count becomes valid again, which leaves the structure size as the sole reason for
  // refusal.
  desc.dwSize = 12;
  desc.dwBufferBytes = 1000;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(b, nullptr);
}

TEST_F(Loopback, SecondDeviceIsRefusedAndBuffersSurviveTheDevice) {
  IDirectSound* second = nullptr;
  // The fixture's device is still open, and a second one is not given out beside it.
  EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
  IDirectSoundBuffer* b = MakeBuffer(Sine(1000, 1, 0.5), 1, kStatic);
  // The test releases b itself, so it is taken off the fixture's list first. For the same reason
  // ds is set to null after its release.
  buffers.clear();
  ds->Release();
  ds = nullptr;
  // The buffer outlives its device as an object: it can still be called and released, but it
  // reports that it has nothing to play on.
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_UNINITIALIZED);
  b->Release();
}

}  // namespace
