/*
 * Fills the device state with its starting values and gives access to parts of it. SetDefaults
 * resets plain values but leaves the texture, stream and index pointers alone; ReleaseBindings is
 * what drops those, and it has to run first when anything is bound. Float render states are stored
 * as raw bits in the DWORD array, written through FloatBits and read back through
 * RenderStateFloat.
 */
#include "common/StateBlock.h"

#include <cstring>

#include "common/Resources.h"

namespace d3d8 {

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  std::memset(&m, 0, sizeof m);
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// Copies the bit pattern rather than converting the number: 1.0f becomes 0x3F800000, not 1.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

D3DLIGHT8 DefaultLight() {
  D3DLIGHT8 light;
  // Fields not set below, such as range, attenuation and the ambient colour, stay zero.
  std::memset(&light, 0, sizeof light);
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

void StateBlock::SetDefaults(const D3DPRESENT_PARAMETERS& pp) {
  // States not listed below therefore start at 0 instead of holding old values after a reset.
  std::memset(renderStates, 0, sizeof renderStates);
  DWORD* rs = renderStates;
  // Depth testing starts on only if the device was asked to create its own depth buffer.
  rs[D3DRS_ZENABLE] = pp.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_ALPHATESTENABLE] = FALSE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAREF] = 0;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_DITHERENABLE] = FALSE;
  rs[D3DRS_ALPHABLENDENABLE] = FALSE;
  rs[D3DRS_FOGENABLE] = FALSE;
  rs[D3DRS_SPECULARENABLE] = FALSE;
  rs[D3DRS_FOGCOLOR] = 0;
  rs[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
  rs[D3DRS_FOGSTART] = FloatBits(0.0f);
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_ZBIAS] = 0;
  rs[D3DRS_RANGEFOGENABLE] = FALSE;
  rs[D3DRS_STENCILENABLE] = FALSE;
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILREF] = 0;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_AMBIENT] = 0;
  rs[D3DRS_FOGVERTEXMODE] = D3DFOG_NONE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_NORMALIZENORMALS] = FALSE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  // One bit each for red, green, blue and alpha, so all four channels are written.
  rs[D3DRS_COLORWRITEENABLE] = 0x0F;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

  std::memset(stageStates, 0, sizeof stageStates);
  for (DWORD s = 0; s < kStageCount; ++s) {
    DWORD* ts = stageStates[s];
    // Only stage 0 starts active. A disabled colour operation ends the stage cascade, so stage 1
    // stops it by default.
    ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Stage s reads coordinate set s, so stage 3 starts with set 3.
    ts[D3DTSS_TEXCOORDINDEX] = s;
    ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  }

  world = view = projection = IdentityMatrix();
  for (D3DMATRIX& m : textureTransforms) m = IdentityMatrix();
  // Covers the whole back buffer with the full depth range of 0 to 1.
  viewport = {0, 0, pp.BackBufferWidth, pp.BackBufferHeight, 0.0f, 1.0f};
  std::memset(&material, 0, sizeof material);
  lights.clear();
  lightEnabled.clear();
  vertexShader = 0;
  streamStride = 0;
  baseVertexIndex = 0;
}

// Each pointer is nulled after its release, so a second call finds nothing to release and a
// reference is not given back twice.
void StateBlock::ReleaseBindings() {
  for (Texture*& t : textures) {
    if (t) t->Release();
    t = nullptr;
  }
  if (stream) stream->Release();
  stream = nullptr;
  if (indices) indices->Release();
  indices = nullptr;
}

// Returns a pointer into this block, so writing through it changes the state directly.
// D3DTS_TEXTURE2 gives textureTransforms[2]. A type outside the handled ones gives null, which
// callers must check.
D3DMATRIX* StateBlock::Transform(D3DTRANSFORMSTATETYPE type) {
  if (type == D3DTS_WORLD) return &world;
  if (type == D3DTS_VIEW) return &view;
  if (type == D3DTS_PROJECTION) return &projection;
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) return &textureTransforms[type - D3DTS_TEXTURE0];
  return nullptr;
}

// Undoes FloatBits: the default D3DRS_FOGEND reads back as 1.0. The state indexes the array
// unchecked, so it must be below kRenderStateCount.
float StateBlock::RenderStateFloat(D3DRENDERSTATETYPE state) const {
  float f;
  std::memcpy(&f, &renderStates[state], sizeof f);
  return f;
}

}  // namespace d3d8
