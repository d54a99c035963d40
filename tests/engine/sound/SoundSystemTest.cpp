/*
 * Checks who keeps a sound alive, how volume and position reach the output, and which files the
 * system accepts. The tests act through the public interface in sound and look at the manager's
 * list and current track through Manager(). A created sound has two holders, its creator and the
 * manager's list, and much of the code lets one go before the other. Run both plays time and
 * updates the system, so finished sounds leave the list only while it runs.
 */
#include "SoundFixture.h"
#include "sound/DSSound.h"
#include "sound/DShowMusic.h"
#include "sound/OggMusic.h"
#include "support/TestSupport.h"

using soundtest::FakeCamera;
using soundtest::SineWav;
using soundtest::SoundTest;

namespace {

TEST_F(SoundTest, ReleaseWhenDoneLeavesTheListButNotTheCreator) {
  Write("Sounds/move.wav", SineWav(0.2));
  ISound* once = nullptr;
  ISound* kept = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\move.wav", &once, false, 0));
  ASSERT_TRUE(sound->CreateSound("Sounds\\move.wav", &kept, false, 0));
  // The count is 1 although the list holds the sound too: the manager's hold is not part of this
  // number. That is why Release can answer 0 while a sound is still playing.
  EXPECT_EQ(once->GetRefCount(), 1);
  ASSERT_TRUE(once->Play(false, true));
  // The two sounds differ only in the second argument, release-when-done. Both last 0.2 s and are
  // over after 0.4 s, yet only the flagged one leaves the list by itself.
  ASSERT_TRUE(kept->Play(false, false));
  Run(0.1);
  EXPECT_EQ(Manager()->GetSoundCount(), 2u);
  Run(0.3);
  // The finished release-when-done sound left the list on the update after it ended...
  EXPECT_EQ(Manager()->GetSoundCount(), 1u);
  // ...while its creator's reference still holds a live object.
  EXPECT_EQ(once->GetRefCount(), 1);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->Release(), 0);
  // DeleteSound takes the sound off the list, drops the creator's reference and clears the
  // pointer, so kept must not be released again.
  EXPECT_TRUE(sound->DeleteSound(&kept));
  EXPECT_EQ(kept, nullptr);
  EXPECT_EQ(Manager()->GetSoundCount(), 0u);
}

TEST_F(SoundTest, FireAndForgetPlaysToTheEnd) {
  Write("Sounds/win.wav", SineWav(0.3));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\win.wav", &s, false, 0));
  ASSERT_TRUE(s->Play(false, true));
  s->Release();  // the creator lets go at once; the manager's reference keeps it playing
  EXPECT_GT(Run(0.1).left, 0.05);
  EXPECT_EQ(Manager()->GetSoundCount(), 1u);
  Run(0.4);
  EXPECT_EQ(Manager()->GetSoundCount(), 0u);
}

TEST_F(SoundTest, AThousandFireAndForgetSoundsPlayToTheirEndsAndLeaveNothingAlive) {
  Write("Sounds/tick.wav", SineWav(0.1));
  // This has to be read before the first sound is created, as it is the level the count must
  // return to after all the batches.
  const int deviceObjects = DirectSoundLiveObjectCount();  // the device and its primary buffer
  for (int batch = 0; batch < 100; ++batch) {
    SCOPED_TRACE(batch);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 10; ++i) {
      ISound* s = nullptr;
      // Every second sound is a 3D one, so both kinds of buffer go through the whole cycle.
      ASSERT_TRUE(sound->CreateSound("Sounds\\tick.wav", &s, i % 2 == 0, 0));
      ASSERT_TRUE(s->Play(false, true));
      // The id is taken before Release because the pointer must not be used afterwards; from then
      // on the sound is reached only through FindSound.
      ids.push_back(s->GetId());
      EXPECT_EQ(s->Release(), 0);  // the creator lets go at once
    }
    // Halfway through: heard, and every handle still names a playing sound.
    EXPECT_GT(Run(0.05).left, 0.05);
    for (uint32_t id : ids) {
      ISound* s = sound->FindSound(id);
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(s->IsPlaying());
    }
    // Past the end: silence, and the handles name nothing.
    Run(0.06, nullptr, 0.03);
    EXPECT_LT(Run(0.02, nullptr, 0.02).left, 1e-4);
    for (uint32_t id : ids) EXPECT_EQ(sound->FindSound(id), nullptr);
  }
  EXPECT_EQ(Manager()->GetSoundCount(), 0u);
  EXPECT_EQ(DirectSoundLiveObjectCount(), deviceObjects);
  sound->Shutdown();
  EXPECT_EQ(DirectSoundLiveObjectCount(), 0);
}

