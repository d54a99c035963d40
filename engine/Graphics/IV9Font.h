// A bitmap font: one line of screen text drawn as textured quads.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class IV9Font {
 public:
  // size: the line height as a fraction of the screen height.
  virtual bool Load(const char* name, float size, int32_t unused) = 0;
  // Top-left corner at pixel (x, y); every byte is a glyph and the pen only moves right.
  virtual bool DrawText(int x, int y, float z, Color colour, const char* text, int32_t unused) = 0;
  // Only the glyphs with a corner inside clip (left, top, right, bottom), drawn whole.
  virtual bool DrawTextClipped(int x, int y, float z, const int clip[4], Color colour, const char* text,
                               int32_t unused) = 0;
  // Either output may be null.
  virtual bool MeasureText(const char* text, int* width, int* height) = 0;
  virtual int GetHeight() = 0;
  virtual bool Update() = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~IV9Font() = default;  // destroyed through its last Release
};
