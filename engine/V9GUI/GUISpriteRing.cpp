/*
 * Draws a row of equal cells from a table of sprites, wrapping round at both ends. The commands
 * change the table, the current id and the cell count, and Render reads them afresh on each call.
 * The current id may name a sprite that is gone; Render replaces it before it walks the table.
 * Unlike the table's sprites, m_sprite is the background and is released separately.
 */
#include "V9GUI/GUISpriteRing.h"

#include <algorithm>
#include <string>

#include "Graphics/ISprite.h"
#include "V9GUI/GUIManager.h"
#include "V9GUI/UserInterface.h"
#include "lua/LuaBridge.h"

const GUICommand<GUISpriteRing> GUISpriteRing::kCommands[] = {
    {"AddSprite", &GUISpriteRing::AddSprite},
    {"RemoveSprite", &GUISpriteRing::RemoveSprite},
    {"SetSpriteID", &GUISpriteRing::SetSpriteID},
    {"GetSpriteID", &GUISpriteRing::GetSpriteID},
    {"ClearSprites", &GUISpriteRing::ClearSpritesCommand},
    {"SetVisible", &GUISpriteRing::SetVisible},
    {"ShiftLeft", &GUISpriteRing::ShiftLeft},
    {"ShiftRight", &GUISpriteRing::ShiftRight},
};

bool GUISpriteRing::Render() {
  GUIItem::Render();
  if (m_sprites.Empty()) return true;
  if (!m_sprites.Contains(m_current)) m_current = m_sprites.Lowest();
  if (m_visible <= 0) return true;
  int32_t id = m_current;
  // Steps back to the leftmost cell's id: with ids 1 to 5, five cells and current id 1, two steps
  // lead to 4, and the row shows 4, 5, 1, 2, 3.
  for (int32_t back = (m_visible - 1) / 2; back > 0; --back) id = m_sprites.Previous(id);
  float W, H;
  ScreenSize(&W, &H);
  const float cellWidth = W * m_w / float(m_visible), cellHeight = H * m_h;
  Vector3 position(W * m_x, H * m_y, m_z);
  for (int32_t cell = 0; cell < m_visible; ++cell) {
    // Cannot be null: the table is not empty, stores no null sprites, and id comes from its own
    // keys.
    ISprite* sprite = m_sprites.Find(id);
    sprite->SetPosition(position);
    sprite->SetSize(cellWidth, cellHeight);
    // Drawn before the next cell is set up, since with few sprites the same one is moved and drawn
    // again.
    sprite->Draw();
    position.x += cellWidth;
    id = m_sprites.Next(id);
  }
  return true;
}

int GUISpriteRing::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

void GUISpriteRing::LoadSprite(int32_t id, const char* name) {
  UserInterface* screen = GUIManager::CurrentScreen();
  if (!screen) return;
  ISprite* sprite = nullptr;
  // Loaded before the table is touched, so a throw leaves the old sprite and the current id in
  // place.
  screen->GetTexture((std::string("Textures\\") + name).c_str(), &sprite);
  m_sprites.Store(id, sprite);
  m_current = id;
}

void GUISpriteRing::ClearSprites() {
  m_sprites.Clear();
  m_current = -1;
  ReplaceSprite(m_sprite, nullptr);
}

int GUISpriteRing::AddSprite(lua_State* L) {
  const int pairs = GUISpriteTable::CheckPairs(L);
  for (int i = 0; i < pairs; ++i) {
    int32_t id;
    const char* name;
    if (GUISpriteTable::ReadPair(L, i, &id, &name)) LoadSprite(id, name);
  }
  return 0;
}

int GUISpriteRing::RemoveSprite(lua_State* L) {
  // When this removes the current id, m_current keeps it until a shift or the next Render picks a
  // stored one.
  m_sprites.Remove(CommandInt(L, 3, -1));
  return 0;
}

int GUISpriteRing::SetSpriteID(lua_State* L) {
  m_current = LuaToInt(L, 3);
  return 0;
}

int GUISpriteRing::GetSpriteID(lua_State* L) {
  lua_pushnumber(L, m_current);
  return 1;
}

int GUISpriteRing::ClearSpritesCommand(lua_State*) {
  ClearSprites();
  return 0;
}

int GUISpriteRing::SetVisible(lua_State* L) {
  m_visible = std::clamp(LuaToInt(L, 3), 0, kMaxVisible);
  return 0;
}

int GUISpriteRing::ShiftLeft(lua_State*) {
  // Previous and Next need a stored sprite. From an id that is not stored, a left shift goes to
  // the highest id and a right shift to the lowest.
  if (!m_sprites.Empty()) m_current = m_sprites.Previous(m_current);
  return 0;
}

int GUISpriteRing::ShiftRight(lua_State*) {
  if (!m_sprites.Empty()) m_current = m_sprites.Next(m_current);
  return 0;
}
