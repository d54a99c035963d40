/*
 * Translates a material's colours and textures into Direct3D 8 device state. ApplyPass sets up the
 * blending of texture stages 0 and 1, and ApplyMaterial hands the lighting colours to the device;
 * both read the material afresh on each call and draw nothing themselves. The nested Material only
 * stores values and holds a reference on each of its textures. With no device or no material, both
 * report success and change nothing.
 */
#include "Graphics/D3DDefaultPipeline.h"

#include "Graphics/D3DRenderer.h"
#include "Graphics/D3DTexture.h"

namespace {

// Null for a null texture and for one of another class, which then leaves the stage without a
// texture.
IDirect3DTexture8* DeviceTexture(ITexture* texture) {
  D3DTexture* d3dTexture = dynamic_cast<D3DTexture*>(texture);
  return d3dTexture ? d3dTexture->GetD3DTexture() : nullptr;
}

// The material scale is the byte value itself: a full channel is 255.0, not 1.0.
D3DCOLORVALUE ByteScaleColour(Color colour) {
  D3DCOLORVALUE value;
  value.r = float(colour.Red());
  value.g = float(colour.Green());
  value.b = float(colour.Blue());
  value.a = float(colour.Alpha());
  return value;
}

// factor x 255 truncated; values outside 0..1 are held to the byte's range.
DWORD GreyByte(float factor) {
  const float scaled = factor * 255.0f;
  // Written as a negated test so that NaN also gives 0. A factor of 0.5 gives 127.5, cut to 127.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return DWORD(scaled);
}

}  // namespace

bool D3DDefaultPipeline::CreateMaterial(IMaterial** out) {
  if (!out) return false;
  Material* material = new Material(this);
  // The reference taken here is for the caller. The material keeps a plain pointer to this
  // pipeline, which must therefore outlive any use of what GetPipeline returns.
  material->AddRef();
  *out = material;
  return true;
}

bool D3DDefaultPipeline::ApplyPass(uint32_t pass, IMaterial* material) {
  // GetPassCount answers 1, so pass 0 holds all the work and other numbers are accepted without
  // effect.
  if (pass != 0) return true;
  IDirect3DDevice8* device = GetDevice();
  if (!device || !material) return true;

  MaterialColors colors;
  material->GetColors(&colors);
  ITexture* stage0 = material->GetTexture(0);
  if (!stage0) {
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, colors.diffuse.argb);
    // With no texture the factor either replaces the diffuse colour (SELECTARG2 takes the second
    // argument) or is multiplied with it; alpha follows the same choice.
    if (colors.colourFromFactor) {
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
      device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    } else {
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  } else {
    device->SetTexture(0, DeviceTexture(stage0));
    // Here the texture is multiplied by the material's diffuse colour, passed through the texture
    // factor; the other branch multiplies it by the interpolated diffuse colour and has no need of
    // the factor.
    if (colors.colourFromFactor) {
      device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
      device->SetRenderState(D3DRS_TEXTUREFACTOR, colors.diffuse.argb);
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
      // Some adapters get the texture's alpha wrong when modulated with the factor.
      D3DRenderer* renderer = static_cast<D3DRenderer*>(GetRenderer());
      const bool quirk = renderer && renderer->GetTextureAlphaQuirk();
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, quirk ? D3DTOP_DISABLE : D3DTOP_MODULATE);
    } else {
      device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    // A power of 0 or less turns highlights off.
    device->SetRenderState(D3DRS_SPECULARENABLE, colors.power > 0.0f ? TRUE : FALSE);
  }

  ITexture* stage1 = material->GetTexture(1);
  if (stage1) {
    const DWORD grey = GreyByte(colors.secondStageFactor);
    // Copies the byte into all four channels: 127 is 0x7F and becomes 0x7F7F7F7F.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, grey * 0x01010101u);
    device->SetTexture(1, DeviceTexture(stage1));
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  } else {
    device->SetTexture(1, nullptr);
  }
  return true;
}

bool D3DDefaultPipeline::ApplyMaterial(IMaterial* material) {
  IDirect3DDevice8* device = GetDevice();
  if (!device || !material) return true;
  MaterialColors colors;
  material->GetColors(&colors);
  // SetMaterial copies the structure, so a local is enough.
  D3DMATERIAL8 d3dMaterial = {};
  d3dMaterial.Diffuse = ByteScaleColour(colors.diffuse);
  d3dMaterial.Ambient = ByteScaleColour(colors.ambient);
  d3dMaterial.Emissive = ByteScaleColour(colors.emissive);
  d3dMaterial.Specular = ByteScaleColour(colors.specular);
  d3dMaterial.Power = colors.power;
  device->SetMaterial(&d3dMaterial);
  return true;
}

D3DDefaultPipeline::Material::~Material() {
  for (ITexture*& texture : m_textures) {
    if (texture) texture->Release();
    texture = nullptr;
  }
}

bool D3DDefaultPipeline::Material::SetRenderState(const RenderState& state) {
  // GetRenderState hands out m_state itself, so a caller may pass the same object back; the copy
  // onto itself is skipped.
  if (&state != &m_state) m_state = state;
  return true;
}

bool D3DDefaultPipeline::Material::GetPipeline(IPipeline** out) {
  if (out) *out = m_pipeline;
  return true;
}

bool D3DDefaultPipeline::Material::SetTexture(uint32_t stage, ITexture* texture) {
  if (stage >= kStageCount) return false;
  if (m_textures[stage] == texture) return true;
  // The new texture is referenced before the old one is released, so it survives even if the old
  // one held its last reference. Null empties the stage.
  if (texture) texture->AddRef();
  if (m_textures[stage]) m_textures[stage]->Release();
  m_textures[stage] = texture;
  return true;
}

// The pointer is lent without a new reference; a caller that keeps it must add one.
ITexture* D3DDefaultPipeline::Material::GetTexture(uint32_t stage) {
  return stage < kStageCount ? m_textures[stage] : nullptr;
}

bool D3DDefaultPipeline::Material::SetColors(const MaterialColors& colors) {
  m_colors = colors;
  return true;
}

bool D3DDefaultPipeline::Material::GetColors(MaterialColors* out) {
  if (out) *out = m_colors;
  return true;
}
