/*
 * Feeds well-formed, odd and broken RIFF files to the wave reader and then to the sound manager.
 * Each case goes through WaveFile directly, to check the data size it reports, and then through
 * CreateSound, which must accept or refuse the file as the table says. Accepted sounds are played
 * to confirm that they end. The two name helpers of DSSound are tested separately at the end.
 */
#include "SoundFixture.h"
#include "sound/DSSound.h"
#include "sound/WaveFile.h"

using riff::Chunk;
using riff::PcmFormat;
using riff::Riff;
using soundtest::SoundTest;

namespace {

// Two bytes a frame: the usual 4410 frames give 8820 bytes, or 0.2 s at 22050 Hz.
std::string Frames16(int frames) { return riff::Samples16(dstest::Sine(frames, 1, 0.5, 22050)); }

struct WavCase {
  const char* name;
  std::string file;
  bool loads;
  uint32_t dataBytes;  // what the buffer holds when it loads
};

class WaveReader : public SoundTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WaveReader, ReadsOrRefuses) {
  const WavCase& c = GetParam();
  Write("t.wav", c.file);
  // The reader on its own: the data size it reports.
  HMMIO h = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riffInfo{}, data{};
  if (WaveFile::Open("t.wav", &h, &format, &riffInfo)) {
    // The size is compared only for files that should load, since the reader can accept a format
    // that the buffer later refuses. The block size is passed so that the data can be cut to whole
    // frames: 8821 bytes become 8820.
    if (WaveFile::SeekToData(h, &data, &riffInfo, format->nBlockAlign) && c.loads) {
      EXPECT_EQ(data.cksize, c.dataBytes);
    }
    // Open hands the format over as a byte array, which the caller must free as one; a failed Open
    // leaves nothing to free here.
    delete[] reinterpret_cast<BYTE*>(format);
    WaveFile::Close(h);
  }
  ISound* s = nullptr;
  EXPECT_EQ(sound->CreateSound("t.wav", &s, false, 0), c.loads);
  if (!s) return;
  // It plays what it holds and then ends.
  ASSERT_TRUE(s->Play(false, false));
  // For 16-bit mono, 8820 bytes / 2 / 22050 is 0.2 s. The sound is checked at its midpoint and
  // again 0.1 s past its end.
  double seconds = c.dataBytes / 2 / 22050.0;
  Run(seconds * 0.5);
  EXPECT_TRUE(s->IsPlaying());
  Run(seconds * 0.5 + 0.1);
  EXPECT_FALSE(s->IsPlaying());
  sound->DeleteSound(&s);
}

const std::string kFmt = Chunk("fmt ", PcmFormat(1, 22050, 16));

// The loading cases vary the layout but keep the samples, so most expect 8820 bytes. A single data
// byte is less than one 2-byte frame and rounds down to nothing, so it is refused like an empty
// chunk. In 8-bit PCM, which is unsigned, 0x80 is silence. The truncated header is built with an
// explicit length of 16 because its zero bytes would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReader,
    ::testing::Values(
        WavCase{"plain", Riff("WAVE", kFmt + Chunk("data", Frames16(4410))), true, 8820},
        WavCase{"data_before_fmt", Riff("WAVE", Chunk("data", Frames16(4410)) + kFmt), true, 8820},
        WavCase{"chunks_between", Riff("WAVE", Chunk("LIST", "INFOx") + kFmt + Chunk("fact", "abcd") +
                                                   Chunk("data", Frames16(4410))),
                true, 8820},
        // An odd chunk's pad byte must be skipped to find the next chunk.
        WavCase{"odd_chunk_padded", Riff("WAVE", kFmt + Chunk("junk", "abc") + Chunk("data", Frames16(4410))),
                true, 8820},
        // fmt with extra bytes after the 16 (as some writers emit for PCM).
        WavCase{"long_fmt", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 16) + riff::U16(0)) +
                                             Chunk("data", Frames16(4410))),
                true, 8820},
        // The header claims more data than the file holds: clamped to what is there.
        WavCase{"data_size_too_big",
                "RIFF" + riff::U32(100000) + "WAVE" + kFmt + "data" + riff::U32(100000) + Frames16(4410),
                true, 8820},
        // Half a frame at the end is dropped.
        WavCase{"partial_frame", Riff("WAVE", kFmt + Chunk("data", Frames16(4410) + "x")), true, 8820},
        WavCase{"eight_bit", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 8)) + Chunk("data", std::string(4410, '\x80'))),
                true, 4410},
        WavCase{"no_data", Riff("WAVE", kFmt), false, 0},
        WavCase{"empty_data", Riff("WAVE", kFmt + Chunk("data", "")), false, 0},
        WavCase{"one_byte_data", Riff("WAVE", kFmt + Chunk("data", "x")), false, 0},
        WavCase{"no_fmt", Riff("WAVE", Chunk("data", Frames16(100))), false, 0},
        WavCase{"short_fmt", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 16).substr(0, 14)) +
                                              Chunk("data", Frames16(100))),
                false, 0},
        WavCase{"not_wave", Riff("AVI ", kFmt + Chunk("data", Frames16(100))), false, 0},
        WavCase{"not_riff", Chunk("RIFX", "WAVE" + kFmt + Chunk("data", Frames16(100))), false, 0},
        // Non-PCM formats read (with their extra bytes) but no buffer takes them.
        WavCase{"adpcm", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 4, 2) + riff::U16(2) + "xy") +
                                          Chunk("data", std::string(512, 'a'))),
                false, 0},
        WavCase{"non_pcm_truncated_extra",
                Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 16, 3) + riff::U16(20) + "xy") +
                                 Chunk("data", Frames16(100))),
                false, 0},
        WavCase{"truncated_header", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), false, 0},
        WavCase{"empty_file", std::string(), false, 0},
        WavCase{"three_channels", Riff("WAVE", Chunk("fmt ", PcmFormat(3, 22050, 16)) + Chunk("data", Frames16(300))),
                false, 0}),
    [](const ::testing::TestParamInfo<WavCase>& i) { return std::string(i.param.name); });

TEST_F(SoundTest, FindLastNoCase) {
  // The result points into the searched text, so ".WAV" in capitals shows that the second match
  // was taken and not the first.
  EXPECT_STREQ(DSSound::FindLastNoCase("a.wav.WAV", ".wav"), ".WAV");
  EXPECT_EQ(DSSound::FindLastNoCase("a.ogg", ".wav"), nullptr);
  // Text shorter than the pattern must give null without reading before its start.
  EXPECT_EQ(DSSound::FindLastNoCase("av", ".wav"), nullptr);
  // ToUpper is given a writable array, since a string literal must not be modified.
  char text[] = "Boom.wav";
  EXPECT_STREQ(DSSound::ToUpper(text), "BOOM.WAV");
}

}  // namespace
