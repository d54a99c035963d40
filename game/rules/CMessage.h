// The one message type of the game: engine events, client events and network packets.
#pragma once

#include <cstdint>
#include <vector>

// Field tags and the widths the program uses with them.
enum MessageFieldTag : uint32_t {
  TAG_RAW = 0,       // no tag byte: a received payload loaded whole
  TAG_POINTER = 1,   // 4 bytes, an object of the running program; never sent
  TAG_FLOAT = 2,     // 4 bytes
  TAG_SQUARE = 4,    // 2 bytes, signed square (row*8+column) or result, -1 = none
  TAG_INT = 5,       // 4 bytes, signed
  TAG_BYTE = 6,      // 1 byte
  TAG_INDEX = 7,     // 2 bytes, unsigned
  TAG_STRING = 10,   // text with its NUL
  TAG_END = 11,      // never written: PeekTag's answer at the end
};

class CMessage {
 public:
  CMessage() = default;
  virtual ~CMessage() = default;

  // Sets the type and empties the payload; the read cursor stays.
  CMessage& SetType(uint32_t type);
  // Back to the first field; also forgets any read that failed.
  CMessage& Rewind();
  // The tag at the read cursor, TAG_END when nothing is left.
  uint32_t PeekTag() const;

  // Appends the tag byte (unless tag 0), then length bytes of data.
  CMessage& Write(const void* data, uint32_t length, uint32_t tag);
  // Does nothing when the next tag is not `tag` (tag 0 reads raw bytes); copies at most
  // length bytes, fewer when the payload ends first.
  CMessage& Read(void* out, uint32_t length, uint32_t tag);
  // Reads a tag-10 text into out, at most max bytes including the NUL, always terminated. A
  // longer text that has its NUL is cut to max - 1 bytes and the cursor stays inside it (see
  // TextCut); one without its NUL fails whatever its length (see ReadOk). When no text is taken
  // (another tag, the end, a cut before it) out holds the empty text (max > 0).
  CMessage& ReadString(char* out, uint32_t max);
  // False once a read since the last Rewind found another tag or the end, got fewer bytes than
  // it asked for, or met a text without its NUL: the message did not hold what its reader
  // expected. A message from a peer is taken whole or not at all.
  bool ReadOk() const { return !m_readFailed; }
  // A text read since the last Rewind had its NUL beyond its limit and was cut. The reader then
  // stands inside that text, where no field begins: every later read takes nothing (not even
  // bytes of the text that look like a field), its output keeps the reader's default (for a
  // text, the empty text), and it does not count against ReadOk.
  bool TextCut() const { return m_textCut; }

  // A new frame [u32 total length][u32 type][payload]; the caller frees it with delete[].
  uint8_t* Pack() const;
  // Takes the frame (allocated with new[]) and frees it. A header that announces fewer than
  // 8 bytes leaves the payload empty.
  CMessage& Unpack(uint8_t* frame);
  // The same, also bounded by the bytes the buffer really holds.
  CMessage& Unpack(uint8_t* frame, uint32_t bufferSize);

  const std::vector<uint8_t>& Payload() const { return m_payload; }

  uint32_t type = 0;

 private:
  uint16_t m_cursor = 0;
  bool m_readFailed = false;
  bool m_textCut = false;
  std::vector<uint8_t> m_payload;
};
