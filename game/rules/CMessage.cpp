#include "rules/CMessage.h"

#include <cstring>
#include <limits>

namespace {
constexpr uint32_t kHeaderSize = 8;
// The cursor is 16 bits: nothing past this many payload bytes can be read.
constexpr size_t kReadable = std::numeric_limits<uint16_t>::max();
}  // namespace

CMessage& CMessage::SetType(uint32_t newType) {
  type = newType;
  m_payload.clear();
  return *this;
}

CMessage& CMessage::Rewind() {
  m_cursor = 0;
  m_readFailed = false;
  m_textCut = false;
  return *this;
}

uint32_t CMessage::PeekTag() const {
  // A tag at the cursor's limit could not be stepped over without the cursor wrapping to 0.
  if (m_cursor >= m_payload.size() || m_cursor >= kReadable) return TAG_END;
  return m_payload[m_cursor];
}

CMessage& CMessage::Write(const void* data, uint32_t length, uint32_t tag) {
  if (tag != 0) m_payload.push_back(static_cast<uint8_t>(tag));
  if (length > 0) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_payload.insert(m_payload.end(), bytes, bytes + length);
  }
  return *this;
}

CMessage& CMessage::Read(void* out, uint32_t length, uint32_t tag) {
  if (m_textCut) return *this;
  if (tag != 0) {
    if (PeekTag() != tag) {
      m_readFailed = true;
      return *this;
    }
    ++m_cursor;
  }
  size_t end = m_payload.size() < kReadable ? m_payload.size() : kReadable;
  size_t left = m_cursor < end ? end - m_cursor : 0;
  size_t n = length < left ? length : left;
  if (n > 0) std::memcpy(out, m_payload.data() + m_cursor, n);
  if (n < length) m_readFailed = true;
  m_cursor = static_cast<uint16_t>(m_cursor + n);
  return *this;
}

CMessage& CMessage::ReadString(char* out, uint32_t max) {
  // A text that is not read is the empty text, never what the caller's buffer held before.
  if (max > 0) out[0] = '\0';
  if (m_textCut) return *this;
  if (PeekTag() != TAG_STRING) {
    m_readFailed = true;
    return *this;
  }
  ++m_cursor;
  if (max == 0) return *this;
  size_t end = m_payload.size() < kReadable ? m_payload.size() : kReadable;
  uint32_t stored = 0;
  bool terminated = false;
  // A text whose NUL is missing stops at the payload's end.
  while (stored < max && m_cursor < end) {
    char c = static_cast<char>(m_payload[m_cursor++]);
    out[stored++] = c;
    if (c == '\0') {
      terminated = true;
      break;
    }
  }
  if (!terminated) {
    out[stored < max ? stored : max - 1] = '\0';  // keep what came
    // Only a text whose NUL comes later is too long; one without it did not arrive whole.
    const bool ends = m_cursor < end && std::memchr(m_payload.data() + m_cursor, 0, end - m_cursor) != nullptr;
    if (ends)
      m_textCut = true;
    else
      m_readFailed = true;
  }
  return *this;
}

uint8_t* CMessage::Pack() const {
  uint32_t total = static_cast<uint32_t>(m_payload.size()) + kHeaderSize;
  uint8_t* frame = new uint8_t[total];
  std::memcpy(frame, &total, 4);
  std::memcpy(frame + 4, &type, 4);
  if (!m_payload.empty()) std::memcpy(frame + kHeaderSize, m_payload.data(), m_payload.size());
  return frame;
}

CMessage& CMessage::Unpack(uint8_t* frame) {
  return Unpack(frame, std::numeric_limits<uint32_t>::max());
}

CMessage& CMessage::Unpack(uint8_t* frame, uint32_t bufferSize) {
  if (frame == nullptr || bufferSize < kHeaderSize) {
    delete[] frame;
    return *this;
  }
  uint32_t total = 0;
  uint32_t frameType = 0;
  std::memcpy(&total, frame, 4);
  std::memcpy(&frameType, frame + 4, 4);
  SetType(frameType);
  // A header announcing 100 bytes in a 20-byte buffer is cut to 20, which leaves 12 payload bytes.
  if (total > bufferSize) total = bufferSize;
  if (total > kHeaderSize) Write(frame + kHeaderSize, total - kHeaderSize, TAG_RAW);
  delete[] frame;
  return *this;
}
