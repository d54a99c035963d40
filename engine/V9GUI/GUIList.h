// "List": rows of text in the item's font, one of which the mouse selects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class GUIList : public GUIItem {
 public:
  static constexpr const char* kTypeName = "List";

  const char* GetTypeName() const override { return kTypeName; }
  // While the left button is down over the list, the row under the mouse becomes the selection
  // (one event 2 per change). Without a font there are no rows on the screen to select.
  bool Update(float dt, UserInterface* screen) override;
  // The background, then the rows from the scroll on, one pixel apart, until one ends at or
  // below the bottom. False without a font or without rows.
  bool Render() override;
  // "AddString", "SetColor", "SetSelectedColor", "ClearStrings", "ClearSelection", "ScrollUp",
  // "ScrollDown", "GetSelectedIndex", "GetSelectedString", "SetSelectedIndex".
  int Command(const char* name, lua_State* L) override;

  const std::vector<std::string>& GetRows() const { return m_rows; }
  int32_t GetSelectedIndex() const { return m_selected; }
  int32_t GetScroll() const { return m_scroll; }
  Color GetTextColor() const { return m_textColor; }
  Color GetSelectedColor() const { return m_selectedColor; }

 private:
  static const GUICommand<GUIList> kCommands[];
  int AddString(lua_State* L);
  int SetColor(lua_State* L);
  int SetSelectedColor(lua_State* L);
  int ClearStrings(lua_State* L);
  int ClearSelection(lua_State* L);
  int ScrollUp(lua_State* L);
  int ScrollDown(lua_State* L);
  int GetSelectedIndex(lua_State* L);
  int GetSelectedString(lua_State* L);
  int SetSelectedIndex(lua_State* L);

  // The font's line height in pixels; -1 without a font (or with a height below 0).
  int LineHeight() const;

  std::vector<std::string> m_rows;
  int32_t m_selected = -1;
  Color m_textColor = 0xFFFFFFFF;
  Color m_selectedColor = 0xFFFF0000;
  int32_t m_scroll = 0;  // the first row drawn
};
