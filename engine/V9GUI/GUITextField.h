// "TextField": one line of text that the user types into while the field has focus; or, once
// scrolled, a ticker that runs its text and a queue of further strings from right to left.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "V9GUI/GUICommand.h"
#include "V9GUI/GUIItem.h"

class GUITextField : public GUIItem {
 public:
  static constexpr const char* kTypeName = "TextField";

  const char* GetTypeName() const override { return kTypeName; }
  // A press and release inside fires event 3; a ticker moves on and takes its next string once
  // the text has passed the left edge. Without a font a ticker stands still.
  bool Update(float dt, UserInterface* screen) override;
  // The background, then the text (with a blinking caret while focused) clipped to the item.
  bool Render() override;
  // "SetString", "AddString", "GetString", "SetColor", "Focus", "SetEditability", "Scroll",
  // "SetCentered".
  int Command(const char* name, lua_State* L) override;
  // Focused only: Backspace (8), clear (12), Enter (13, event 9), a printable character (event 4).
  bool OnKey(int key) override;
  // Only an editable field is hit.
  bool HitTest(int x, int y) override;

  const std::string& GetText() const { return m_text; }
  const std::deque<std::string>& GetQueue() const { return m_queue; }
  int32_t GetTextWidth() const { return m_textWidth; }
  bool IsFocused() const { return m_focused; }
  bool IsEditable() const { return m_editable; }
  float GetSpeed() const { return m_speed; }
  float GetOffset() const { return m_offset; }
  Color GetColor() const { return m_color; }
  // Where the text stands when the field is not a ticker: the left edge, or, in a centred field,
  // centred on the field's width as far as it fits.
  int32_t GetTextLeft() const;

 private:
  static const GUICommand<GUITextField> kCommands[];
  int SetString(lua_State* L);
  int AddString(lua_State* L);
  int GetString(lua_State* L);
  int SetColor(lua_State* L);
  int Focus(lua_State* L);
  int SetEditability(lua_State* L);
  int Scroll(lua_State* L);
  int SetCentered(lua_State* L);

  // The width of text in the font; 0 without one.
  int32_t Measure(const std::string& text) const;
  // The text, measured.
  void SetText(std::string text);

  std::string m_text;
  std::deque<std::string> m_queue;  // strings that follow the text in a ticker
  Color m_color = 0xFFFFFFFF;
  int32_t m_textWidth = 0;  // 0: not measured
  bool m_focused = false;
  bool m_pressed = false;  // the left button went down over the field
  bool m_editable = false;
  float m_speed = 0;         // ticker pixels per second
  float m_offset = 0;        // ticker pixels
  float m_restartSpeed = 0;  // the speed "Scroll" set
  bool m_centered = false;
};
