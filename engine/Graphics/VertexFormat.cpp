/*
 * Translates a layout word in two ways: a byte count summed from a table, and Direct3D bits set
 * flag by flag. A new component needs an entry in both.
 */
#include "Graphics/VertexFormat.h"

#include <d3d8.h>

namespace {

struct Component {
  VertexFormat flag;
  uint32_t bytes;
};

// A texture flag carries the size of all its sets, 8 bytes each. VERTEX_TRANSFORMED adds only the
// 4 bytes of rhw to the position's 12.
constexpr Component kComponents[] = {
    {VERTEX_POSITION, 12}, {VERTEX_TRANSFORMED, 4}, {VERTEX_NORMAL, 12}, {VERTEX_POINTSIZE, 4},
    {VERTEX_DIFFUSE, 4},   {VERTEX_SPECULAR, 4},    {VERTEX_TEX1, 8},    {VERTEX_TEX2, 16},
    {VERTEX_TEX3, 24},     {VERTEX_TEX4, 32},
};

}  // namespace

// Position, diffuse and one texture set give 12 + 4 + 8 = 24.
uint32_t VertexFormatStride(VertexFormat format) {
  uint32_t stride = 0;
  for (const Component& c : kComponents) {
    if (format & c.flag) stride += c.bytes;
  }
  return stride;
}

uint32_t VertexFormatToFVF(VertexFormat format) {
  uint32_t fvf = 0;
  if (format & VERTEX_NORMAL) fvf |= D3DFVF_NORMAL;
  if (format & VERTEX_POSITION) fvf |= D3DFVF_XYZ;
  if (format & VERTEX_DIFFUSE) fvf |= D3DFVF_DIFFUSE;
  if (format & VERTEX_SPECULAR) fvf |= D3DFVF_SPECULAR;
  // Must follow the position test: XYZ and XYZRHW are alternatives, and both bits together would
  // mean D3DFVF_XYZB1.
  if (format & VERTEX_TRANSFORMED) fvf = (fvf & ~uint32_t(D3DFVF_XYZ)) | D3DFVF_XYZRHW;
  // Each texture flag alone gives its count; combining them is not a layout any caller uses.
  if (format & VERTEX_TEX1) fvf |= D3DFVF_TEX1;
  if (format & VERTEX_TEX2) fvf |= D3DFVF_TEX2;
  if (format & VERTEX_TEX3) fvf |= D3DFVF_TEX3;
  if (format & VERTEX_TEX4) fvf |= D3DFVF_TEX4;
  if (format & VERTEX_POINTSIZE) fvf |= D3DFVF_PSIZE;
  return fvf;
}
