// The interface through which the game drives a board game, and the events an engine posts.
#pragma once

#include <cstdint>
#include <list>

class CMessage;

// Event types (the message's type field), shared with the game client's own queue.
enum EngineEvent : uint32_t {
  EC_MOVE = 1,
  EC_DONEMOVE = 2,
  EC_GAMEOVER = 3,
  EC_DRAW = 4,
  EC_DRAWOFFERED = 5,
  EC_DRAWACCEPTED = 6,
  EC_DRAWDECLINED = 7,
  EC_PLAYERJOINED = 12,
  EC_WEAKMOVE = 13,
  EC_CROWNED = 14,
  EC_BOARDCHANGED = 15,
  EC_SIDECHANGED = 16,
};

// A square a piece may go to; final 0 when the same piece must capture again from there.
struct MoveTarget {
  uint8_t square;
  uint8_t final;
};
typedef std::list<MoveTarget> MoveTargetList;

// Receives each event; the message then belongs to the receiver.
typedef void (*EventCallback)(CMessage* event);

class CRulesEngine {
 public:
  virtual ~CRulesEngine() = default;

  virtual void Reset() {}
  virtual void Update() {}
  virtual void NewGame() {}
  // A new list for the caller to delete, or null.
  virtual MoveTargetList* GetLegalMoves(int8_t /*square*/) { return nullptr; }
  virtual MoveTargetList* MakeMove(int8_t /*from*/, int8_t /*to*/) { return nullptr; }
  virtual bool StartComputerMove() { return false; }
  // 0 the first side, 1 the second.
  virtual uint32_t GetSideToMove() { return 0; }
  virtual int32_t GetPieceAtSquare(int8_t /*square*/) { return -1; }
  virtual int32_t GetPieceAt(int8_t /*row*/, int8_t /*column*/) { return -1; }
  virtual void SetLevel(uint32_t /*level*/) {}
  virtual int32_t GetLevel() { return 1; }
  virtual void PlacePiece(int8_t /*square*/, int8_t /*pieceCode*/) {}
  virtual void ClearBoard() {}
  virtual EventCallback SetEventCallback(EventCallback callback) {
    m_callback = callback;
    return callback;
  }
  virtual bool IsThinking() { return m_thinking; }
  virtual int8_t PackSquare(int8_t row, int8_t column) {
    return static_cast<int8_t>(row * 8 + column);
  }
  virtual void UnpackSquare(int8_t square, int8_t& row, int8_t& column) {
    row = static_cast<int8_t>(square >> 3);
    column = static_cast<int8_t>(square & 7);
  }
  virtual bool IsDraw() { return false; }

 protected:
  EventCallback m_callback = nullptr;
  bool m_thinking = false;
};
