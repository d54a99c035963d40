// Draws from the buffers' own bytes as client-side arrays.
#include <algorithm>
#include <cstring>

#include "opengl/GLDevice.h"

namespace d3d8 {
namespace {

// Sends one draw call to OpenGL straight from the vertex and index buffers' bytes in client
// memory. BackendDraw makes the context current, flushes the Direct3D state, then has
// BindVertexArrays walk the vertex format and point each attribute at its place in the vertex
// before the draw is issued. Pre-transformed positions go through scratch_, which must stay
// untouched until the draw has read it.
GLenum Mode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

}  // namespace

// The running offset follows the fixed attribute order of a vertex format, so each block must
// advance it even when later ones are absent. Position, normal and diffuse, for example, put the
// first texture set at 12 + 12 + 4 = 28.
void GLDevice::BindVertexArrays(const BYTE* base, DWORD fvf, UINT stride, UINT, UINT vertexCount) {
  GLsizei s = GLsizei(stride);
  size_t offset = 0;
  glEnableClientState(GL_VERTEX_ARRAY);
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
    // x, y, z, rhw become (x, y, z, 1) / rhw so that texturing stays perspective-correct.
    scratch_.resize(size_t(vertexCount) * 4);
    for (UINT i = 0; i < vertexCount; ++i) {
      float v[4];
      std::memcpy(v, base + size_t(i) * stride, sizeof v);
      // With x = 100 and rhw = 0.5, w is 2 and x is sent as 200; OpenGL's divide by w gives 100
      // again. A zero rhw falls back to w = 1.
      float w = v[3] != 0.0f ? 1.0f / v[3] : 1.0f;
      float* out = &scratch_[size_t(i) * 4];
      out[0] = v[0] * w;
      out[1] = v[1] * w;
      out[2] = v[2] * w;
      out[3] = w;
    }
    glVertexPointer(4, GL_FLOAT, 0, scratch_.data());
    offset = 16;
  } else {
    glVertexPointer(3, GL_FLOAT, s, base);
    offset = 12;
  }
  if (fvf & D3DFVF_NORMAL) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, s, base + offset);
    offset += 12;
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glNormal3f(0.0f, 0.0f, 0.0f);
  }
  // Point size gets no array, but its four bytes still shift what follows.
  if (fvf & D3DFVF_PSIZE) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, base + offset);
    offset += 4;
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // Drawing with a colour array leaves the current colour undefined, so it is set again here.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  if (fvf & D3DFVF_SPECULAR) {
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, base + offset);
    offset += 4;
  } else {
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glSecondaryColor3f(0.0f, 0.0f, 0.0f);
  }
  UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  const GLint units = maxCoords_;
  for (DWORD unit = 0; unit < kStageCount && GLint(unit) < units; ++unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    // Several units may read the same set; each set is taken as two floats, hence the step of 8.
    DWORD set = state_.stageStates[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    if (set < sets) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, s, base + offset + set * 8);
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glMultiTexCoord4f(GL_TEXTURE0 + unit, 0.0f, 0.0f, 0.0f, 1.0f);
    }
  }
  glClientActiveTexture(GL_TEXTURE0);
}

HRESULT GLDevice::BackendDraw(const DrawCall& call) {
  if (!MakeCurrent()) return D3DERR_DEVICELOST;
  const DWORD fvf = state_.vertexShader;
  const VertexBuffer* vb = state_.stream;
  const UINT stride = state_.streamStride;
  // Drops stale errors so that the check at the end covers this draw's calls alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  FlushForDraw(fvf);
  if (!call.indexed) {
    BindVertexArrays(vb->Bytes() + size_t(call.startVertex) * stride, fvf, stride, 0, call.vertexCount);
    glDrawArrays(Mode(call.type), 0, GLsizei(call.vertexCount));
  } else {
    const IndexBuffer* ib = state_.indices;
    // The highest index bounds how many vertices must be converted; indices 4, 7, 5 need 8,
    // counted from the base vertex.
    UINT highest = 0;
    for (UINT i = 0; i < call.vertexCount; ++i) highest = std::max(highest, ib->IndexAt(call.startIndex + i));
    BindVertexArrays(vb->Bytes() + size_t(state_.baseVertexIndex) * stride, fvf, stride, 0, highest + 1);
    glDrawElements(Mode(call.type), GLsizei(call.vertexCount),
                   ib->Format() == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   ib->Bytes() + size_t(call.startIndex) * ib->IndexSize());
  }
  return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

}  // namespace d3d8
