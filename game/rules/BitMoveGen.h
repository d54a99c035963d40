// Move generation on the bit board: the search's and perft's generator. Its lists hold the same
// moves in the same order as SearchContext::GenerateMoves, whose order the search's tie breaks
// rest on.
#pragma once

#include <cstdint>

#include "rules/Bitboard.h"

// Appends every move of the side to move: piece by piece in index order, each piece's capture
// sequences (depth first, each step in direction order) and then its slides; with `forced` a side
// that can capture gets only its captures. Returns how many it appended.
uint32_t GenerateBitMoves(const BitPosition& position, bool forced, BitMoveStack& moves);

// How many moves GenerateBitMoves would append, counted from the masks: perft's last ply.
uint32_t CountBitMoves(const BitPosition& position, bool forced);
