// The glyph table of a font file (".V9F"): exactly 9220 bytes, little-endian floats.
#pragma once

struct V9FFont {
  float cellHeight;     // fraction of the texture height
  float widths[256];    // advance of each byte value, fraction of the texture width
  float coords[256][8];  // u, v of the top-left, top-right, bottom-left, bottom-right corners
};

static_assert(sizeof(V9FFont) == 9220, "the table is read from the file as it stands");
