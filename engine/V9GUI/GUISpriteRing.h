// "SpriteRing": images by id shown as a row of cells around the current id, which the script
// shifts left and right as in a carousel, over an optional background.
#pragma once

#include <cstdint>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUISpriteTable.h"

class GUISpriteRing : public GUIItem {
 public:
  static constexpr const char* kTypeName = "SpriteRing";
  // The most cells a ring shows, so a script's count cannot make a frame draw without end.
  static constexpr int32_t kMaxVisible = 64;

  const char* GetTypeName() const override { return kTypeName; }
  // The background, then the visible cells left to right, the current id's sprite in cell
  // (visible - 1) / 2; fewer sprites than cells repeat. A current id that is not stored becomes
  // the lowest one.
  bool Render() override;
  // "AddSprite" (id1, name1, ...), "RemoveSprite", "SetSpriteID", "GetSpriteID", "ClearSprites",
  // "SetVisible", "ShiftLeft", "ShiftRight".
  int Command(const char* name, lua_State* L) override;

  // "Textures\<name>" through the current screen (that folder only, no other extensions), stored
  // under id, which becomes the current id. A missing image throws the screen's CError*.
  void LoadSprite(int32_t id, const char* name);
  // Every sprite and the background are released; no current id.
  void ClearSprites();

  int32_t GetCurrentId() const { return m_current; }
  int32_t GetVisibleCount() const { return m_visible; }
  const GUISpriteTable& GetSprites() const { return m_sprites; }

 private:
  static const GUICommand<GUISpriteRing> kCommands[];
  int AddSprite(lua_State* L);
  int RemoveSprite(lua_State* L);
  int SetSpriteID(lua_State* L);
  int GetSpriteID(lua_State* L);
  int ClearSpritesCommand(lua_State* L);
  int SetVisible(lua_State* L);
  int ShiftLeft(lua_State* L);
  int ShiftRight(lua_State* L);

  int32_t m_current = -1;
  GUISpriteTable m_sprites;
  int32_t m_visible = 3;
};
