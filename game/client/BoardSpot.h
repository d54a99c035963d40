// A place where a piece can stand: one of the board's 64 squares or a reserve spot beside the
// board. The client owns every piece; a spot only points at the one standing on it.
#pragma once

#include <cstdint>

#include "core/Vector3.h"

class CPiece;

struct BoardSpot {
  // Row and column of a reserve spot.
  static constexpr uint16_t kReserve = 65535;

  bool IsReserve() const { return row == kReserve; }

  Vector3 position;         // where a piece stands
  float halfSize = 0.0f;    // half the edge of a square's pick area; 0 for reserve spots
  CPiece* piece = nullptr;  // the piece standing here, null when free
  uint16_t row = 0;
  uint16_t column = 0;
};
