/*
 * Plays synthesized FLAC and Ogg Vorbis tracks through the sound system and judges them by the
 * loudness that Run returns for each stretch of played time. The fixtures write a tone of a chosen
 * length to disk and open it with CreateMusic; the test then owns the reference it gets back and
 * gives it up with Release. The FLAC tests cover looping, release at the end, volume and a missing
 * file. The Ogg tests are built around the ring buffer, with track lengths chosen to be longer
 * than the ring, shorter than it, or zero.
 */
#include "SoundFixture.h"
#include "sound/DShowMusic.h"
#include "sound/OggMusic.h"
#include "support/FlacLength.h"
#include "support/TestSupport.h"

using soundtest::SineMix;
using soundtest::SoundTest;

namespace {

class GraphMusic : public SoundTest {
 protected:
  // The file on disk is Music/t.flac whatever name says; name changes only what CreateMusic is
  // asked for. The checks are EXPECT because a fatal gtest assertion cannot be used in a function
  // that returns a value, so a failed load comes back as null.
  IMusic* Make(double seconds, const char* name = "Music\\t.flac") {
    std::string path = dir / "Music/t.flac";
    testsupport::WriteFile(path, "");
    EXPECT_TRUE(writers::WriteFlac(path, SineMix(seconds, 44100, 2)));
    IMusic* m = nullptr;
    EXPECT_TRUE(sound->CreateMusic(name, &m));
    return m;
  }
};

TEST_F(GraphMusic, LoopingTrackRestartsAtItsEnd) {
  IMusic* m = Make(0.5);
  ASSERT_NE(m, nullptr);
  // The arguments are loop, fade-in and release-when-done.
  ASSERT_TRUE(m->Play(true, 0.0f, false));
  EXPECT_FALSE(m->Play(true, 0.0f, false));  // only a stopped track starts
  for (int i = 0; i < 30; ++i) {
    dstest::Levels l = Run(0.1);
    // Never more than the short gap of a restart between two frames.
    EXPECT_TRUE(m->IsPlaying() || i % 5 == 4) << i;
    // The 0.5 s track ends with chunks 4, 9, 14 and so on, so the gap of a restart can fall into
    // the chunk after each of them. Chunks 5, 10, 15 are therefore not measured, nor is chunk 0,
    // where playback starts.
    if (i > 0 && i % 5 != 0) {
      EXPECT_GT(l.left, 0.05) << i;
    }
  }
  EXPECT_EQ(sound->StopMusic(), true);
  EXPECT_FALSE(m->IsPlaying());
  EXPECT_LT(Run(0.2).left, 1e-4);
  m->Release();
}

TEST_F(GraphMusic, ALoopingTrackPlaysToItsEndOncePerPassWhetherItsLengthIsKnownOrNot) {
  for (bool known : {true, false}) {
    SCOPED_TRACE(known ? "length known" : "length unknown");
    // Half a second whose first half is silent: each pass is heard as one rise out of silence.
    synth::Mix mix = SineMix(0.5, 44100, 2);
    std::fill(mix.samples.begin(), mix.samples.begin() + mix.samples.size() / 2, 0.0f);
    const std::string path = dir / "Music/half.flac";
    testsupport::WriteFile(path, "");
    ASSERT_TRUE(writers::WriteFlac(path, mix));
    if (!known) {
      ASSERT_TRUE(testsupport::ForgetFlacLength(path));
    }
    IMusic* m = nullptr;
    ASSERT_TRUE(sound->CreateMusic("Music\\half.flac", &m));
    ASSERT_TRUE(m->Play(true, 0.0f, false));
    int rises = 0;
    bool quiet = false;
    for (int frame = 0; frame < 60; ++frame) {  // 3 s
      const double level = Run(0.05).left;
      // Levels between 1e-3 and 0.05 change nothing, so a chunk that straddles the edge of the
      // tone cannot count as a second rise.
      if (level < 1e-3) {
        quiet = true;
      } else if (level > 0.05 && quiet) {
        ++rises;
        quiet = false;
      }
    }
    // 60 chunks of 0.05 s are 3 s, which is six passes of 0.5 s. A pass cut short before its tone
    // would lower the count, and so would a long wait before a restart.
    EXPECT_EQ(rises, 6);
    m->Release();
  }
}

TEST_F(GraphMusic, ReleaseWhenDoneIsLetGoAtTheEnd) {
  IMusic* m = Make(0.4);
  ASSERT_TRUE(m->Play(true, 0.0f, true));
  Run(0.2);
  EXPECT_EQ(DSSoundSystem::GetInstance()->GetCurrentMusic(), m);
  // 0.7 s have now been played of a 0.4 s track, so the manager has dropped its hold, and only the
  // test's own reference keeps m valid for the checks below.
  Run(0.5);
  EXPECT_EQ(DSSoundSystem::GetInstance()->GetCurrentMusic(), nullptr);
  EXPECT_EQ(m->GetRefCount(), 1);  // still the creator's
  EXPECT_FALSE(m->IsPlaying());
  m->Release();
}

TEST_F(GraphMusic, FadeInStillPlaysAndStops) {
  IMusic* m = Make(2.0);
  ASSERT_TRUE(m->Play(false, 3.0f, false));
  EXPECT_TRUE(m->IsPlaying());
  // The tone is already audible in the first 0.3 s, although the fade value is larger than the
  // track's 2 s.
  EXPECT_GT(Run(0.3).left, 0.05);
  EXPECT_TRUE(m->Stop());
  EXPECT_FALSE(m->IsPlaying());
  EXPECT_TRUE(m->Play(false, 0.0f, false));  // playable again
  m->Release();
}

struct VolumeCase {
  float set;
  bool accepted;
  float stored;
};

class GraphVolume : public GraphMusic, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(GraphVolume, NegatesAndRefuses) {
  IMusic* m = Make(1.0);
  // A known value is stored first so that a refusal shows: -20000 is turned down and GetVolume
  // still answers -100. A positive value is accepted but stored negated, 500 as -500.
  ASSERT_TRUE(m->SetVolume(-100.0f));
  EXPECT_EQ(m->SetVolume(GetParam().set), GetParam().accepted);
  EXPECT_FLOAT_EQ(m->GetVolume(), GetParam().stored);
  m->Release();
}

INSTANTIATE_TEST_SUITE_P(Values, GraphVolume,
                         ::testing::Values(VolumeCase{500.0f, true, -500.0f}, VolumeCase{-500.0f, true, -500.0f},
                                           VolumeCase{0.0f, true, 0.0f}, VolumeCase{-10000.0f, true, -10000.0f},
                                           VolumeCase{-20000.0f, false, -100.0f}),
                         [](const ::testing::TestParamInfo<VolumeCase>& i) {
                           return testsupport::CaseName(int(i.param.set));
                         });

TEST_F(GraphMusic, MusicVolumeSetsTheLevel) {
  IMusic* m = Make(2.0);
  m->Play(true, 0.0f, false);
  double full = Run(0.3).left;
  ASSERT_GT(full, 0.05);
  sound->SetMusicVolume(-600.0f);
  // Volumes are in hundredths of a decibel: -600 is -6 dB, and 10^(-6/20) is about 0.501.
  EXPECT_NEAR(Run(0.3).left / full, 0.501, 0.02);
  m->Release();
}

TEST_F(GraphMusic, MissingFileHoldsNoGraph) {
  // The track is built directly, not through CreateMusic, so that HasGraph can be asked before and
  // after the failed Load.
  DShowMusic track(DSSoundSystem::GetInstance());
  ASSERT_TRUE(track.Init(4));
  EXPECT_TRUE(track.HasGraph());
  EXPECT_FALSE(track.Load("Music\\none.mp3"));
  EXPECT_FALSE(track.HasGraph());
  IMusic* m = nullptr;
  EXPECT_FALSE(sound->CreateMusic("Music\\none.mp3", &m));
  EXPECT_EQ(m, nullptr);
}

// Ogg Vorbis: a ring of 8 s of 44100 Hz stereo, refilled by halves.
class OggStream : public SoundTest {
 protected:
  IMusic* Make(double seconds) {
    std::string path = dir / "Music/t.ogg";
    testsupport::WriteFile(path, "");
    EXPECT_TRUE(writers::WriteOgg(path, SineMix(seconds, 44100, 2), 0.3f));
    IMusic* m = nullptr;
    EXPECT_TRUE(sound->CreateMusic("Music\\t.ogg", &m));
    return m;
  }
  // Levels of each chunk of step seconds over a span, updating like frames.
  std::vector<double> Levels(double seconds, double step = 0.25) {
    std::vector<double> out;
    // The small slack keeps rounding in the summed steps from adding one more chunk.
    for (double t = 0; t < seconds - 1e-9; t += step) out.push_back(Run(step, nullptr, 0.05).left);
    return out;
  }
};

TEST_F(OggStream, LongLoopingStreamRefillsWithoutGaps) {
  IMusic* m = Make(11.0);  // longer than the ring
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->Play(true, 0.0f, false));
  // 30 s take the 8 s ring round more than three times and the 11 s track past its end at 11 s and
  // 22 s, so both kinds of seam are heard.
  std::vector<double> l = Levels(30.0);
  for (size_t i = 1; i < l.size(); ++i) EXPECT_GT(l[i], 0.1) << "at " << i * 0.25 << " s";
  EXPECT_TRUE(m->IsPlaying());
  m->Release();
}

