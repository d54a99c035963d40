/*
 * Turns a material's blend, lighting, filter and cull choices into device states just before a
 * draw. The renderer's PrepareDraw calls it for each draw, so states set by hand in between may be
 * overwritten. It reads the scene's fog and cull mode from the renderer and the write flags from
 * the device context, but changes neither the fog values nor the flags.
 */
#include "Graphics/D3DRenderState.h"

#include "Graphics/D3DDevice.h"
#include "Graphics/D3DRenderer.h"

bool D3DRenderState::Apply(IDirect3DDevice8* device) {
  D3DRenderer* renderer = static_cast<D3DRenderer*>(GetRenderer());
  D3DDevice* context = renderer ? renderer->GetContext() : nullptr;
  if (!renderer || !device) return true;
  // With colour writes off the blend states hold the write mask: leave everything alone.
  if (context && !context->GetColourWrites()) return true;

  const bool fog = renderer->GetFogEnable();
  Color fogColour;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  const uint32_t blend = GetBlendMode();
  switch (blend) {
    case 0:
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      // With the GREATER test set by the renderer's defaults, pixels of alpha 8 or less are
      // dropped.
      device->SetRenderState(D3DRS_ALPHAREF, 8);
      break;
    case 1:
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      // Mode 1 sends the scene's colour, start and end in full, which also undoes the black colour
      // and doubled end that mode 2 leaves behind.
      if (fog) {
        renderer->GetFog(&fogColour, &fogStart, &fogEnd);
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGCOLOR, fogColour.argb);
        device->SetRenderState(D3DRS_FOGSTART, FloatBits(fogStart));
        device->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd));
      }
      // Only nearly opaque pixels, alpha 225 and up, pass the default GREATER test. That suits
      // cut-out shapes, since this mode still writes depth.
      device->SetRenderState(D3DRS_ALPHAREF, 224);
      break;
    case 2:
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      if (fog) {
        // Additive fog fades towards black, and further out than the scene's fog.
        renderer->GetFog(&fogColour, &fogStart, &fogEnd);
        // The result is added to what is already there, so a pixel faded to black adds nothing,
        // while a coloured fog would brighten the background.
        device->SetRenderState(D3DRS_FOGCOLOR, 0);
        // The doubling starts from the renderer's stored end each time: 500 gives 1000 on every
        // apply and does not grow.
        device->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd * 2.0f));
      }
      device->SetRenderState(D3DRS_ALPHAREF, 8);
      break;
    default:
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      if (fog) {
        renderer->GetFog(&fogColour, &fogStart, &fogEnd);
        device->SetRenderState(D3DRS_FOGENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGCOLOR, fogColour.argb);
      }
      device->SetRenderState(D3DRS_ALPHAREF, 8);
      break;
  }

  switch (GetLightingMode()) {
    case 1:
      device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
      device->SetRenderState(D3DRS_LIGHTING, FALSE);
      break;
    case 2:
      device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
      device->SetRenderState(D3DRS_LIGHTING, TRUE);
      break;
    case 3:
      device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
      device->SetRenderState(D3DRS_LIGHTING, TRUE);
      break;
    // Any other mode keeps the shading and lighting of the draw before.
    default:
      break;
  }

  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Modes from 2 up test depth but do not write it, so they hide nothing drawn after them. Modes 0
  // and 1 turn writing on, unless SetWriteEnable has switched depth writes off; the state is then
  // left as it is.
  if (blend >= 2)
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  else if (!context || context->GetDepthWrites())
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

  const bool linear = GetLinearFiltering();
  for (DWORD stage = 0; stage < 3; ++stage) {
    if (linear) {
      device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
      device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
      device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    } else {
      device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
      device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
    }
  }

  device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
  // Double-sided materials set the device state directly, past the renderer's remembered mode. The
  // next single-sided material can therefore bring the scene's culling back by sending that mode
  // again.
  if (GetDoubleSided())
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  else
    renderer->SetCullMode(renderer->GetCullMode());
  // Clears a bias left by an earlier SetZBias.
  device->SetRenderState(D3DRS_ZBIAS, 0);
  return true;
}
