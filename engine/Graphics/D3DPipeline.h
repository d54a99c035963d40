// Base of the pipelines that drive the Direct3D device.
#pragma once

#include <d3d8.h>

class D3DPipeline {
 public:
  virtual ~D3DPipeline() = default;

 protected:
  // The renderer's device: the pipeline lives as long as the renderer.
  IDirect3DDevice8* GetDevice() const;
};