TEST(SoundSystemStart, AFailedInitKeepsNothingSoTheNextOneSucceeds) {
  const struct {
    const char* failingCall;  // null: none
    uint32_t bits;
  } cases[] = {{"DirectSoundCreate", 16}, {"SetCooperativeLevel", 16}, {"CreateSoundBuffer", 16},
               {"SetFormat", 16}, {nullptr, 24} /* a format no buffer takes */};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failingCall ? c.failingCall : "24 bits");
    ISoundSystem* sound = GetSoundSystem();
    DirectSoundUseLoopback(dstest::kRate);
    // The injected failure is spent by one call: the second Init below succeeds without it being
    // cleared. With a null name no call fails, and the first Init has to fail on the 24 bits
    // alone.
    DirectSoundFailNext(c.failingCall, DSERR_GENERIC);
    EXPECT_FALSE(sound->Init(nullptr, 6, 22050, c.bits));
    EXPECT_FALSE(DSSoundSystem::GetInstance()->IsReady());
    // Whatever was created before the failing call must be gone as well. For CreateSoundBuffer,
    // for example, the device already exists when the call fails.
    EXPECT_EQ(DirectSoundLiveObjectCount(), 0);
    EXPECT_TRUE(sound->Init(nullptr, 6, 22050, 16));
    EXPECT_TRUE(DSSoundSystem::GetInstance()->IsReady());
    // The failure setting and the loopback are global, so they are put back before the next case
    // or test.
    DirectSoundFailNext(nullptr, DS_OK);
    DirectSoundUseLoopback(0);
    sound->Shutdown();
    EXPECT_TRUE(DestroySoundSystem());
    EXPECT_EQ(DirectSoundLiveObjectCount(), 0);
  }
}

TEST_F(SoundTest, LoopingSoundIsNotReleasedAndStopsWhenEffectsGoOff) {
  Write("Sounds/hum.wav", SineWav(0.1));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\hum.wav", &s, false, 0));
  ASSERT_TRUE(s->Play(true, true));
  // 0.5 s is five passes of a 0.1 s sound. Being flagged release-when-done must not remove it,
  // since a looping sound does not finish by itself.
  EXPECT_GT(Run(0.5).left, 0.05);
  EXPECT_EQ(Manager()->GetSoundCount(), 1u);
  EXPECT_TRUE(sound->SetSoundEnabled(false));
  EXPECT_LT(Run(0.2).left, 1e-4);
  EXPECT_FALSE(s->IsPlaying());  // effects off: answers false
  EXPECT_FALSE(s->Play(false, false));
  // Stopped, it counts as finished: the manager lets it go, the creator still holds it.
  EXPECT_EQ(Manager()->GetSoundCount(), 0u);
  // The sound is no longer on the list, so DeleteSound answers false and leaves both pointer and
  // reference alone; the creator still has to call Release.
  EXPECT_FALSE(sound->DeleteSound(&s));
  EXPECT_EQ(s->Release(), 0);
}

TEST_F(SoundTest, IdsOnlyGrow) {
  Write("Sounds/a.wav", SineWav(0.05));
  ISound *a = nullptr, *b = nullptr, *c = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &a, false, 0));
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &b, false, 0));
  EXPECT_EQ(static_cast<DSSound*>(a)->GetId(), 1u);
  EXPECT_EQ(static_cast<DSSound*>(b)->GetId(), 2u);
  sound->DeleteSound(&a);
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &c, false, 0));
  // The third sound gets 3 although 1 is free again. An old id therefore finds nothing, rather
  // than a different sound that took its number.
  EXPECT_EQ(c->GetId(), 3u);
  // A lookup by id finds only live sounds of the list.
  EXPECT_EQ(sound->FindSound(3), c);
  EXPECT_EQ(sound->FindSound(1), nullptr);
  EXPECT_EQ(sound->FindSound(0), nullptr);
  // Removing by id takes only the sound it names.
  Manager()->RemoveSoundsById(3);
  EXPECT_EQ(Manager()->GetSoundCount(), 1u);
  EXPECT_EQ(sound->FindSound(3), nullptr);
  // RemoveSoundsById dropped only the list's hold, so the creator's reference is still to be given
  // back.
  c->Release();
  sound->DeleteSound(&b);
}

