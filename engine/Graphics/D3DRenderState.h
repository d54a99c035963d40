// A material's render state in the form the device takes.
#pragma once

#include <d3d8.h>

#include <cstring>

#include "Graphics/RenderState.h"

class D3DRenderState : public RenderState {
 public:
  D3DRenderState() = default;
  D3DRenderState(const RenderState& other) : RenderState(other) {}  // NOLINT: copies the word
  D3DRenderState& operator=(const RenderState& other) {
    RenderState::operator=(other);
    return *this;
  }

  // Blending, fog adjustments, lighting, depth writes, filtering, culling and depth bias.
  bool Apply(IDirect3DDevice8* device);
};

// Float render states (fog start and end) travel as their bit pattern.
inline DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
