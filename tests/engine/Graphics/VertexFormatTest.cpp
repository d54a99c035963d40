/*
 * Checks, row by row, the vertex size in bytes and the Direct3D vertex format that follow from the
 * engine's format flags.
 */
#include <d3d8.h>
#include <gtest/gtest.h>

#include "Graphics/VertexFormat.h"

namespace {

struct FormatCase {
  VertexFormat format;
  uint32_t stride;
  uint32_t fvf;
};

// The last row adds up as position with rhw 16, normal 12, point size 4, two colours of 4 each and
// one texture coordinate pair 8, together 48. Each further pair adds 8, as in 28, 36 and 44.
const FormatCase kFormats[] = {
    {0x1029, 28, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1},  // sprites and fonts
    {0x1009, 24, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1},     // particles
    {0x0003, 24, D3DFVF_XYZ | D3DFVF_NORMAL},
    {0x0020, 4, D3DFVF_XYZRHW},  // rhw without a position
    {0x1013, 36, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_SPECULAR | D3DFVF_TEX1},
    {0x2001, 28, D3DFVF_XYZ | D3DFVF_TEX2},
    {0x4001, 36, D3DFVF_XYZ | D3DFVF_TEX3},
    {0x8001, 44, D3DFVF_XYZ | D3DFVF_TEX4},
    {0x0005, 16, D3DFVF_XYZ | D3DFVF_PSIZE},
    {0x2000001, 12, D3DFVF_XYZ},  // the buffer usage bits add nothing
    {0x4000009, 16, D3DFVF_XYZ | D3DFVF_DIFFUSE},
    {0x103F, 48, D3DFVF_XYZRHW | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1},
};

TEST(VertexFormatTest, StrideAndDeviceFormatFollowFromTheFlags) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.format);
    EXPECT_EQ(VertexFormatStride(c.format), c.stride);
    EXPECT_EQ(VertexFormatToFVF(c.format), c.fvf);
  }
}

}  // namespace
