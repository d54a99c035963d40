/*
 * Owns its sprites through m_sprites and lets the base item show one of them through m_sprite.
 * Whatever changes the table or the current id must therefore keep m_sprite in step, or it would
 * point at a released sprite.
 */
#include "V9GUI/GUISpriteList.h"

#include "lua/LuaBridge.h"

const GUICommand<GUISpriteList> GUISpriteList::kCommands[] = {
    {"AddSprite", &GUISpriteList::AddSprite},
    {"SetSpriteID", &GUISpriteList::SetSpriteID},
    {"GetSpriteID", &GUISpriteList::GetSpriteID},
    {"ClearSprites", &GUISpriteList::ClearSprites},
};

GUISpriteList::~GUISpriteList() { m_sprite = nullptr; }

int GUISpriteList::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

bool GUISpriteList::SetTexture(const char* name, bool resetRect) {
  if (!name) return true;
  m_sprites.Store(m_current, ShowTexture(name, resetRect));  // the old sprite goes once the new one is there
  return true;
}

int GUISpriteList::AddSprite(lua_State* L) {
  const int pairs = GUISpriteTable::CheckPairs(L);
  // Each image is loaded over the whole screen; the list goes back to its place afterwards.
  const float x = m_x, y = m_y, z = m_z, w = m_w, h = m_h;
  for (int i = 0; i < pairs; ++i) {
    int32_t id;
    const char* name;
    if (!GUISpriteTable::ReadPair(L, i, &id, &name)) continue;
    m_sprites.Store(id, ShowTexture(name, true));
    // The last id stored is the one that stays current.
    m_current = id;
  }
  SetRect(x, y, w, h, z);
  return 0;
}

int GUISpriteList::SetSpriteID(lua_State* L) {
  m_current = LuaToInt(L, 3);
  // An unknown id gives null, so no image is shown, yet GetSpriteID still returns that id.
  m_sprite = m_sprites.Find(m_current);
  // The same rectangle is set again because m_sprite may now be another sprite.
  SetRect(m_x, m_y, m_w, m_h, m_z);
  return 0;
}

int GUISpriteList::GetSpriteID(lua_State* L) {
  lua_pushnumber(L, m_current);
  return 1;
}

int GUISpriteList::ClearSprites(lua_State*) {
  // Dropped before the table releases the sprite it points at.
  m_sprite = nullptr;
  m_sprites.Clear();
  m_current = -1;
  return 0;
}
