#include "rules/CMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> PackBytes(const CMessage& m) {
  uint8_t* frame = m.Pack();
  uint32_t total;
  std::memcpy(&total, frame, 4);
  std::vector<uint8_t> bytes(frame, frame + total);
  delete[] frame;
  return bytes;
}

int16_t Square(int16_t v) { return v; }

}  // namespace

TEST(CMessage, EmptyMessagePacksToEightBytes) {
  CMessage m;
  EXPECT_EQ(PackBytes(m), (std::vector<uint8_t>{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CMessage, TwoSquaresPackToFourteenBytes) {
  CMessage m;
  int16_t a = 9, b = 18;
  m.SetType(3).Write(&a, 2, TAG_SQUARE).Write(&b, 2, TAG_SQUARE);
  EXPECT_EQ(PackBytes(m), (std::vector<uint8_t>{0x0E, 0, 0, 0, 3, 0, 0, 0, 4, 9, 0, 4, 0x12, 0}));
}

TEST(CMessage, PeekTagAnswersEndOnEmptyAndFullyRead) {
  CMessage m;
  EXPECT_EQ(m.PeekTag(), 11u);
  int32_t v = 7, out = 0;
  m.Write(&v, 4, TAG_INT);
  EXPECT_EQ(m.PeekTag(), 5u);
  m.Rewind().Read(&out, 4, TAG_INT);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(m.PeekTag(), 11u);
}

TEST(CMessage, MismatchedTagLeavesOutputAndCursor) {
  CMessage m;
  int16_t sq = Square(-1);
  m.Write(&sq, 2, TAG_SQUARE);
  int32_t wrong = 1234;
  m.Rewind().Read(&wrong, 4, TAG_INT);
  EXPECT_EQ(wrong, 1234);
  EXPECT_EQ(m.PeekTag(), 4u);
  int16_t got = 0;
  m.Read(&got, 2, TAG_SQUARE);
  EXPECT_EQ(got, -1);
}

TEST(CMessage, ShortReadCopiesWhatIsLeft) {
  CMessage m;
  uint8_t b = 0xAB;
  m.Write(&b, 1, TAG_INT);  // a narrower field than the reader expects
  uint32_t out = 0;
  m.Rewind().Read(&out, 4, TAG_INT);
  EXPECT_EQ(out, 0xABu);
  EXPECT_EQ(m.PeekTag(), 11u);
}

struct StringCase {
  uint32_t max;
  const char* expected;
  uint32_t nextTag;  // where the cursor stands afterwards
};

TEST(CMessage, ReadStringCutsAndTerminates) {
  const StringCase cases[] = {
      {4, "abc", 11},  // the whole text and its NUL
      {3, "ab", 0},    // cut: the cursor stays on the text's NUL
      {1, "", 'b'},
      {100, "abc", 11},
  };
  for (const StringCase& c : cases) {
    CMessage m;
    m.Write("abc", 4, TAG_STRING);
    ASSERT_EQ(m.Payload(), (std::vector<uint8_t>{0x0A, 'a', 'b', 'c', 0}));
    char out[128];
    std::memset(out, 'x', sizeof out);
    m.Rewind().ReadString(out, c.max);
    EXPECT_STREQ(out, c.expected) << "max " << c.max;
    EXPECT_EQ(m.PeekTag(), c.nextTag) << "max " << c.max;
  }
}

TEST(CMessage, ReadStringWithMaxZeroSkipsOnlyTheTag) {
  CMessage m;
  m.Write("a", 2, TAG_STRING);
  char out[4] = "zz";
  m.Rewind().ReadString(out, 0);
  EXPECT_STREQ(out, "zz");
  EXPECT_EQ(m.PeekTag(), uint32_t('a'));
}

TEST(CMessage, ReadStringWithoutNulStopsAtPayloadEnd) {
  CMessage m;
  m.Write("abc", 3, TAG_STRING);  // a peer's text without its NUL
  char out[16];
  std::memset(out, 'x', sizeof out);
  m.Rewind().ReadString(out, sizeof out);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(m.PeekTag(), 11u);
  m.Rewind().ReadString(out, 3);
  EXPECT_STREQ(out, "ab");

  CMessage bare;
  bare.Write(nullptr, 0, TAG_STRING);  // only the tag
  out[0] = 'x';
  bare.Rewind().ReadString(out, sizeof out);
  EXPECT_STREQ(out, "");
}

// A text is judged by its NUL, not by its length: one that runs to the end of the payload without
// it did not arrive whole and is refused however long it is; one that has it and is only too long
// is cut.
TEST(CMessage, ATextWithoutItsNulIsRefusedWhateverItsLength) {
  struct Case {
    const char* name;
    size_t length;  // its bytes before the NUL, or before the payload's end
    bool nul;
    bool ok;
    bool cut;
    const char* kept;
  };
  // Read with a limit of 8 bytes: at most 7 and the NUL.
  const Case cases[] = {
      {"short", 3, true, true, false, "abc"},
      {"short without its NUL", 3, false, false, false, "abc"},
      {"longest without its NUL", 7, false, false, false, "abcdefg"},
      {"one over without its NUL", 8, false, false, false, "abcdefg"},
      {"two over without its NUL", 9, false, false, false, "abcdefg"},
      {"long without its NUL", 300, false, false, false, "abcdefg"},
      {"one over", 8, true, true, true, "abcdefg"},
      {"long", 300, true, true, true, "abcdefg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> payload{TAG_STRING};
    for (size_t i = 0; i < c.length; ++i) payload.push_back(uint8_t('a' + i % 26));
    if (c.nul) payload.push_back(0);
    CMessage m;
    m.Write(payload.data(), static_cast<uint32_t>(payload.size()), TAG_RAW);
    char out[8];
    m.Rewind().ReadString(out, sizeof out);
    EXPECT_EQ(m.ReadOk(), c.ok);
    EXPECT_EQ(m.TextCut(), c.cut);
    EXPECT_STREQ(out, c.kept);
  }
}

// A text that is not there is the empty text: its reader never goes on with what the buffer
// held before (a peer's name of stack bytes). The cursor stays where it was.
TEST(CMessage, ReadStringThatTakesNoTextLeavesTheEmptyText) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    uint32_t nextTag;
    bool ok;
  };
  // The reader takes a text of at most 4 bytes, then the one it looks at.
  const Case cases[] = {
      {"cut before it", {TAG_STRING, 'a', 'b', 'c', 'd', 'e', 0, TAG_STRING, 'x', 0}, 'e', true},
      {"another tag", {TAG_STRING, 0, TAG_INT, 1, 0, 0, 0}, TAG_INT, false},
      {"the end of the payload", {TAG_STRING, 0}, TAG_END, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessage m;
    m.Write(c.payload.data(), static_cast<uint32_t>(c.payload.size()), TAG_RAW);
    char first[4];
    char out[16];
    std::memset(out, 0xFE, sizeof out - 1);
    out[sizeof out - 1] = '\0';
    m.Rewind().ReadString(first, sizeof first).ReadString(out, sizeof out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(m.PeekTag(), c.nextTag);
    EXPECT_EQ(m.ReadOk(), c.ok);
  }
}

TEST(CMessage, SetTypeEmptiesPayload) {
  CMessage m;
  int32_t v = 1;
  m.Write(&v, 4, TAG_INT).SetType(9);
  EXPECT_EQ(m.type, 9u);
  EXPECT_TRUE(m.Payload().empty());
}

TEST(CMessage, UnpackRoundTrip) {
  CMessage m;
  int16_t sq = 27;
  float secs = 2.5f;
  m.SetType(8).Write(&sq, 2, TAG_SQUARE).Write(&secs, 4, TAG_FLOAT).Write("hi", 3, TAG_STRING);
  CMessage r;
  r.Unpack(m.Pack());  // the frame is freed by Unpack (checked by the leak sanitizer)
  EXPECT_EQ(r.type, 8u);
  EXPECT_EQ(r.Payload(), m.Payload());
  int16_t gotSq = 0;
  float gotSecs = 0;
  char text[8];
  r.Rewind().Read(&gotSq, 2, TAG_SQUARE).Read(&gotSecs, 4, TAG_FLOAT).ReadString(text, sizeof text);
  EXPECT_EQ(gotSq, 27);
  EXPECT_EQ(gotSecs, 2.5f);
  EXPECT_STREQ(text, "hi");
}

TEST(CMessage, UnpackChecksItsFrame) {
  struct Case {
    std::vector<uint8_t> frame;
    uint32_t bufferSize;
    uint32_t type;
    size_t payload;
  };
  const Case cases[] = {
      {{3, 0, 0, 0, 5, 0, 0, 0}, 8, 5, 0},              // announces fewer than the header
      {{0, 0, 0, 0, 5, 0, 0, 0}, 8, 5, 0},
      {{200, 0, 0, 0, 6, 0, 0, 0, 1, 2}, 10, 6, 2},     // announces more than it holds
      {{10, 0, 0, 0, 7, 0, 0, 0, 1, 2}, 10, 7, 2},
      {{10, 0, 0, 0}, 4, 0, 0},                          // not even a header
  };
  for (const Case& c : cases) {
    uint8_t* frame = new uint8_t[c.frame.size()];
    std::memcpy(frame, c.frame.data(), c.frame.size());
    CMessage m;
    m.Unpack(frame, c.bufferSize);
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.Payload().size(), c.payload);
  }
  CMessage m;
  m.Unpack(nullptr);
  EXPECT_EQ(m.type, 0u);
}

TEST(CMessage, ReadsStopAtTheCursorLimitOfALongPayload) {
  // Past 65535 bytes nothing is readable: a tag there must read as the end, never send the
  // cursor back to the start.
  std::vector<uint8_t> payload(70000, 0);
  payload[0] = TAG_BYTE;
  payload[1] = 42;
  payload[65535] = TAG_BYTE;
  uint32_t total = static_cast<uint32_t>(payload.size() + 8), type = 3;
  uint8_t* frame = new uint8_t[total];
  std::memcpy(frame, &total, 4);
  std::memcpy(frame + 4, &type, 4);
  std::memcpy(frame + 8, payload.data(), payload.size());
  CMessage m;
  m.Unpack(frame, total);
  std::vector<uint8_t> sink(65535);
  m.Read(sink.data(), 65535, TAG_RAW);
  EXPECT_EQ(m.PeekTag(), 11u);
  uint8_t b = 7;
  m.Read(&b, 1, TAG_BYTE);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(m.PeekTag(), 11u);
  char text[4] = "zz";
  m.ReadString(text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(m.PeekTag(), 11u);
}

// A receiver takes a peer's message whole or not at all: ReadOk tells whether every read since
// the last Rewind found its field complete. A text over its limit is cut, not failed, and the
// fields behind it are not read: they keep the reader's defaults.
TEST(CMessage, ReadOkFailsOnAnyFieldThatDidNotRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    bool ok;
    bool cut;
    uint8_t byte;  // the last field as read, 0 the reader's default
  };
  // The reader expects a chat line: a text of at most 8 bytes, a float, a byte.
  const Case cases[] = {
      {"complete", {TAG_STRING, 'h', 'i', 0, TAG_FLOAT, 0, 0, 0x20, 0x40, TAG_BYTE, 9}, true, false, 9},
      {"trailing field", {TAG_STRING, 0, TAG_FLOAT, 0, 0, 0, 0, TAG_BYTE, 9, TAG_BYTE, 1}, true, false, 9},
      {"last field missing", {TAG_STRING, 'h', 0, TAG_FLOAT, 0, 0, 0, 0}, false, false, 0},
      {"wrong tag", {TAG_STRING, 'h', 0, TAG_INT, 0, 0, 0, 0, TAG_BYTE, 9}, false, false, 0},
      {"float cut short", {TAG_STRING, 'h', 0, TAG_FLOAT, 0, 0}, false, false, 0},
      {"longest text", {TAG_STRING, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 0, TAG_FLOAT, 0, 0, 0, 0, TAG_BYTE, 9}, true,
       false, 9},
      {"text over its limit", {TAG_STRING, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0, TAG_FLOAT, 0, 0, 0, 0,
                               TAG_BYTE, 9},
       true, true, 0},
      {"text without its NUL", {TAG_STRING, 'a', 'b'}, false, false, 0},
      {"empty", {}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMessage m;
    m.Write(c.payload.data(), static_cast<uint32_t>(c.payload.size()), TAG_RAW);
    char text[8];
    float seconds = 0;
    uint8_t byte = 0;
    m.Rewind().ReadString(text, sizeof text).Read(&seconds, 4, TAG_FLOAT).Read(&byte, 1, TAG_BYTE);
    EXPECT_EQ(m.ReadOk(), c.ok);
    EXPECT_EQ(m.TextCut(), c.cut);
    EXPECT_EQ(byte, c.byte);
    // Rewind starts a fresh reading.
    m.Rewind();
    EXPECT_TRUE(m.ReadOk());
    EXPECT_FALSE(m.TextCut());
  }
}

// The rest of a cut text is never taken for the fields behind it, even where its bytes look
// like one: the reader cannot tell where in the text it stands.
TEST(CMessage, NothingIsReadFromTheRestOfACutText) {
  CMessage m;
  // Cut after "ab" (its third byte becomes the NUL), the cursor stands on the bytes of a tag-7
  // field holding 9.
  const char text[] = "abc\x07\x09\x00";
  m.Write(text, sizeof text, TAG_STRING);
  const uint16_t avatar = 5;
  m.Write(&avatar, 2, TAG_INDEX);
  char out[3];
  uint16_t index = 0;
  char next[8] = "zz";
  m.Rewind().ReadString(out, sizeof out).Read(&index, 2, TAG_INDEX).ReadString(next, sizeof next);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(next, "");
  EXPECT_TRUE(m.TextCut());
  EXPECT_TRUE(m.ReadOk());
  EXPECT_EQ(m.PeekTag(), uint32_t(TAG_INDEX));  // the cursor stays where the cut left it
}
