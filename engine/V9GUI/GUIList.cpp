/*
 * Keeps rows of text with one selected index and one scroll offset, which the script, the mouse
 * and the drawing share. Script commands go through Command and kCommands, with their arguments
 * from stack index 3 on. Update turns the mouse position into a row and Render draws down from
 * m_scroll, both with a pitch of the line height plus one pixel. The selection is a plain index
 * that may name no row, so it is checked before a row's text is read.
 */
#include "V9GUI/GUIList.h"

#include <algorithm>

#include "Graphics/IV9Font.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIEvent.h"
#include "lua/LuaBridge.h"

const GUICommand<GUIList> GUIList::kCommands[] = {
    {"AddString", &GUIList::AddString},
    {"SetColor", &GUIList::SetColor},
    {"SetSelectedColor", &GUIList::SetSelectedColor},
    {"ClearStrings", &GUIList::ClearStrings},
    {"ClearSelection", &GUIList::ClearSelection},
    {"ScrollUp", &GUIList::ScrollUp},
    {"ScrollDown", &GUIList::ScrollDown},
    {"GetSelectedIndex", &GUIList::GetSelectedIndex},
    {"GetSelectedString", &GUIList::GetSelectedString},
    {"SetSelectedIndex", &GUIList::SetSelectedIndex},
};

bool GUIList::Update(float, UserInterface*) {
  const int lineHeight = LineHeight();
  // A height of 0 may pass, since the pitch used as divisor below is then still 1.
  if (lineHeight < 0) return true;
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  if (!(buttons & 1) || !PointInRect(x, y, m_rect)) return true;
  // With the top at 100, a line height of 20 and a scroll of 3, y = 142 gives 42 / 21 + 3 = row 5.
  const int64_t row = (int64_t(y) - m_rect[1]) / (lineHeight + 1) + m_scroll;
  if (row != m_selected && row < int64_t(m_rows.size())) {
    // Stored before the event fires, so a handler that asks for the selection gets the new row.
    m_selected = int32_t(row);
    FireEvent(GUIEvent::ListSelect);
  }
  return true;
}

bool GUIList::Render() {
  GUIItem::Render();
  if (!m_font || m_rows.empty()) return false;
  const int lineHeight = m_font->GetHeight();
  int64_t y = m_rect[1];
  for (int64_t row = std::max(m_scroll, 0); row < int64_t(m_rows.size()); ++row) {
    const Color colour = row == m_selected ? m_selectedColor : m_textColor;
    m_font->DrawText(m_rect[0], ClampToInt32(y), 0.0f, colour, m_rows[size_t(row)].c_str(), 0);
    // The row is drawn before this test, so the last one may reach past the bottom: between 100
    // and 150 with a height of 20, rows start at 100, 121 and 142.
    const int64_t next = y + lineHeight + 1;
    if (next >= m_rect[3]) break;
    y = next;
  }
  return true;
}

int GUIList::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

int GUIList::AddString(lua_State* L) {
  // Checks every argument up to the first nil or missing one before a row is added, so a rejected
  // argument leaves the list as it was.
  int count = 0;
  while (!lua_isnoneornil(L, 3 + count)) LuaCheckString(L, 3 + count++);
  for (int i = 0; i < count; ++i) m_rows.emplace_back(lua_tostring(L, 3 + i));
  return 0;
}

int GUIList::SetColor(lua_State* L) {
  m_textColor = CommandColor(L, 3);
  return 0;
}

int GUIList::SetSelectedColor(lua_State* L) {
  m_selectedColor = CommandColor(L, 3);
  return 0;
}

int GUIList::ClearStrings(lua_State*) {
  m_rows.clear();
  m_selected = -1;
  return 0;
}

int GUIList::ClearSelection(lua_State*) {
  m_selected = -1;
  return 0;
}

int GUIList::ScrollUp(lua_State* L) {
  const int32_t n = LuaToInt(L, 3);
  // The rows that fit need the line height: without a font (or with a height of 0) nothing moves.
  const int lineHeight = LineHeight();
  if (lineHeight <= 0) return 0;
  // A rectangle 100 high with lines of 20 fits 5 rows, so 12 rows give a largest scroll of 7.
  const int64_t visible = (int64_t(m_rect[3]) - m_rect[1]) / lineHeight;
  const int64_t last = std::max<int64_t>(0, int64_t(m_rows.size()) - visible);
  m_scroll = int32_t(std::clamp<int64_t>(int64_t(m_scroll) + n, 0, std::min<int64_t>(last, INT32_MAX)));
  return 0;
}

int GUIList::ScrollDown(lua_State* L) {
  const int32_t n = LuaToInt(L, 3);
  m_scroll = ClampToInt32(std::max<int64_t>(0, int64_t(m_scroll) - n));
  return 0;
}

int GUIList::GetSelectedIndex(lua_State* L) {
  lua_pushnumber(L, m_selected);
  return 1;
}

int GUIList::GetSelectedString(lua_State* L) {
  // SetSelectedIndex stores any number unchecked, so an index outside the rows has to give the
  // empty string here.
  const bool isRow = m_selected >= 0 && size_t(m_selected) < m_rows.size();
  lua_pushstring(L, isRow ? m_rows[size_t(m_selected)].c_str() : "");
  return 1;
}

int GUIList::SetSelectedIndex(lua_State* L) {
  m_selected = LuaToInt(L, 3);
  return 0;
}

int GUIList::LineHeight() const {
  const int height = m_font ? m_font->GetHeight() : -1;
  return height < 0 ? -1 : height;
}
