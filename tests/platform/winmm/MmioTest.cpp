/*
 * Checks reading RIFF files through the mmio calls, and the millisecond clock. Each mmio test
 * writes a small file into a temporary folder, opens it and walks its chunks. The table-driven
 * test first descends into the RIFF form and then looks for "data" within it, so the second search
 * depends on what the first one filled in. The others cover leaving a chunk, finding files by a
 * differently spelled path, and elapsed time.
 */
#include <gtest/gtest.h>

#include <mmsystem.h>

#include "support/RiffBuilder.h"
#include "support/TestSupport.h"

using riff::Chunk;
using riff::Riff;

namespace {

struct FindCase {
  // Also becomes the last part of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::string file;
  bool found;
  uint32_t size;       // of "data" when found
  // Counted from the start of the file. RIFF header 8, form type 4 and chunk header 8 give 20; a
  // 16-byte "fmt " chunk with its header adds 24 and gives 44.
  uint32_t offset;     // its data offset
};

class MmioFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(MmioFind, FindsDataInsideRiffWave) {
  const FindCase& c = GetParam();
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "a.wav", c.file);
  std::string name = dir / "a.wav";
  HMMIO h = mmioOpenA(name.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  ASSERT_NE(h, nullptr);
  MMCKINFO outer{};
  outer.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  MMRESULT r = mmioDescend(h, &outer, nullptr, MMIO_FINDRIFF);
  MMCKINFO data{};
  if (r == MMSYSERR_NOERROR) {
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    // Passing the outer chunk as parent limits the search to its extent.
    r = mmioDescend(h, &data, &outer, MMIO_FINDCHUNK);
  }
  EXPECT_EQ(r == MMSYSERR_NOERROR, c.found);
  if (c.found) {
    EXPECT_EQ(data.cksize, c.size);
    EXPECT_EQ(data.dwDataOffset, c.offset);
    // A successful descend leaves the position at the first data byte, so the caller can read at
    // once.
    EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), (LONG)c.offset);
    char first = 0;
    EXPECT_EQ(mmioRead(h, &first, 1), 1);
    EXPECT_EQ(first, 'D');
  } else {
    // Whichever of the two steps fails, and even for an empty file, the error is the same.
    EXPECT_EQ(r, (MMRESULT)MMIOERR_CHUNKNOTFOUND);
  }
  mmioClose(h, 0);
}

const std::string kData = "DATA";

INSTANTIATE_TEST_SUITE_P(
    Layouts, MmioFind,
    ::testing::Values(
        FindCase{"first", Riff("WAVE", Chunk("data", kData)), true, 4, 20},
        FindCase{"after_fmt", Riff("WAVE", Chunk("fmt ", std::string(16, 'f')) + Chunk("data", kData)),
                 true, 4, 44},
        // An odd chunk is followed by its pad byte, which must be skipped.
        FindCase{"after_odd_chunk", Riff("WAVE", Chunk("LIST", "INFOabc") + Chunk("data", kData)), true,
                 4, 36},
        FindCase{"odd_data", Riff("WAVE", Chunk("data", "DAT")), true, 3, 20},
        FindCase{"missing", Riff("WAVE", Chunk("fmt ", std::string(16, 'f'))), false, 0, 0},
        FindCase{"wrong_form", Riff("AVI ", Chunk("data", kData)), false, 0, 0},
        FindCase{"not_riff", Chunk("RIFX", "WAVE" + Chunk("data", kData)), false, 0, 0},
        // A chunk that claims to run past its parent ends the search.
        FindCase{"overlong_chunk", Riff("WAVE", Chunk("junk", "xx", 1000) + Chunk("data", kData)), false,
                 0, 0},
        FindCase{"truncated_header", std::string("RIFF\x10\0\0\0WAVEda", 14), false, 0, 0},
        FindCase{"empty_file", std::string(), false, 0, 0}),
    [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST(Mmio, AscendSkipsPadByte) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "p.riff", Chunk("abcd", "xyz") + Chunk("efgh", "1"));
  std::string name = dir / "p.riff";
  HMMIO h = mmioOpenA(name.data(), nullptr, MMIO_READ);
  ASSERT_NE(h, nullptr);
  MMCKINFO ck{};
  ASSERT_EQ(mmioDescend(h, &ck, nullptr, 0), (MMRESULT)MMSYSERR_NOERROR);
  EXPECT_EQ(ck.ckid, mmioFOURCC('a', 'b', 'c', 'd'));
  EXPECT_EQ(ck.cksize, 3u);
  ASSERT_EQ(mmioAscend(h, &ck, 0), (MMRESULT)MMSYSERR_NOERROR);
  // Header 8, data 3 and pad byte 1 make 12, where the next header starts.
  EXPECT_EQ(mmioSeek(h, 0, SEEK_CUR), 12);
  ASSERT_EQ(mmioDescend(h, &ck, nullptr, 0), (MMRESULT)MMSYSERR_NOERROR);
  EXPECT_EQ(ck.ckid, mmioFOURCC('e', 'f', 'g', 'h'));
  mmioClose(h, 0);
}

TEST(Mmio, OpenResolvesBackslashesAndCase) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "Sounds/Click.wav", "x");
  testsupport::ScopedWorkingDir wd(dir.path());
  // The path differs from the file on disk in separator and case. It is an array because mmioOpenA
  // takes a pointer to writable characters.
  char name[] = "sounds\\CLICK.WAV";
  HMMIO h = mmioOpenA(name, nullptr, MMIO_READ);
  ASSERT_NE(h, nullptr);
  mmioClose(h, 0);
  char missing[] = "Sounds\\none.wav";
  EXPECT_EQ(mmioOpenA(missing, nullptr, MMIO_READ), nullptr);
  EXPECT_EQ(mmioOpenA(name, nullptr, MMIO_WRITE), nullptr);
}

TEST(TimeGetTime, CountsMilliseconds) {
  DWORD a = timeGetTime();
  usleep(20000);
  DWORD b = timeGetTime();
  // The lower bound allows a millisecond of slack, the upper one a busy machine. Unsigned
  // subtraction stays right even if the counter wraps between the readings.
  EXPECT_GE(b - a, 19u);
  EXPECT_LT(b - a, 5000u);
}

}  // namespace
