// The device state both backends keep, with Direct3D 8's documented defaults.
#pragma once

#include <map>

#include "d3d8.h"

namespace d3d8 {

class Texture;
class VertexBuffer;
class IndexBuffer;

constexpr DWORD kRenderStateCount = 256;
constexpr DWORD kStageCount = 8;
constexpr DWORD kStageStateCount = 32;
constexpr DWORD kMaxLightIndex = 4096;

struct StateBlock {
  DWORD renderStates[kRenderStateCount];
  DWORD stageStates[kStageCount][kStageStateCount];
  D3DMATRIX world, view, projection;
  D3DMATRIX textureTransforms[kStageCount];
  D3DVIEWPORT8 viewport;
  D3DMATERIAL8 material;
  std::map<DWORD, D3DLIGHT8> lights;
  std::map<DWORD, bool> lightEnabled;
  DWORD vertexShader = 0;
  // Bindings hold one reference each.
  Texture* textures[kStageCount] = {};
  VertexBuffer* stream = nullptr;
  UINT streamStride = 0;
  IndexBuffer* indices = nullptr;
  UINT baseVertexIndex = 0;

  // Every value to its default for a device created with these parameters. Bindings must have
  // been released before.
  void SetDefaults(const D3DPRESENT_PARAMETERS& pp);
  // Gives back the references of the bindings and clears them.
  void ReleaseBindings();

  D3DMATRIX* Transform(D3DTRANSFORMSTATETYPE type);
  float RenderStateFloat(D3DRENDERSTATETYPE state) const;
};

D3DMATRIX IdentityMatrix();
DWORD FloatBits(float value);
// The light Direct3D enables when LightEnable names an index never set.
D3DLIGHT8 DefaultLight();

}  // namespace d3d8
