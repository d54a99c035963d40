// A font that records what it is asked to draw: every glyph 8 pixels wide (or as wide as it is
// made), lines of a fixed height. Items get it through WithFont, which stands in for a font the renderer made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/IV9Font.h"

class RecordingFont : public IV9Font {
 public:
  static constexpr int kGlyphWidth = 8;

  struct Text {
    int x, y;
    float z;
    uint32_t colour;
    std::string text;
    bool clipped;
    int clip[4];
  };

  explicit RecordingFont(int height = 10, int glyphWidth = kGlyphWidth) : m_height(height), m_glyphWidth(glyphWidth) {}
  ~RecordingFont() override = default;

  bool Load(const char*, float, int32_t) override { return true; }
  bool DrawText(int x, int y, float z, Color colour, const char* text, int32_t) override {
    drawn.push_back({x, y, z, colour.argb, text, false, {0, 0, 0, 0}});
    return true;
  }
  bool DrawTextClipped(int x, int y, float z, const int clip[4], Color colour, const char* text, int32_t) override {
    drawn.push_back({x, y, z, colour.argb, text, true, {clip[0], clip[1], clip[2], clip[3]}});
    return true;
  }
  bool MeasureText(const char* text, int* width, int* height) override {
    if (width) *width = int(std::string(text).size()) * m_glyphWidth;
    if (height) *height = m_height;
    return true;
  }
  int GetHeight() override { return m_height; }
  bool Update() override { return true; }
  // Owned by the test: the item's release gives nothing back.
  int32_t GetRefCount() override { return 1; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }

  std::vector<Text> TakeDrawn() {
    std::vector<Text> out;
    out.swap(drawn);
    return out;
  }

  std::vector<Text> drawn;

 private:
  int m_height;
  int m_glyphWidth;
};

// Kind with the font set as if SetFont had made it.
template <class Kind>
class WithFont : public Kind {
 public:
  void UseFont(IV9Font* font) { this->m_font = font; }
};
