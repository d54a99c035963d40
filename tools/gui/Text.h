// Text rendered with FreeType into coverage on a canvas, from the free faces the build already
// uses for its bitmap fonts.
#pragma once

#include <string>

#include "gui/Canvas.h"

namespace gui {

namespace face {
// The display face: the same as the game's "Title" bitmap font.
constexpr const char* kDisplay = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf";
// The text face: the same as the game's "Arial" bitmap font.
constexpr const char* kText = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr const char* kTextBold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
}  // namespace face

class Font {
 public:
  // Throws std::runtime_error when the face cannot be opened.
  explicit Font(const char* file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Advance width of the text in units at the given size (the em height in units).
  float Measure(const std::string& text, float size) const;
  // Height of the capital letters at that size, for centring a line on a point.
  float CapHeight(float size) const;
  // Coverage of one line of ASCII text whose baseline starts at origin (units). tracking adds
  // that many units between letters.
  Grid Draw(const Canvas& canvas, const std::string& text, float size, Vec2 origin, float tracking = 0) const;
  // The line centred on the point, horizontally by its advance and vertically by its capitals.
  Grid Centred(const Canvas& canvas, const std::string& text, float size, Vec2 centre, float tracking = 0) const;

 private:
  struct Impl;
  Impl* m_impl;
};

}  // namespace gui
