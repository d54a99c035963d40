// A material: render state, up to six texture stages and colours, sent to the device by the
// pipeline that made it.
#pragma once

#include <cstdint>

#include "Graphics/RenderState.h"
#include "core/Math3D.h"

class IPipeline;
class ITexture;

struct MaterialColors {
  Color diffuse = 0xFFFFFFFF;  // also the texture factor of the pass
  Color ambient = 0xFFFFFFFF;
  Color emissive = 0;
  Color specular = 0;
  float power = 0.0f;  // specular lighting is on for the pass when above 0
  // Colour from diffuse through the texture factor instead of from the vertices.
  bool colourFromFactor = false;
  float secondStageFactor = 0.0f;  // grey level of the texture factor when stage 1 is used
};

// Change colours and state read-modify-write: GetColors, change fields, SetColors.
class IMaterial {
 public:
  static constexpr uint32_t kStageCount = 6;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;
  virtual bool SetRenderState(const RenderState& state) = 0;
  // The material's own record, modifiable in place.
  virtual RenderState* GetRenderState() = 0;
  virtual bool GetPipeline(IPipeline** out) = 0;
  // Stage 0-5; null empties the stage. The material holds a reference to each texture.
  virtual bool SetTexture(uint32_t stage, ITexture* texture) = 0;
  // No reference added.
  virtual ITexture* GetTexture(uint32_t stage) = 0;
  virtual bool SetColors(const MaterialColors& colors) = 0;
  virtual bool GetColors(MaterialColors* out) = 0;

 protected:
  ~IMaterial() = default;  // destroyed through its last Release
};
