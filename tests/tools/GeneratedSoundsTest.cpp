/*
 * Decodes the game's sound files with libsndfile and checks the audio itself. Load fills an Audio
 * with interleaved float samples, and Peak and the two parameterised tests work on that. Short
 * effects are checked for format, length, level and quiet ends, music tracks for length, level and
 * a smooth loop point. The files must already be under QUORVANE_RUN_DIR, since nothing here
 * creates them.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct Audio {
  // Zeroed because sf_open requires the format field to be 0 when it opens an ordinary file for
  // reading.
  SF_INFO info{};
  std::vector<float> samples;
};

bool Load(const std::string& path, Audio* out) {
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &out->info);
  if (!f) return false;
  out->samples.resize((size_t)(out->info.frames * out->info.channels));
  sf_count_t got = sf_readf_float(f, out->samples.data(), out->info.frames);
  sf_close(f);
  // Keeps only the frames really decoded, so a short read leaves no made-up zeros at the end. A
  // file with no frames fails the load, so front() and back() have a sample to read.
  out->samples.resize((size_t)(got * out->info.channels));
  return got > 0;
}

// Largest magnitude over all channels. libsndfile scales PCM to -1..1 for float reads, so 1 is
// full scale.
double Peak(const Audio& a) {
  double p = 0;
  for (float s : a.samples) p = std::fmax(p, std::fabs(s));
  return p;
}

struct EffectCase {
  const char* name;
  double minSeconds, maxSeconds;
};

class Effect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(Effect, MonoPcmThatStartsAndEndsInSilence) {
  Audio a;
  ASSERT_TRUE(Load(std::string(QUORVANE_RUN_DIR) + "/Sounds/" + GetParam().name, &a)) << GetParam().name;
  EXPECT_EQ(a.info.channels, 1);  // placeable in 3D
  EXPECT_EQ(a.info.samplerate, 22050);
  EXPECT_EQ(a.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
  double seconds = (double)a.info.frames / a.info.samplerate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
  double peak = Peak(a);
  EXPECT_GT(peak, 0.2);
  EXPECT_LT(peak, 0.99);  // no clipping
  EXPECT_LT(std::fabs(a.samples.front()), 0.01);
  EXPECT_LT(std::fabs(a.samples.back()), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Effect,
                         ::testing::Values(EffectCase{"move.wav", 0.1, 0.6}, EffectCase{"capture.wav", 0.3, 1.2},
                                           EffectCase{"crown.wav", 0.5, 2.5}, EffectCase{"click.wav", 0.02, 0.2},
                                           EffectCase{"hover.wav", 0.02, 0.3}, EffectCase{"win.wav", 1.0, 4.0},
                                           EffectCase{"lose.wav", 1.0, 4.0}, EffectCase{"draw.wav", 1.0, 4.0}),
                         [](const ::testing::TestParamInfo<EffectCase>& i) {
                           // Test names may not contain a dot: "move.wav" becomes move_wav.
                           return testsupport::CaseName(i.param.name);
                         });

class Track : public ::testing::TestWithParam<const char*> {};

// A minute or more, and the jump from the last frame to the first is no bigger than the
// steps inside the piece: the loop has no click.
TEST_P(Track, LongAndSeamless) {
  Audio a;
  ASSERT_TRUE(Load(std::string(QUORVANE_RUN_DIR) + "/Music/" + GetParam(), &a)) << GetParam();
  // Fatal, as the indexing below assumes left and right samples alternate.
  ASSERT_EQ(a.info.channels, 2);
  size_t frames = a.samples.size() / 2;
  EXPECT_GE((double)frames / a.info.samplerate, 60.0);
  double peak = Peak(a);
  EXPECT_GT(peak, 0.3);
  EXPECT_LT(peak, 0.99);
  double maxStep = 0, meanStep = 0;
  for (size_t i = 1; i < frames; ++i)
    for (int c = 0; c < 2; ++c) {
      double d = std::fabs(a.samples[i * 2 + c] - a.samples[(i - 1) * 2 + c]);
      maxStep = std::fmax(maxStep, d);
      meanStep += d;
    }
  // Two channels with frames - 1 steps each: 3 frames give 4 differences.
  meanStep /= 2.0 * (double)(frames - 1);
  for (int c = 0; c < 2; ++c) {
    double seam = std::fabs(a.samples[c] - a.samples[(frames - 1) * 2 + c]);
    // The limit follows the mean step: a mean of 0.02 allows a seam below 0.09. maxStep is only
    // reported.
    EXPECT_LT(seam, 4 * meanStep + 0.01) << "channel " << c << " max step " << maxStep;
  }
}

INSTANTIATE_TEST_SUITE_P(Music, Track, ::testing::Values("theme1.ogg", "theme2.flac"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return testsupport::CaseName(i.param); });

}  // namespace
