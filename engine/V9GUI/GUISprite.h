// "Sprite": one texture that can be turned about an origin point.
#pragma once

#include "V9GUI/GUIItem.h"

class GUISprite : public GUIItem {
 public:
  static constexpr const char* kTypeName = "Sprite";

  const char* GetTypeName() const override { return kTypeName; }
  // "SetRotation" (angle in radians) and "SetCenter" (origin x, y in sprite pixels); a value of 0
  // or less leaves the sprite's own. Nothing without a sprite.
  int Command(const char* name, lua_State* L) override;
};
