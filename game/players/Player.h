// One seat of a game: a person at this machine, the computer opponent or the peer of a network
// game. Every move of the seat goes through MakeMove or TakeTurn, which play only on the seat's
// turn; a person's accepted steps are sent to the peer of a connected game and keep the person's
// best arcade score in the player records.
#pragma once

#include <cstdint>
#include <string>

#include "rules/RulesEngine.h"

class CPlayer {
 public:
  // Player types.
  static constexpr int32_t kPerson = 1;    // a person at this machine
  static constexpr int32_t kComputer = 2;  // the computer opponent
  static constexpr int32_t kNetwork = 3;   // the peer of a network game

  CPlayer() = default;
  virtual ~CPlayer() = default;

  // side 0 moves first. engine is not owned.
  void Init(int type, int side, CRulesEngine* engine);
  std::string GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }

  // One step of this seat's move, squares row * 8 + column. The engine's answer: the further
  // capture targets when the same piece must capture again, otherwise null, both for a move that
  // ended the turn and for one the engine refused; *accepted (when given) tells which. Null and
  // not accepted when it is not this seat's turn.
  MoveTargetList* MakeMove(int8_t from, int8_t to, bool* accepted = nullptr);
  // Starts the computer's search; false when it is not this seat's turn.
  bool TakeTurn();

  // Changed directly by the client when the network set-up assigns the seats.
  int32_t type = 0;
  // From the network set-up; a 16-bit value.
  uint32_t avatar = 0;
  // Arcade score earned in this game: the engine adds its move scores, a script may overwrite it.
  float score = 0.0f;

 private:
  bool HasTurn() const;
  // A person's accepted step: to the peer when connected, and the best arcade score kept.
  void ReportStep(int8_t from, int8_t to);

  int32_t m_side = 0;
  CRulesEngine* m_engine = nullptr;
  std::string m_name;
};
