// Renders the game's bitmap fonts with FreeType: for each face a glyph texture
// "<name>.TGA" (32-bit, white with the coverage in alpha) and its 9220-byte table "<name>.V9F",
// covering the bytes 32 to 255 as Windows-1252.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Face {
  const char* name;
  const char* file;
  int pixels;  // FreeType pixel size the glyphs are rendered at
};

const Face kFaces[] = {
    {"Arial", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 28},
    {"System", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 20},
    {"Title", "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf", 60},
};

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
const uint32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F, Windows-1252 and Unicode agree, so the byte is its own code point. Byte
// 0x80 gives 0x20AC, and 0x81 gives 0, which Render replaces with a question mark.
uint32_t CodePoint(int byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
  return uint32_t(byte);
}

// A glyph that is never loaded keeps its zeros, so its cell has no width and nothing is drawn for
// it.
struct Glyph {
  int advance = 0;
  int left = 0, top = 0;  // bitmap offset from the pen at the cell's top
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;
  int x = 0, y = 0;  // cell position in the texture
};

void PutU16(std::FILE* f, int v) {
  std::fputc(v & 0xFF, f);
  std::fputc((v >> 8) & 0xFF, f);
}

void PutF32(std::FILE* f, float v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);  // little-endian host
  std::fwrite(b, 1, 4, f);
}

bool WriteTga(const std::string& path, int width, int height, const std::vector<uint8_t>& alpha) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The first 12 of the 18 header bytes; type 2 is uncompressed true colour. Width, height, depth
  // and descriptor follow.
  const uint8_t header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::fwrite(header, 1, sizeof header, f);
  PutU16(f, width);
  PutU16(f, height);
  std::fputc(32, f);
  std::fputc(0x28, f);  // 8 alpha bits, first row at the top
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &row[size_t(x) * 4];
      // TGA stores blue, green, red, but white is the same in either order.
      p[0] = p[1] = p[2] = 255;
      p[3] = alpha[size_t(y) * width + x];
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  // Closing flushes the buffered data, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

bool Render(FT_Library library, const Face& face, const std::string& folder) {
  FT_Face ft;
  if (FT_New_Face(library, face.file, 0, &ft) != 0) {
    std::fprintf(stderr, "cannot open %s\n", face.file);
    return false;
  }
  FT_Set_Pixel_Sizes(ft, 0, FT_UInt(face.pixels));
  // FreeType metrics are in 1/64 pixel. Adding 63 before the shift rounds up, so 1000 (15.6
  // pixels) becomes 16 and the cell does not cut the tallest glyphs short. The descender is
  // negative below the baseline and is negated first.
  const int ascender = int((ft->size->metrics.ascender + 63) >> 6);
  const int descender = int((-ft->size->metrics.descender + 63) >> 6);
  const int cellHeight = ascender + descender;

  std::vector<Glyph> glyphs(256);
  for (int byte = 32; byte < 256; ++byte) {
    uint32_t code = CodePoint(byte);
    // Undefined bytes and characters the face lacks are drawn as a question mark, so they still
    // get a width.
    if (code == 0 || FT_Get_Char_Index(ft, code) == 0) code = '?';
    if (FT_Load_Char(ft, code, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = ft->glyph;
    Glyph& g = glyphs[size_t(byte)];
    // Rounded to the nearest pixel: 700/64 is 10.94 and gives 11.
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, while cells count down from their
    // top: an ascender of 26 and a bitmap_top of 20 put the first row at 6.
    g.top = ascender - slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    g.coverage.resize(size_t(g.width) * g.rows);
    // Copied row by row, as the pitch can be larger than the width. The copy is needed because the
    // next load reuses the slot and the face is closed before the texture is drawn.
    for (int y = 0; y < g.rows; ++y)
      std::memcpy(&g.coverage[size_t(y) * g.width], slot->bitmap.buffer + y * slot->bitmap.pitch, size_t(g.width));
  }
  FT_Done_Face(ft);

  // Cells the width of each advance, in rows, two texels apart so filtering never bleeds.
  const int width = face.pixels >= 48 ? 1024 : 512;
  const int gap = 2;
  int x = gap, y = gap;
  for (int byte = 32; byte < 256; ++byte) {
    Glyph& g = glyphs[size_t(byte)];
    // Starts a new row when the cell and its gap do not fit: in a width of 512, x = 495 with an
    // advance of 16 would need 513.
    if (x + g.advance + gap > width) {
      x = gap;
      y += cellHeight + gap;
    }
    g.x = x;
    g.y = y;
    x += g.advance + gap;
  }
  // The smallest power of two that holds the last row and its gap: a need of 132 gives 256.
  int height = 1;
  while (height < y + cellHeight + gap) height *= 2;

  std::vector<uint8_t> alpha(size_t(width) * height, 0);
  for (int byte = 32; byte < 256; ++byte) {
    const Glyph& g = glyphs[size_t(byte)];
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const int cx = g.left + col, cy = g.top + row;
        // Parts of a glyph that reach past its advance or above or below the cell are cut off,
        // since they would land in the gap or a neighbour's cell.
        if (cx < 0 || cx >= g.advance || cy < 0 || cy >= cellHeight) continue;  // the quad is the cell
        uint8_t& a = alpha[size_t(g.y + cy) * width + size_t(g.x + cx)];
        a = std::max(a, g.coverage[size_t(row) * g.width + col]);
      }
    }
  }

  const std::string base = folder + "/" + face.name;
  if (!WriteTga(base + ".TGA", width, height, alpha)) return false;
  std::FILE* table = std::fopen((base + ".V9F").c_str(), "wb");
  if (!table) return false;
  // The order of the writes is the file format: cell height, then all widths, then all
  // coordinates, each as a fraction of the texture's size. Bytes below 32 get entries too, so a
  // byte's value is its index.
  PutF32(table, float(cellHeight) / float(height));
  for (int byte = 0; byte < 256; ++byte) PutF32(table, float(glyphs[size_t(byte)].advance) / float(width));
  for (int byte = 0; byte < 256; ++byte) {
    const Glyph& g = glyphs[size_t(byte)];
    const float u0 = float(g.x) / float(width), u1 = float(g.x + g.advance) / float(width);
    const float v0 = float(g.y) / float(height), v1 = float(g.y + cellHeight) / float(height);
    // Corners go top left, top right, bottom left, bottom right.
    for (float f : {u0, v0, u1, v0, u0, v1, u1, v1}) PutF32(table, f);
  }
  return std::fclose(table) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <fonts folder>\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  // An error is not reported here; if the folder is missing, opening the first texture for writing
  // fails and Render returns false.
  std::filesystem::create_directories(argv[1], ec);
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 1;
  bool ok = true;
  // Render stands before ok so that it runs even after an earlier face has failed; the other way
  // round, && would skip the remaining faces.
  for (const Face& face : kFaces) ok = Render(library, face, argv[1]) && ok;
  FT_Done_FreeType(library);
  return ok ? 0 : 1;
}
