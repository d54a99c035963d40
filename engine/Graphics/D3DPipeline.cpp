/*
 * Looks the device up through the renderer on each call, so the pipeline keeps no pointer of its
 * own that a device change could leave stale.
 */
#include "Graphics/D3DPipeline.h"

#include "Graphics/D3DRenderer.h"

IDirect3DDevice8* D3DPipeline::GetDevice() const {
  D3DRenderer* renderer = static_cast<D3DRenderer*>(GetRenderer());
  return renderer ? renderer->GetDevice() : nullptr;
}