TEST_F(OggStream, ShortLoopingStreamPlaysTheSilentRestOnceThenRepeats) {
  IMusic* m = Make(6.0);
  ASSERT_TRUE(m->Play(true, 0.0f, false));
  std::vector<double> l = Levels(24.0);
  for (size_t i = 0; i < l.size(); ++i) {
    double t = (i + 1) * 0.25;  // end of the chunk
    // The first pass sounds from 0 to 6 s and leaves 6 to 8 s of the ring silent; from 8 s on the
    // tone must have no gap. The limits keep clear of the edges: the first chunk checked for
    // silence covers 6.25 to 6.5 s, the last 7.5 to 7.75 s.
    if (t > 6.3 && t < 7.9) {
      EXPECT_LT(l[i], 1e-3) << "the rest of the ring after the first pass, at " << t;
    } else if (t > 0.3 && (t < 5.9 || t > 8.3)) {
      EXPECT_GT(l[i], 0.1) << "at " << t;
    }
  }
  m->Release();
}

TEST_F(OggStream, OneShotStopsAfterTheLastSamplesAndIsReleased) {
  IMusic* m = Make(3.0);
  ASSERT_TRUE(m->Play(false, 0.0f, true));
  std::vector<double> l = Levels(14.0);
  EXPECT_GT(l[4], 0.1);
  // Chunk 14 starts at 3.5 s, just after the 3 s track. Listening on to 14 s passes the ring's
  // wrap at 8 s, so old samples left in it would be heard.
  for (size_t i = 14; i < l.size(); ++i) EXPECT_LT(l[i], 1e-3) << i;
  EXPECT_FALSE(m->IsPlaying());
  EXPECT_EQ(DSSoundSystem::GetInstance()->GetCurrentMusic(), nullptr);
  m->Release();
}

// A refill that rewound until it had filled its half would never return here, as each pass yields
// nothing.
TEST_F(OggStream, LoopingStreamWithoutSamplesDoesNotSpin) {
  IMusic* m = Make(0.0);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->Play(true, 0.0f, false));
  std::vector<double> l = Levels(10.0, 1.0);  // crosses both halves: each refill must return
  for (double v : l) EXPECT_LT(v, 1e-3);
  m->Release();
}

TEST_F(OggStream, NoMusicWhenSwitchedOff) {
  sound->SetMusicEnabled(false);
  // The file is valid, so only the switch can be the reason for the refusal. Make is not used
  // because it expects CreateMusic to succeed.
  std::string path = dir / "Music/t.ogg";
  testsupport::WriteFile(path, "");
  ASSERT_TRUE(writers::WriteOgg(path, SineMix(1.0, 44100, 2), 0.3f));
  IMusic* m = nullptr;
  EXPECT_FALSE(sound->CreateMusic("Music\\t.ogg", &m));
  EXPECT_EQ(m, nullptr);
}

}  // namespace
