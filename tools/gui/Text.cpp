/*
 * Sets text by loading glyphs one at a time with FreeType and adding their bitmaps into a Grid as
 * large as the canvas. Impl owns the library and the face, and the face carries both the current
 * size and the single glyph slot that each load overwrites. Every public measure or drawing
 * therefore sets the size first, and even const methods change the face, so one Font must not be
 * used by two threads at once.
 */
#include "gui/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace gui {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  // Sets the size in pixels; every measure comes back in 26.6 pixels.
  void SetPixels(float pixels) const { FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72); }

  // Pen advances of each letter (26.6), kerning included, at the current size.
  std::vector<long> Advances(const std::string& text, long tracking) const {
    // One entry per byte of text, which lets Draw index the result by character.
    std::vector<long> out;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
      const FT_UInt index = FT_Get_Char_Index(face, c);
      long kern = 0;
      // Index 0 means the face has no such glyph, or that this is the first letter; neither is
      // kerned.
      if (previous && index && FT_HAS_KERNING(face)) {
        FT_Vector k;
        if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) kern = k.x;
      }
      // Kerning belongs to the gap before this letter, so it goes into the previous letter's
      // advance: 600 with a kern of -30 becomes 570.
      if (!out.empty()) out.back() += kern;
      FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      out.push_back(face->glyph->advance.x + tracking);
      previous = index;
    }
    return out;
  }
};

Font::Font(const char* file) : m_impl(new Impl) {
  if (FT_Init_FreeType(&m_impl->library) != 0 || FT_New_Face(m_impl->library, file, 0, &m_impl->face) != 0) {
    // The destructor does not run when a constructor throws, so everything opened so far is
    // released here.
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
    delete m_impl;
    throw std::runtime_error(std::string("cannot open the font ") + file);
  }
}

Font::~Font() {
  // The face goes first, because closing the library also destroys the faces still open in it.
  FT_Done_Face(m_impl->face);
  FT_Done_FreeType(m_impl->library);
  delete m_impl;
}

float Font::Measure(const std::string& text, float size) const {
  const float pixels = 64;  // any size: the advances scale with it
  m_impl->SetPixels(pixels);
  long total = 0;
  for (long a : m_impl->Advances(text, 0)) total += a;
  // Dividing by 64 gives pixels and by pixels gives ems: a total of 8192 is 128 pixels or 2 ems,
  // so 20 units at size 10.
  return float(total) / 64.0f / pixels * size;
}

float Font::CapHeight(float size) const {
  const float pixels = 64;
  m_impl->SetPixels(pixels);
  FT_Load_Char(m_impl->face, 'H', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  return float(m_impl->face->glyph->metrics.height) / 64.0f / pixels * size;
}

Grid Font::Draw(const Canvas& canvas, const std::string& text, float size, Vec2 origin, float tracking) const {
  const float ppu = canvas.PixelsPerUnit();
  Grid cover(canvas.PixelWidth(), canvas.PixelHeight());
  m_impl->SetPixels(size * ppu);
  const std::vector<long> advances = m_impl->Advances(text, std::lround(tracking * ppu * 64));
  // The pen in 26.6 pixels; the baseline is where origin falls.
  long penX = std::lround(origin.x * ppu * 64);
  const long penY = std::lround(origin.y * ppu * 64);
  for (size_t i = 0; i < text.size(); ++i) {
    FT_Face face = m_impl->face;
    // A glyph that fails to load or has no outline leaves no mark, but the pen still moves on by
    // its advance.
    if (FT_Load_Char(face, (unsigned char)text[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Place the fraction of a pixel in the outline so that letters sit where the pen is.
      FT_Outline_Translate(&face->glyph->outline, penX & 63, -(penY & 63));
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // The whole pixels of the pen, matching the fraction already moved into the outline: 650
        // is 10 pixels and 10/64.
        const int left = int(penX >> 6) + face->glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows of the grid count downwards.
        const int top = int(penY >> 6) - face->glyph->bitmap_top;
        for (int row = 0; row < int(bitmap.rows); ++row) {
          for (int col = 0; col < int(bitmap.width); ++col) {
            const int x = left + col, y = top + row;
            if (x < 0 || y < 0 || x >= cover.Width() || y >= cover.Height()) continue;
            const float c = float(bitmap.buffer[row * bitmap.pitch + col]) / 255.0f;
            // Neighbouring letters may overlap, so the sum is capped at full coverage.
            cover.At(x, y) = std::min(1.0f, cover.At(x, y) + c);
          }
        }
      }
    }
    penX += advances[i];
  }
  return cover;
}

Grid Font::Centred(const Canvas& canvas, const std::string& text, float size, Vec2 centre, float tracking) const {
  // Tracking counts only between letters, and the test keeps the unsigned size from wrapping on
  // empty text.
  const float width = Measure(text, size) + tracking * float(text.size() > 0 ? text.size() - 1 : 0);
  // y grows downwards, so the baseline lies half a capital's height below the centre.
  return Draw(canvas, text, size, {centre.x - width * 0.5f, centre.y + CapHeight(size) * 0.5f}, tracking);
}

}  // namespace gui
