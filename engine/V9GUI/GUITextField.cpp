/*
 * Drives a line of text that either stands still and takes typed keys or scrolls leftwards as a
 * ticker, depending on the speeds the script sets. Script commands change the text, queue and
 * speeds; Update advances the offset and moves queued strings into the text, and Render works out
 * each position from that offset. Both rely on the stored text width, where 0 stands for empty
 * text as well as for text not yet measured.
 */
#include "V9GUI/GUITextField.h"

#include <mmsystem.h>

#include <algorithm>
#include <utility>

#include "Graphics/IV9Font.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIEvent.h"
#include "lua/LuaBridge.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kClear = 12;
constexpr int kEnter = 13;
// Pixels between the strings of a ticker.
constexpr int kTickerGap = 2;

}  // namespace

const GUICommand<GUITextField> GUITextField::kCommands[] = {
    {"SetString", &GUITextField::SetString}, {"AddString", &GUITextField::AddString},
    {"GetString", &GUITextField::GetString}, {"SetColor", &GUITextField::SetColor},
    {"Focus", &GUITextField::Focus},         {"SetEditability", &GUITextField::SetEditability},
    {"Scroll", &GUITextField::Scroll},       {"SetCentered", &GUITextField::SetCentered},
};

bool GUITextField::Update(float dt, UserInterface*) {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  const bool inside = PointInRect(x, y, m_rect);
  // While the button is held this follows the pointer, so dragging out before the release cancels
  // the click and dragging in arms it.
  if (buttons & 1) {
    m_pressed = inside;
  } else {
    // The handler may delete this field; the member write that follows relies on the screen
    // freeing deleted items only after its walk ends.
    if (m_pressed && inside) FireEvent(GUIEvent::TextFieldClick);
    m_pressed = false;
  }
  // A ticker is measured with the font; without one it stands still.
  if (m_speed > 0 && m_font) {
    m_offset += dt * m_speed;
    // With edges 0 and 100 and a 40 pixel text, this first holds at offset 142, since 100 - 142 +
    // 41 is -1.
    if (int64_t(m_rect[2]) - TruncateToPixels(m_offset) + m_textWidth + 1 < m_rect[0]) {
      // Taking off the width instead of zeroing the offset lets the next string carry on from
      // about where Render drew it behind this one.
      m_offset -= float(Measure(m_text));
      if (!m_queue.empty()) {
        SetText(std::move(m_queue.front()));
        m_queue.pop_front();
      } else {
        m_text.clear();
        m_textWidth = 0;
        m_offset = 0;
      }
    }
  }
  return true;
}

bool GUITextField::Render() {
  GUIItem::Render();
  if (!m_font) return true;
  // Text set before there was a font has width 0, so it is measured here once a font exists.
  if (m_textWidth == 0) m_textWidth = Measure(m_text);
  // The caret blinks 100 ms on, 100 ms off.
  const std::string shown = m_focused && (timeGetTime() / 100) % 2 == 1 ? m_text + "|" : m_text;
  const int clip[4] = {m_rect[0], m_rect[1], m_rect[2], m_rect[3]};
  if (m_speed <= 0 && m_restartSpeed <= 0) {
    m_font->DrawTextClipped(GetTextLeft(), m_rect[1], 0.0f, clip, m_color, shown.c_str(), 0);
    return true;
  }
  // At offset 0 the text starts at the right edge. With right edge 200, offset 50 and width 30 it
  // is drawn at 150 and the first queued string at 182.
  int64_t x = int64_t(m_rect[2]) - TruncateToPixels(m_offset);
  m_font->DrawTextClipped(ClampToInt32(x), m_rect[1], 0.0f, clip, m_color, shown.c_str(), 0);
  x += m_textWidth + kTickerGap;
  for (auto it = m_queue.begin(); it != m_queue.end() && x < m_rect[2]; ++it) {
    m_font->DrawTextClipped(ClampToInt32(x), m_rect[1], 0.0f, clip, m_color, it->c_str(), 0);
    x += Measure(*it) + kTickerGap;
  }
  if (x < m_rect[0]) m_speed = 0;  // all has scrolled out; the next "AddString" starts it again
  return true;
}

int GUITextField::Command(const char* name, lua_State* L) { return RunGUICommand(this, kCommands, name, L); }

bool GUITextField::OnKey(int key) {
  if (!m_focused) return false;
  if (key == kBackspace) {
    if (!m_text.empty()) m_text.pop_back();
    return true;
  }
  if (key == kClear) {
    m_text.clear();
    return true;
  }
  if (key == kEnter) {
    FireEvent(GUIEvent::TextFieldEnter);
    return true;
  }
  // Only the low byte counts here, so 0x141 types "A", while the control keys above must match the
  // whole value.
  const int character = key & 0xFF;
  if (character < 0x20 || character > 0x7E) return false;
  m_text += char(character);
  // The text already holds the character when the handler runs, so "GetString" called there
  // returns it.
  FireEvent(GUIEvent::Key, character, float(m_id), 0, 0, 0);
  return true;
}

bool GUITextField::HitTest(int x, int y) { return !m_disabled && m_editable && PointInRect(x, y, m_rect); }

int GUITextField::SetString(lua_State* L) {
  const char* text = LuaCheckString(L, 3);
  SetText(text);
  return 0;
}

int GUITextField::AddString(lua_State* L) {
  const char* text = LuaCheckString(L, 3);
  // Width 0 means no measured text is in the way, so the string is shown directly instead of
  // queued.
  if (m_textWidth != 0)
    m_queue.emplace_back(text);
  else
    SetText(text);
  m_speed = m_restartSpeed;
  return 0;
}

int GUITextField::GetString(lua_State* L) {
  lua_pushstring(L, m_text.c_str());
  return 1;
}

int GUITextField::SetColor(lua_State* L) {
  m_color = CommandColor(L, 3);
  return 0;
}

int GUITextField::Focus(lua_State* L) {
  m_focused = LuaToNumber(L, 3) != 0;
  return 0;
}

int GUITextField::SetEditability(lua_State* L) {
  m_editable = LuaToNumber(L, 3) != 0;
  return 0;
}

int GUITextField::Scroll(lua_State* L) {
  const float n = float(LuaToNumber(L, 3));
  // The speed is in widths of "G": without a font there is none, and the field stays as it is.
  if (!m_font) return 0;
  // A zero or negative n gives a speed that makes Render draw the still layout; queued strings are
  // kept.
  m_speed = n * float(Measure("G"));
  m_restartSpeed = m_speed;
  m_offset = 0;
  return 0;
}

int GUITextField::SetCentered(lua_State* L) {
  m_centered = LuaToNumber(L, 3) != 0;
  return 0;
}

int32_t GUITextField::GetTextLeft() const {
  if (!m_centered) return m_rect[0];
  // Measured anew: typing and a font rebuilt for another screen size leave the stored width behind.
  // The caret is left out, so that its blinking does not move the text.
  const int64_t room = int64_t(m_rect[2]) - m_rect[0] - Measure(m_text);
  // Edges 10 and 110 with a 40 pixel text leave room 60, so the text starts at 40; text too wide
  // starts at the left edge.
  return room > 0 ? ClampToInt32(m_rect[0] + room / 2) : m_rect[0];
}

int32_t GUITextField::Measure(const std::string& text) const {
  int width = 0;
  // A failed measurement also gives 0, so Render tries again on its next call.
  if (!m_font || !m_font->MeasureText(text.c_str(), &width, nullptr)) return 0;
  return width;
}

void GUITextField::SetText(std::string text) {
  m_text = std::move(text);
  m_textWidth = Measure(m_text);
}