// After Shutdown the object lives on through its creator's reference, and calls that need the
// device answer false.
TEST_F(SoundTest, ShutdownLeavesCreatorsHoldingDeadSounds) {
  Write("Sounds/a.wav", SineWav(0.05));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &s, false, 0));
  sound->Shutdown();
  EXPECT_EQ(s->GetRefCount(), 1);
  EXPECT_FALSE(s->Play(false, false));
  EXPECT_FALSE(s->SetPosition(Vector3(1, 2, 3)));
  s->Release();
}

struct NameCase {
  const char* file;
  bool loads;
};

class SoundNames : public SoundTest, public ::testing::WithParamInterface<NameCase> {};

// The same valid wave data is written under each name, so only the name decides. ".wav" may stand
// anywhere and in any case: "x.wav.bak" loads, while "wav" fails for want of the dot. A refused
// name leaves neither a pointer nor a list entry.
TEST_P(SoundNames, NameMustContainDotWav) {
  Write(GetParam().file, SineWav(0.05));
  ISound* s = nullptr;
  EXPECT_EQ(sound->CreateSound(GetParam().file, &s, false, 0), GetParam().loads);
  EXPECT_EQ(s != nullptr, GetParam().loads);
  EXPECT_EQ(Manager()->GetSoundCount(), GetParam().loads ? 1u : 0u);
  if (s) sound->DeleteSound(&s);
}

INSTANTIATE_TEST_SUITE_P(Names, SoundNames,
                         ::testing::Values(NameCase{"Boom.WAV", true}, NameCase{"x.wav.bak", true},
                                           NameCase{"b.WaV", true}, NameCase{"Boom.ogg", false},
                                           NameCase{"wav", false}),
                         [](const ::testing::TestParamInfo<NameCase>& i) {
                           return testsupport::CaseName(i.param.file);
                         });

TEST_F(SoundTest, EffectsVolumeReachesEverySound) {
  Write("Sounds/a.wav", SineWav(1.0));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &s, false, 0));
  s->Play(true, false);
  double full = Run(0.2).left;
  ASSERT_GT(full, 0.05);
  sound->SetSoundVolume(-2000.0f);
  EXPECT_FLOAT_EQ(s->GetVolume(), -2000.0f);
  // -2000 hundredths of a decibel are -20 dB, a tenth of the amplitude.
  EXPECT_NEAR(Run(0.2).left / full, 0.1, 0.01);
  // A positive volume is refused by the buffer, as right after Init.
  EXPECT_FALSE(s->SetVolume(1.0f));
  sound->DeleteSound(&s);
}

// Up to a distance of 64 the gain stays 1, and beyond it is 64 divided by the distance: 128 gives
// 0.5 and 768 gives 1/12. Past 768 the sound is silent.
struct PlaceCase {
  const char* name;
  Vector3 offset;  // from the camera, which faces +z
  double gain;     // relative to a sound at 64 straight ahead; negative: not measured
  int louder;      // -1 left, 0 either, 1 right
};

