// What a piece needs of the game that owns it: the rules engine, the specular lighting of each
// side and the shadow marker. The game client implements it and hands itself to CPiece::Init.
#pragma once

#include "core/Color.h"

class CGameObject;
class CRulesEngine;

// How shiny a side's pieces are; the scene script sets it for both sides.
struct PieceSpecular {
  Color colour = 0xFFFFFFFF;
  float power = 0.0f;  // 0 leaves specular lighting off
};

class IPieceHost {
 public:
  // Tells what stands on the square a piece arrives at (a man may have been crowned); may be null.
  virtual CRulesEngine* GetRulesEngine() = 0;
  // side 0 the first side, 1 the second.
  virtual const PieceSpecular& GetPieceSpecular(int side) = 0;
  // Drawn under a moving piece; null when the scene has none.
  virtual CGameObject* GetShadowMarker() = 0;

 protected:
  ~IPieceHost() = default;
};
