#include "V9GUI/GUISprite.h"

#include <cstring>

#include "Graphics/ISprite.h"
#include "lua/LuaBridge.h"

int GUISprite::Command(const char* name, lua_State* L) {
  // The sprite keeps each value only when it is above 0, so -1 leaves the other ones.
  if (std::strcmp(name, "SetRotation") == 0) {
    const float angle = float(LuaToNumber(L, 3));
    if (m_sprite) m_sprite->SetRotation(-1, -1, angle);
  } else if (std::strcmp(name, "SetCenter") == 0) {
    const float x = float(LuaToNumber(L, 3)), y = float(LuaToNumber(L, 4));
    if (m_sprite) m_sprite->SetRotation(x, y, -1);
  }
  return 0;
}