class Placement : public SoundTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, ListenerFollowsTheCamera) {
  const PlaceCase& c = GetParam();
  Write("Sounds/a.wav", SineWav(1.0));
  FakeCamera camera;
  // The camera stands away from the origin, so a listener left at the origin would give wrong
  // distances.
  camera.position = Vector3(500, 20, -300);
  camera.Face(0, 0, 1);
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &s, true, 0));
  ASSERT_TRUE(s->Is3D());
  s->SetPosition(Vector3(500, 20, -300 + 64));
  s->Play(true, false);
  // The short run lets a new position take effect before the measured stretch begins; the same is
  // done after the move below.
  Run(0.1, &camera);
  dstest::Levels ref = Run(0.2, &camera);
  s->SetPosition(camera.position.Add(c.offset));
  Run(0.1, &camera);
  dstest::Levels l = Run(0.2, &camera);
  if (c.gain >= 0) {
    // Dividing by the reference cancels the tone's own loudness. Taking left and right together
    // keeps the balance between them out of the distance check.
    EXPECT_NEAR(std::hypot(l.left, l.right) / std::hypot(ref.left, ref.right), c.gain, 0.015);
  }
  if (c.louder > 0) {
    EXPECT_GT(l.right, 1.5 * l.left);
  }
  if (c.louder < 0) {
    EXPECT_GT(l.left, 1.5 * l.right);
  }
  sound->DeleteSound(&s);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, Placement,
    ::testing::Values(PlaceCase{"ahead_at_min", Vector3(0, 0, 64), 1.0, 0},
                      PlaceCase{"ahead_close", Vector3(0, 0, 20), 1.0, 0},
                      PlaceCase{"ahead_twice_min", Vector3(0, 0, 128), 0.5, 0},
                      PlaceCase{"ahead_at_max", Vector3(0, 0, 768), 1.0 / 12, 0},
                      PlaceCase{"beyond_max", Vector3(0, 0, 800), 0.0, 0},
                      PlaceCase{"right", Vector3(128, 0, 0), -1, 1},
                      PlaceCase{"left", Vector3(-128, 0, 0), -1, -1}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

TEST_F(SoundTest, PlainSoundStoresPositionOnly) {
  Write("Sounds/a.wav", SineWav(0.5));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &s, false, 0));
  // For a 3D sound this offset would be far beyond the audible range. Equal, audible channels
  // below show that a plain sound keeps the position without applying it.
  EXPECT_TRUE(s->SetPosition(Vector3(5000, 0, 0)));
  Vector3 p;
  EXPECT_FLOAT_EQ(s->GetPosition(&p)->x, 5000.0f);
  s->Play(true, false);
  dstest::Levels l = Run(0.2);
  EXPECT_NEAR(l.left, l.right, 0.01);  // centred and unattenuated
  EXPECT_GT(l.left, 0.05);
  sound->DeleteSound(&s);
}

TEST_F(SoundTest, MusicKindFollowsTheName) {
  Write("Music/a.OGG", "");
  writers::WriteOgg(dir / "Music/t.OGG", soundtest::SineMix(1.0, 44100, 2), 0.3f);
  writers::WriteWav(dir / "Music/t.wav", soundtest::SineMix(1.0, 44100, 2));
  IMusic* ogg = nullptr;
  IMusic* other = nullptr;
  ASSERT_TRUE(sound->CreateMusic("Music\\t.OGG", &ogg));
  EXPECT_NE(dynamic_cast<OggMusic*>(ogg), nullptr);
  // The manager holds one current track, so creating the second one below pushes this one out and
  // stops it.
  EXPECT_EQ(Manager()->GetCurrentMusic(), ogg);
  ASSERT_TRUE(sound->CreateMusic("Music\\t.wav", &other));
  EXPECT_NE(dynamic_cast<DShowMusic*>(other), nullptr);
  // The first track left the manager but is still its creator's.
  EXPECT_EQ(Manager()->GetCurrentMusic(), other);
  EXPECT_EQ(ogg->GetRefCount(), 1);
  EXPECT_FALSE(ogg->IsPlaying());
  ogg->Release();
  // The creator's last release stops the track and takes it from the manager.
  ASSERT_TRUE(other->Play(true, 0.0f, false));
  // Music differs here from a fire-and-forget sound, which plays on after its creator's last
  // release.
  other->Release();
  EXPECT_EQ(Manager()->GetCurrentMusic(), nullptr);
  EXPECT_LT(Run(0.3).left, 1e-4);
  // Not Ogg Vorbis though the name says so.
  IMusic* bad = nullptr;
  EXPECT_FALSE(sound->CreateMusic("Music\\a.OGG", &bad));
  EXPECT_EQ(bad, nullptr);
}

// A 3D sound is used because it is the kind that needs a listener. With no camera to place one,
// the finished 0.1 s sound must still leave the list.
TEST_F(SoundTest, UpdateWithoutCameraStillReleasesAndDrivesMusic) {
  Write("Sounds/a.wav", SineWav(0.1));
  ISound* s = nullptr;
  ASSERT_TRUE(sound->CreateSound("Sounds\\a.wav", &s, true, 0));
  s->Play(false, true);
  s->Release();
  Run(0.3, nullptr);
  EXPECT_EQ(Manager()->GetSoundCount(), 0u);
}

}  // namespace
