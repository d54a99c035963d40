// The other machine of a network game, played by a test: a raw socket that speaks the frame
// format byte by byte (so it can lie as well as play) and a rules engine of its own that keeps
// its board. Its messages are built here from their bytes, never by the code under test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/NetMessages.h"
#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"
#include "support/FakePeer.h"

namespace nettest {

// Field builders: the tag byte, then the value little-endian.
inline Bytes U16(uint16_t value) { return Bytes{7, uint8_t(value), uint8_t(value >> 8)}; }
inline Bytes I16(int16_t value) { return Bytes{4, uint8_t(uint16_t(value)), uint8_t(uint16_t(value) >> 8)}; }
inline Bytes Text(const std::string& text) {
  Bytes out(text.size() + 2, 0);
  out[0] = 10;
  std::memcpy(out.data() + 1, text.data(), text.size());
  return out;
}
inline Bytes F32(float value) {
  uint8_t raw[4];
  std::memcpy(raw, &value, 4);
  return Bytes{2, raw[0], raw[1], raw[2], raw[3]};
}
inline Bytes Byte(uint8_t value) { return Bytes{6, value}; }

inline Bytes MoveFrame(int side, int from, int to) {
  return Frame(NET_MOVE, U16(uint16_t(side)) + I16(int16_t(from)) + I16(int16_t(to)));
}
inline Bytes ChatFrame(const std::string& text, float seconds, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return Frame(NET_CHAT, Text(text) + F32(seconds) + Byte(r) + Byte(g) + Byte(b) + Byte(a));
}

// A received message: its type and fields, read with CMessage's readers.
struct Received {
  uint32_t type = 0;
  std::shared_ptr<CMessage> message;

  uint16_t Index() {
    uint16_t value = 0xFFFF;
    message->Read(&value, 2, TAG_INDEX);
    return value;
  }
  int16_t Square() {
    int16_t value = -99;
    message->Read(&value, 2, TAG_SQUARE);
    return value;
  }
  std::string String() {
    char text[2048] = {};
    message->ReadString(text, sizeof text);
    return text;
  }
  float Float() {
    float value = -1;
    message->Read(&value, 4, TAG_FLOAT);
    return value;
  }
  uint8_t Byte() {
    uint8_t value = 0;
    message->Read(&value, 1, TAG_BYTE);
    return value;
  }
  bool AtEnd() const { return message->PeekTag() == TAG_END; }
  // A chat line of that text; read from the start, and left to be read from there again.
  bool IsChat(const std::string& text) {
    if (type != NET_CHAT) return false;
    message->Rewind();
    const bool same = String() == text;
    message->Rewind();
    return same;
  }
};

class ScriptedPeer {
 public:
  // One step of a move, squares row * 8 + column.
  struct Hop {
    int from, to;
  };
  using Ply = std::vector<Hop>;

  ScriptedPeer() {
    engine.Reset();
    engine.NewGame();
  }

  FakePeer socket;
  CCheckersEngine engine;  // the peer's own board

  // Takes what has arrived; a whole frame becomes a message.
  void Poll() {
    Bytes got = socket.ReceiveAvailable();
    m_buffer.insert(m_buffer.end(), got.begin(), got.end());
    while (m_buffer.size() >= 8) {
      uint32_t length = 0;
      std::memcpy(&length, m_buffer.data(), 4);
      if (length < 8 || m_buffer.size() < length) break;
      uint8_t* frame = new uint8_t[length];
      std::memcpy(frame, m_buffer.data(), length);
      m_buffer.erase(m_buffer.begin(), m_buffer.begin() + length);
      Received message;
      message.message = std::make_shared<CMessage>();
      message.message->Unpack(frame, length);
      message.type = message.message->type;
      m_received.push_back(message);
    }
  }

  // Every message that has arrived, oldest first.
  std::vector<Received> Take() {
    Poll();
    std::vector<Received> out;
    out.swap(m_received);
    return out;
  }

  // While pump runs, until a message that matches has come or the deadline: what came before it
  // goes to before (when given), and that message to out; what came after it stays to be taken.
  bool TakeUntil(const std::function<bool(Received&)>& match, const std::function<void()>& pump,
                 std::vector<Received>* before = nullptr, Received* out = nullptr, int timeoutMs = kPatienceMs) {
    return nettest::WaitFor(
        [&] {
          pump();
          Poll();
          for (size_t i = 0; i < m_received.size(); ++i) {
            if (!match(m_received[i])) continue;
            if (before) before->insert(before->end(), m_received.begin(), m_received.begin() + long(i));
            if (out) *out = m_received[i];
            m_received.erase(m_received.begin(), m_received.begin() + long(i) + 1);
            return true;
          }
          return false;
        },
        timeoutMs);
  }
  // Until a message of type has come (to out); the ones before it are dropped.
  bool WaitFor(uint32_t type, const std::function<void()>& pump, Received* out = nullptr, int timeoutMs = kPatienceMs) {
    return TakeUntil([type](Received& message) { return message.type == type; }, pump, nullptr, out, timeoutMs);
  }

  // Everything the other side has sent so far: sendChat has it send a chat line of the text it
  // is given, and what comes before that line was sent first. A failure when it never comes.
  std::vector<Received> TakeSent(const std::function<void(const std::string&)>& sendChat,
                                 const std::function<void()>& pump) {
    const std::string mark = "mark " + std::to_string(++m_marks);
    sendChat(mark);
    std::vector<Received> sent;
    EXPECT_TRUE(TakeUntil([&](Received& message) { return message.IsChat(mark); }, pump, &sent))
        << "the chat line \"" << mark << "\" never came";
    return sent;
  }

  bool Send(const Bytes& bytes) { return socket.Send(bytes); }

  // Plays a move of side on the peer's board and sends each step.
  void Play(int side, const Ply& ply) {
    for (const Hop& hop : ply) {
      delete engine.MakeMove(int8_t(hop.from), int8_t(hop.to));
      ASSERT_TRUE(Send(MoveFrame(side, hop.from, hop.to)));
    }
  }

  // The board of an engine, row 7 first, "." empty, "w"/"W" the first side's man and king,
  // "r"/"R" the second side's.
  static std::string Board(CRulesEngine& board) {
    std::string rows;
    for (int row = 7; row >= 0; --row) {
      for (int column = 0; column < 8; ++column) rows += ".wWrR"[board.GetPieceAt(int8_t(row), int8_t(column)) + 1];
      if (row) rows += "/";
    }
    return rows;
  }

 private:
  Bytes m_buffer;
  std::vector<Received> m_received;
  int m_marks = 0;
};

}  // namespace nettest
