// What the rules engine needs of the game application, filled by the game.
#pragma once

#include <cstdint>

// The settings the engine reads at every new game and for the draw test.
struct RuleSettings {
  uint8_t mustJump = 1;          // MUSTJUMP
  int32_t level = 1;             // DIFFLEVEL2: the computer's level, any number as stored
  int32_t secondPlayerType = 2;  // PLAYERTYPE1
};

class IRulesHost {
 public:
  virtual ~IRulesHost() = default;
  // False when the application has no settings.
  virtual bool GetRuleSettings(RuleSettings& settings) = 0;
  // One move step for the game record: notation numbers 1..32, the mover's piece code before the
  // step, '-' for a slide or 'x' for a capture. Called before the board changes.
  virtual void AddMove(int from, int to, int pieceCode, char kind) = 0;
};

// The current game's two players' move scores (player 0 the first side); the game client fills it.
class IMoveScores {
 public:
  virtual ~IMoveScores() = default;
  virtual void AddMoveScore(int player, float delta) = 0;
};
