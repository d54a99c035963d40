// The computer's judgement of a position.
#pragma once

#include <cstdint>

#include "rules/Bitboard.h"
#include "rules/Board.h"

// Material and back rows, for the side to move; a side without pieces is -25000 off.
int32_t EvaluateBoard(const BoardNode& node);
// The same on the bit board.
int32_t EvaluateBoard(const BitPosition& position);
// The position's value searched one ply deep: the best of its children's values (each the
// negated evaluation), or for a side without a move its evaluation plus 16 when below -16.
// Slides are rated from the masks; captures are made and rated.
int32_t EvaluateOnePly(const BitPosition& position, bool forced);
// Positional tie-break between equally good moves, always from the second side's view.
int32_t TieBreakScore(const BoardNode& node);
