// The engine's vertex layout word: which components a vertex holds, in Direct3D's FVF order.
#pragma once

#include <cstdint>

typedef uint32_t VertexFormat;
enum : VertexFormat {
  VERTEX_POSITION = 0x1,         // x, y, z
  VERTEX_NORMAL = 0x2,           // three floats
  VERTEX_POINTSIZE = 0x4,        // one float
  VERTEX_DIFFUSE = 0x8,          // Color
  VERTEX_SPECULAR = 0x10,        // Color
  VERTEX_TRANSFORMED = 0x20,     // adds rhw after the position
  VERTEX_TEX1 = 0x1000,          // one 2D texture-coordinate set
  VERTEX_TEX2 = 0x2000,
  VERTEX_TEX3 = 0x4000,
  VERTEX_TEX4 = 0x8000,
  VERTEX_POINTSPRITES = 0x2000000,    // buffer usage only
  VERTEX_SOFTWAREPROCESSING = 0x4000000,  // buffer usage only
};

// Bytes per vertex: the sum of the sizes of the components present.
uint32_t VertexFormatStride(VertexFormat format);
// The Direct3D flexible vertex format (D3DFVF_* bits) of the layout.
uint32_t VertexFormatToFVF(VertexFormat format);
