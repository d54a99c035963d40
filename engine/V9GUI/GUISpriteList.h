// "SpriteList": images by id, of which the one of the current id is shown.
#pragma once

#include <cstdint>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUISpriteTable.h"

class GUISpriteList : public GUIItem {
 public:
  static constexpr const char* kTypeName = "SpriteList";

  GUISpriteList() = default;
  // The table releases the sprites; the shown-sprite field is one of them and holds no reference.
  ~GUISpriteList() override;

  const char* GetTypeName() const override { return kTypeName; }
  // "AddSprite" (id1, name1, id2, name2, ...), "SetSpriteID", "GetSpriteID", "ClearSprites".
  int Command(const char* name, lua_State* L) override;
  // The new image takes the place of the current id's sprite.
  bool SetTexture(const char* name, bool resetRect) override;

  int32_t GetCurrentId() const { return m_current; }
  const GUISpriteTable& GetSprites() const { return m_sprites; }

 private:
  static const GUICommand<GUISpriteList> kCommands[];
  int AddSprite(lua_State* L);
  int SetSpriteID(lua_State* L);
  int GetSpriteID(lua_State* L);
  int ClearSprites(lua_State* L);

  int32_t m_current = -1;
  GUISpriteTable m_sprites;
};
