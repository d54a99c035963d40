// The fixed-function pipeline: one pass, texture stages 0 and 1.
#pragma once

#include <d3d8.h>

#include "Graphics/D3DPipeline.h"
#include "Graphics/D3DRenderState.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IPipeline.h"
#include "core/RefCounted.h"

// Declares a pipeline that loads nothing and reports one pass, plus the material type it creates.
// A caller asks CreateMaterial for a material, fills it with textures and colours, then gives it
// back to ApplyPass and ApplyMaterial, which turn the stored values into device state.
class D3DDefaultPipeline : public D3DPipeline, public IPipeline {
 public:
  class Material;

  D3DDefaultPipeline() = default;
  ~D3DDefaultPipeline() override = default;

  uint32_t GetType() override { return 2; }
  bool ReservedA(uint32_t, uint32_t) override { return false; }
  bool Load(std::string) override { return false; }
  bool CreateMaterial(IMaterial** out) override;
  uint32_t GetPassCount(IMaterial*) override { return 1; }
  bool ApplyPass(uint32_t pass, IMaterial* material) override;
  bool ApplyMaterial(IMaterial* material) override;
};

class D3DDefaultPipeline::Material : public IMaterial, public RefCounted {
 public:
  explicit Material(IPipeline* pipeline) : m_pipeline(pipeline) {}
  ~Material() override;

  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  // Calls through IMaterial work on the single count kept by RefCounted.
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }
  bool SetRenderState(const RenderState& state) override;
  RenderState* GetRenderState() override { return &m_state; }
  bool GetPipeline(IPipeline** out) override;
  bool SetTexture(uint32_t stage, ITexture* texture) override;
  ITexture* GetTexture(uint32_t stage) override;
  bool SetColors(const MaterialColors& colors) override;
  bool GetColors(MaterialColors* out) override;

 private:
  // One reference held per non-null entry; SetTexture swaps it and the destructor gives it back.
  ITexture* m_textures[kStageCount] = {};
  MaterialColors m_colors;
  D3DRenderState m_state;
  // Not counted; points at the pipeline passed to the constructor.
  IPipeline* m_pipeline;
};
