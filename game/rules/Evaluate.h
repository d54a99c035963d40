// The computer's judgement of a position.
#pragma once

#include <cstdint>

#include "rules/Bitboard.h"
#include "rules/Board.h"

// Material and back rows, for the side to move; a side without pieces is -25000 off.
int32_t EvaluateBoard(const BoardNode& node);
// The same on the bit board.
int32_t EvaluateBoard(const BitPosition& position);
// Positional tie-break between equally good moves, always from the second side's view.
int32_t TieBreakScore(const BoardNode& node);
