/*
 * Runs the engine's drawing on Direct3D 8: it creates the renderer singleton, the device and the
 * objects drawn with it, and keeps the scene state that a device reset would lose. Init must
 * succeed before anything can be drawn; it builds the D3DDevice context, borrows its device
 * pointer and sets the default states. A draw goes through PrepareDraw, which sends the current
 * material's state and the vertices, and then through the passes of the current pipeline. Fog,
 * culling and the added lights are remembered so that ChangeDisplaySettings can send them again.
 */
#include "Graphics/D3DRenderer.h"

#include <cstring>
#include <new>

#include "Graphics/D3DAnim2D.h"
#include "Graphics/D3DCamera.h"
#include "Graphics/D3DDefaultPipeline.h"
#include "Graphics/D3DDevice.h"
#include "Graphics/D3DFont.h"
#include "Graphics/D3DIndexBuffer.h"
#include "Graphics/D3DLightAmbient.h"
#include "Graphics/D3DLightDirectional.h"
#include "Graphics/D3DLightPoint.h"
#include "Graphics/D3DLightSpot.h"
#include "Graphics/D3DRenderState.h"
#include "Graphics/D3DSprite.h"
#include "Graphics/D3DTexture.h"
#include "Graphics/D3DVertexBuffer.h"
#include "Graphics/TextureCache.h"
#include "core/CError.h"
#include "win32/debug.h"
#include "win32/window.h"

namespace {

const char kCaption[] = "Graphics Error!";

// Set by the first GetRenderer that yields a renderer; it stays set after DestroyRenderer.
bool g_created = false;

D3DCMPFUNC ToDeviceCompare(CompareFunc func) {
  switch (func) {
    case COMPARE_ALWAYS: return D3DCMP_ALWAYS;
    case COMPARE_NEVER: return D3DCMP_NEVER;
    case COMPARE_LESS: return D3DCMP_LESS;
    case COMPARE_LESSEQUAL: return D3DCMP_LESSEQUAL;
    case COMPARE_GREATER: return D3DCMP_GREATER;
    case COMPARE_GREATEREQUAL: return D3DCMP_GREATEREQUAL;
    case COMPARE_NOTEQUAL: return D3DCMP_NOTEQUAL;
    default: return D3DCMPFUNC(0);  // refused by the device
  }
}

D3DSTENCILOP ToDeviceStencilOp(StencilOp op) {
  switch (op) {
    case STENCIL_KEEP: return D3DSTENCILOP_KEEP;
    case STENCIL_REPLACE: return D3DSTENCILOP_REPLACE;
    // INCR and DECR wrap instead of stopping at the limit: with 8 stencil bits, INCR takes 255 to
    // 0 and DECR takes 0 to 255.
    case STENCIL_INCR: return D3DSTENCILOP_INCR;
    case STENCIL_DECR: return D3DSTENCILOP_DECR;
    case STENCIL_ZERO: return D3DSTENCILOP_ZERO;
    default: return D3DSTENCILOP(0);
  }
}

D3DPRIMITIVETYPE ToDevicePrimitive(PrimitiveKind kind) {
  switch (kind) {
    case PRIMITIVE_TRIANGLEFAN: return D3DPT_TRIANGLEFAN;
    case PRIMITIVE_LINELIST: return D3DPT_LINELIST;
    case PRIMITIVE_TRIANGLESTRIP: return D3DPT_TRIANGLESTRIP;
    default: return D3DPT_TRIANGLELIST;
  }
}

}  // namespace

IGraphicsRenderer* GetRenderer() {
  // The result of new is not kept here: the constructor hands the object to its Singleton base,
  // and GetInstance reads it back. If the allocation fails, the function returns null and
  // g_created is left alone.
  if (!D3DRenderer::GetInstance()) new (std::nothrow) D3DRenderer;
  D3DRenderer* renderer = D3DRenderer::GetInstance();
  if (renderer) g_created = true;
  return renderer;
}

// False only while GetRenderer has never yielded a renderer. Later the result is true even with no
// instance left, since deleting null does nothing.
bool DestroyRenderer() {
  if (!g_created) return false;
  delete D3DRenderer::GetInstance();
  return true;
}

D3DRenderer::D3DRenderer()
    : Singleton<D3DRenderer>(this), m_defaultPipeline(new D3DDefaultPipeline), m_currentPipeline(m_defaultPipeline) {}

// The default material and pipeline go while the device still exists. The current material and
// pipeline are borrowed pointers and are only cleared. The lights are not deleted either;
// DestroyLight does that.
D3DRenderer::~D3DRenderer() {
  if (m_defaultMaterial) m_defaultMaterial->Release();
  m_defaultMaterial = nullptr;
  m_currentMaterial = nullptr;
  delete m_defaultPipeline;
  m_defaultPipeline = nullptr;
  m_currentPipeline = nullptr;
  ReleaseDevice();
  m_lights.clear();
}

// m_device is a copy of the context's pointer, so it is cleared, not released. Every pointer is
// tested and nulled, which lets Init call this on an empty renderer and again after a failure.
void D3DRenderer::ReleaseDevice() {
  if (m_context) {
    m_context->Release();
    delete m_context;
    m_context = nullptr;
  }
  m_device = nullptr;
  if (m_direct3d) {
    m_direct3d->Release();
    m_direct3d = nullptr;
  }
}

bool D3DRenderer::Init(const WindowInfo* window, const DisplaySettings* settings) {
  if (m_initialised) return false;
  if (!settings) return false;
  // A failed attempt leaves nothing behind: the application retries with other settings.
  ReleaseDevice();

  m_window = window ? window->window : nullptr;
  m_direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!m_direct3d) {
    if (m_failureBoxes) MessageBoxA(m_window, "Could not initialize Direct3D", kCaption, MB_OK);
    return false;
  }

  m_context = new D3DDevice(m_direct3d);
  if (!m_context->Create(m_window, *settings, m_failureBoxes)) {
    if (m_failureBoxes) MessageBoxA(m_window, "Could not initialize graphics device", kCaption, MB_OK);
    ReleaseDevice();
    return false;
  }

  m_device = m_context->GetDevice();
  if (!m_defaultMaterial) m_defaultPipeline->CreateMaterial(&m_defaultMaterial);
  m_currentMaterial = m_defaultMaterial;

  ApplyDefaultStates();
  // SetCullMode stores its mode even without a device, so a choice made before Init takes effect
  // here.
  SetCullMode(m_cullMode);
  m_initialised = true;
  return true;
}

bool D3DRenderer::SetFailureBoxes(bool show) {
  m_failureBoxes = show;
  return true;
}

void D3DRenderer::ApplyDefaultStates() {
  if (!m_device) return;
  m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  m_device->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
  m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // With GREATER, a pixel of alpha 8 is dropped and one of alpha 9 is drawn.
  m_device->SetRenderState(D3DRS_ALPHAREF, 8);
  // The device's own default is the vertex's second colour; this takes the specular colour from
  // the material instead.
  m_device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
  m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  m_device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
  m_device->SetRenderState(D3DRS_CLIPPING, TRUE);
}

// Frees the textures alone and returns false. Device, context and m_initialised stay as they are,
// so a later Init is still refused; the device goes in the destructor.
bool D3DRenderer::Shutdown() {
  ::ReleaseAllTextures();
  return false;
}

// The :: in the body picks the free function of the same name; without it the method would call
// itself without end.
bool D3DRenderer::ReleaseAllTextures() {
  ::ReleaseAllTextures();
  return true;
}

bool D3DRenderer::ChangeDisplaySettings(const DisplaySettings* settings) {
  if (!m_context || !settings) return false;
  const bool changed = m_context->Reset(*settings);
  if (changed) m_device = m_context->GetDevice();

  SetWindowPos(m_window, nullptr, 0, 0, int(settings->width), int(settings->height), SWP_NOMOVE | SWP_NOZORDER);
  // Runs on refusal too, because D3DDevice::Reset then resets the device to the former mode, and
  // that also clears the states. The defaults come before the lights, so an added ambient light
  // can replace the AMBIENT value they set.
  ApplyDefaultStates();
  for (ILight* light : m_lights) light->Apply();
  // A reset returns every device state to its default: the scene's fog and culling come back too.
  ApplyFog();
  SetCullMode(m_cullMode);
  return changed;
}

bool D3DRenderer::GetDisplaySettings(DisplaySettings* out) {
  if (!out || !m_context) return false;
  *out = m_context->GetSettings();
  return true;
}

bool D3DRenderer::SetCursorPosition(const float* xy) {
  if (m_device && xy) m_device->SetCursorPosition(int(xy[0]), int(xy[1]), 0);
  return true;
}

bool D3DRenderer::BeginScene() { return m_device && SUCCEEDED(m_device->BeginScene()); }

bool D3DRenderer::EndScene() { return m_device && SUCCEEDED(m_device->EndScene()); }

bool D3DRenderer::Clear(ClearFlags flags, Color colour, float z, uint32_t stencil) {
  if (!m_device) return false;
  DWORD deviceFlags = 0;
  if (flags & CLEAR_COLOUR) deviceFlags |= D3DCLEAR_TARGET;
  if (flags & CLEAR_DEPTH) deviceFlags |= D3DCLEAR_ZBUFFER;
  // Direct3D fails the entire call when asked to clear a stencil that the depth buffer lacks, so
  // the flag is dropped and colour and depth are still cleared.
  if ((flags & CLEAR_STENCIL) && m_context->HasStencil()) deviceFlags |= D3DCLEAR_STENCIL;

  // Clear without rectangles reaches only the viewport, so CLEAR_WHOLE widens it for the call:
  // with a 320x240 viewport in a 640x480 mode, all 640x480 pixels are cleared and the smaller
  // viewport is then put back.
  const bool whole = (flags & CLEAR_WHOLE) != 0;
  D3DVIEWPORT8 saved = {};
  if (whole) {
    m_device->GetViewport(&saved);
    const DisplaySettings& settings = m_context->GetSettings();
    D3DVIEWPORT8 full = {0, 0, settings.width, settings.height, saved.MinZ, saved.MaxZ};
    m_device->SetViewport(&full);
  }
  if (FAILED(m_device->Clear(0, nullptr, deviceFlags, colour.argb, z, stencil))) return false;
  if (whole) m_device->SetViewport(&saved);
  return true;
}

bool D3DRenderer::Present() {
  if (!m_device) return false;
  m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  m_device->SetRenderState(D3DRS_ZENABLE, FALSE);
  m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
  if (FAILED(m_device->Present(nullptr, nullptr, nullptr, nullptr))) return false;
  // These three come back on whatever SetTestEnable or SetWriteEnable had chosen before. Lighting
  // and blending stay off here; D3DRenderState::Apply sets them again for each draw.
  m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
  m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  return true;
}

bool D3DRenderer::SetWriteEnable(WriteKind kind, bool enable) {
  if (!m_device) return false;
  switch (kind) {
    case WRITE_COLOUR:
      // Through blending, not a write mask: ZERO, ONE keeps every pixel's colour.
      if (enable) {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
      } else {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      }
      m_context->SetColourWrites(enable);
      return true;
    case WRITE_DEPTH:
      m_device->SetRenderState(D3DRS_ZWRITEENABLE, enable ? TRUE : FALSE);
      m_context->SetDepthWrites(enable);
      return true;
    case WRITE_STENCIL:
      // The same device state as TEST_STENCIL in SetTestEnable: switching off either one stops
      // stencil tests and stencil writes together.
      m_device->SetRenderState(D3DRS_STENCILENABLE, enable ? TRUE : FALSE);
      m_context->SetStencilWrites(enable);
      return true;
    default:
      return false;
  }
}

bool D3DRenderer::SetTestEnable(TestKind kind, bool enable) {
  if (!m_device) return false;
  const DWORD value = enable ? TRUE : FALSE;
  switch (kind) {
    case TEST_ALPHA: m_device->SetRenderState(D3DRS_ALPHATESTENABLE, value); return true;
    case TEST_DEPTH: m_device->SetRenderState(D3DRS_ZENABLE, value); return true;
    case TEST_STENCIL: m_device->SetRenderState(D3DRS_STENCILENABLE, value); return true;
    default: return false;
  }
}

bool D3DRenderer::SetCompareFunc(TestKind kind, CompareFunc func) {
  if (!m_device) return false;
  const DWORD value = ToDeviceCompare(func);
  switch (kind) {
    case TEST_ALPHA: m_device->SetRenderState(D3DRS_ALPHAFUNC, value); return true;
    case TEST_DEPTH: m_device->SetRenderState(D3DRS_ZFUNC, value); return true;
    case TEST_STENCIL: m_device->SetRenderState(D3DRS_STENCILFUNC, value); return true;
    default: return false;
  }
}

// The pass operation applies where stencil and depth tests both succeed, the fail operation where
// the stencil test does not. The operation for pixels that pass the stencil but fail the depth
// test is not touched. Nothing takes effect until the stencil is enabled.
bool D3DRenderer::SetStencilOps(StencilOp pass, StencilOp fail, uint32_t reference) {
  if (!m_device) return true;
  m_device->SetRenderState(D3DRS_STENCILPASS, ToDeviceStencilOp(pass));
  m_device->SetRenderState(D3DRS_STENCILFAIL, ToDeviceStencilOp(fail));
  m_device->SetRenderState(D3DRS_STENCILREF, reference);
  return true;
}

bool D3DRenderer::CreateCamera(ICamera** out) {
  if (!out) return false;
  Viewport viewport = {0, 0, 0, 0};
  if (m_context) {
    viewport.width = int32_t(m_context->GetSettings().width);
    viewport.height = int32_t(m_context->GetSettings().height);
  }
  D3DCamera* camera = new D3DCamera(m_device, viewport);
  *out = camera;
  // The first camera, or the first one made after the active one was destroyed, becomes active by
  // itself; others wait for SetActiveCamera.
  if (!m_activeCamera) SetActiveCamera(camera);
  return true;
}

bool D3DRenderer::DestroyCamera(ICamera* camera) {
  // Cleared before the delete, or the next SetActiveCamera would cast and deactivate a freed
  // object.
  if (camera && camera == m_activeCamera) m_activeCamera = nullptr;
  delete camera;
  return true;
}

// The old camera is switched off before the new one is switched on, so the two are not active
// together. Passing the active camera again switches it off and on; null leaves no camera active.
bool D3DRenderer::SetActiveCamera(ICamera* camera) {
  if (D3DCamera* previous = dynamic_cast<D3DCamera*>(m_activeCamera)) previous->SetActive(false);
  m_activeCamera = camera;
  if (D3DCamera* next = dynamic_cast<D3DCamera*>(camera)) next->SetActive(true);
  return true;
}

bool D3DRenderer::SetPipeline(IPipeline* pipeline) {
  m_currentPipeline = pipeline ? pipeline : m_defaultPipeline;
  return true;
}

bool D3DRenderer::GetPipeline(IPipeline** out) {
  if (out) *out = m_currentPipeline;
  return true;
}

bool D3DRenderer::SetWorldMatrix(const Matrix4& world) {
  if (!m_device) return true;
  D3DMATRIX matrix;
  static_assert(sizeof matrix == sizeof world, "both are sixteen floats, row by row");
  std::memcpy(&matrix, &world, sizeof matrix);
  m_device->SetTransform(D3DTS_WORLD, &matrix);
  return true;
}

// Common start of both draws; false means that nothing may be drawn. It refuses a buffer that is
// not a D3DVertexBuffer, and a call made while there is no device or no current material.
bool D3DRenderer::PrepareDraw(IVertexBuffer* vertices) {
  D3DVertexBuffer* buffer = dynamic_cast<D3DVertexBuffer*>(vertices);
  if (!buffer || !m_device || !m_currentMaterial || !m_currentPipeline) return false;
  // Apply belongs to D3DRenderState, hence the copy, which also leaves the material's own state
  // untouched. It is sent before the passes, so what a pass sets later wins.
  D3DRenderState state(*m_currentMaterial->GetRenderState());
  state.Apply(m_device);
  m_device->SetVertexShader(buffer->GetDeviceFormat());
  buffer->SetStreamSource(m_device);
  return true;
}

// The count is of primitives, not vertices: a strip of 4 vertices has 2 triangles, as has a list
// of 6. The geometry is drawn once per pass, and a failure returns at once with the earlier passes
// already drawn.
bool D3DRenderer::DrawPrimitive(IVertexBuffer* vertices, uint32_t primitiveCount, PrimitiveKind kind) {
  if (!vertices || !PrepareDraw(vertices)) return false;
  const uint32_t passes = m_currentPipeline->GetPassCount(m_currentMaterial);
  for (uint32_t pass = 0; pass < passes; ++pass) {
    if (!m_currentPipeline->ApplyPass(pass, m_currentMaterial)) return false;
    if (FAILED(m_device->DrawPrimitive(ToDevicePrimitive(kind), 0, primitiveCount))) return false;
  }
  return true;
}

bool D3DRenderer::DrawIndexed(IVertexBuffer* vertices, IIndexBuffer* indices) {
  if (!vertices || !PrepareDraw(vertices)) return false;
  D3DIndexBuffer* indexBuffer = dynamic_cast<D3DIndexBuffer*>(indices);
  if (indexBuffer) indexBuffer->SetIndices(m_device);
  m_currentPipeline->ApplyMaterial(m_currentMaterial);
  const uint32_t passes = m_currentPipeline->GetPassCount(m_currentMaterial);
  for (uint32_t pass = 0; pass < passes; ++pass) {
    if (!m_currentPipeline->ApplyPass(pass, m_currentMaterial)) return false;
    HRESULT result;
    // An index buffer that is null or of another type means the vertices are drawn in order. 36
    // indices give 12 triangles; without indices, 24 vertices give 8. The division drops an
    // incomplete last triangle, so 10 vertices give 3.
    if (indexBuffer)
      result = m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertices->GetCount(), 0,
                                              indexBuffer->GetCount() / 3);
    else
      result = m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, vertices->GetCount() / 3);
    if (FAILED(result)) return false;
  }
  return true;
}

// False only for a null out; a failed load arrives as the CError thrown by Load, with *out
// untouched. The caller's reference is added only after loading, so the failure path deletes the
// object directly.
bool D3DRenderer::CreateTexture(const char* file, TextureFlags flags, ITexture** out) {
  if (!out) return false;
  D3DTexture* texture = new D3DTexture(m_device);
  try {
    texture->Load(file, flags);
  } catch (CError*) {
    delete texture;  // it holds no texture; the caller decides about the error
    throw;
  }
  texture->AddRef();
  *out = texture;
  return true;
}

bool D3DRenderer::LoadTexture(const char* file, ITexture** out, bool colourKey, const Color&) {
  return CreateTexture(file, colourKey ? TextureFlags(TEXTURE_COLORKEY) : TextureFlags(0), out);
}

bool D3DRenderer::CreateSprite(IMaterial* material, ISprite** out) {
  if (!out || !material) return false;
  D3DSprite* sprite = new D3DSprite(m_device);
  // The sprite takes over this reference; a failed set-up must not give back one it never had.
  material->AddRef();
  if (sprite->SetMaterial(material)) {
    sprite->AddRef();
    *out = sprite;
    return true;
  }
  // If SetMaterial failed after storing the material, the reference already belongs to the sprite;
  // otherwise it is still this method's and is given back here. Releasing it in both cases would
  // count it down twice.
  if (sprite->GetMaterial() != material) material->Release();
  delete sprite;
  return false;
}

bool D3DRenderer::CreateSpriteFromFile(const char* file, ISprite** out, uint32_t colourKey, const Color&) {
  if (!out) return false;
  D3DSprite* sprite = new D3DSprite(m_device);
  // Load can fail by returning false or by throwing a CError. Both paths delete the sprite and
  // leave *out as it was.
  bool loaded;
  try {
    loaded = sprite->Load(file, colourKey);
  } catch (CError*) {
    delete sprite;
    throw;
  }
  if (!loaded) {
    delete sprite;
    return false;
  }
  sprite->AddRef();
  *out = sprite;
  return true;
}

bool D3DRenderer::CreateAnim2D(IAnim2D** out) {
  if (!out) return false;
  D3DAnim2D* anim = new D3DAnim2D(m_device);
  anim->AddRef();
  *out = anim;
  return true;
}

bool D3DRenderer::CreateFont(const char* name, IV9Font** out, float size, int32_t extra) {
  if (!out) return false;
  D3DFont* font = new D3DFont;
  bool loaded;
  try {
    loaded = font->Load(name, size, extra);
  } catch (CError*) {
    delete font;
    throw;
  }
  if (!loaded) {
    delete font;
    return false;
  }
  font->AddRef();
  *out = font;
  return true;
}

bool D3DRenderer::CreateMaterial(IMaterial** out, IPipeline* pipeline) {
  if (!pipeline && !m_currentPipeline) return false;
  if (!m_currentPipeline) return false;
  return m_currentPipeline->CreateMaterial(out);
}

bool D3DRenderer::CreateMaterialFromFile(const char* file, IMaterial** out) {
  if (!out) return false;
  ITexture* texture = nullptr;
  // Either yields a texture or throws, since the pointer passed is not null. The code below
  // therefore uses texture without a test, and on a throw there is no material yet to free.
  CreateTexture(file, TEXTURE_MIPMAPS, &texture);
  IMaterial* material = nullptr;
  if (!CreateMaterial(&material, nullptr) || !material) {
    texture->Release();
    return false;
  }
  material->SetTexture(0, texture);
  RenderState state(*material->GetRenderState());
  state.SetLightingMode(3);
  material->SetRenderState(state);
  texture->Release();  // the material holds the only reference
  *out = material;
  return true;
}

// No reference is taken, so the material must stay alive while it is current; pass null before
// dropping its last reference. Before Init the default is itself null, and PrepareDraw then
// refuses to draw.
bool D3DRenderer::SetMaterial(IMaterial* material) {
  m_currentMaterial = material ? material : m_defaultMaterial;
  return true;
}

bool D3DRenderer::CreateVertexBuffer(VertexFormat format, uint32_t count, const void* data, IVertexBuffer** out) {
  if (!out || !m_device) return false;  // no buffer before the device exists
  D3DVertexBuffer* buffer = new D3DVertexBuffer;
  if (!buffer->Create(format, count, data, m_device)) {
    delete buffer;
    return false;
  }
  buffer->AddRef();
  *out = buffer;
  return true;
}

bool D3DRenderer::CreateIndexBuffer(uint32_t count, const uint16_t* data, IIndexBuffer** out) {
  if (!out || !m_device) return false;
  D3DIndexBuffer* buffer = new D3DIndexBuffer;
  if (!buffer->Create(count, data, m_device)) {
    delete buffer;
    return false;
  }
  buffer->AddRef();
  *out = buffer;
  return true;
}

// When memory runs out, *out becomes null and the result is still true, so callers must test *out.
// The same holds for the three light methods that follow.
bool D3DRenderer::CreateAmbientLight(ILightAmbient** out) {
  if (out) *out = new (std::nothrow) D3DLightAmbient(m_device);
  return true;
}

// The light holds a hardware slot for as long as it exists, whether added or not. Made before
// Init, it gets a null device and so no slot, and D3DLightInfo does not try again later.
bool D3DRenderer::CreateDirectionalLight(ILightDirectional** out) {
  if (out) *out = new (std::nothrow) D3DLightDirectional(m_device);
  return true;
}

bool D3DRenderer::CreatePointLight(ILightPoint** out) {
  if (out) *out = new (std::nothrow) D3DLightPoint(m_device);
  return true;
}

bool D3DRenderer::CreateSpotLight(ILightSpot** out) {
  if (out) *out = new (std::nothrow) D3DLightSpot(m_device);
  return true;
}

bool D3DRenderer::AddLight(ILight* light) {
  if (!light) return false;
  light->Apply();
  m_lights.insert(light);
  return true;
}

// The light is not switched off on the device; it is just no longer sent again after a display
// change.
bool D3DRenderer::RemoveLight(ILight* light) {
  m_lights.erase(light);
  return true;
}

// Removal comes first so that ChangeDisplaySettings cannot call a deleted light. An added light
// deleted any other way would leave its pointer in m_lights.
bool D3DRenderer::DestroyLight(ILight* light) {
  RemoveLight(light);
  delete light;
  return true;
}

void D3DRenderer::ApplyFog() {
  if (!m_device) return;
  // The values are sent only while fog is on; with fog off, SetFog just stores them for a later
  // SetFogEnable. With linear fog from 10 to 50, a pixel at depth 30 is half fogged: (50 - 30) /
  // (50 - 10) = 0.5.
  if (m_fogEnabled) {
    m_device->SetRenderState(D3DRS_FOGCOLOR, m_fogColour.argb);
    m_device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    m_device->SetRenderState(D3DRS_FOGSTART, FloatBits(m_fogStart));
    m_device->SetRenderState(D3DRS_FOGEND, FloatBits(m_fogEnd));
  }
  m_device->SetRenderState(D3DRS_FOGENABLE, m_fogEnabled ? TRUE : FALSE);
}

bool D3DRenderer::SetFogEnable(bool enable) {
  m_fogEnabled = enable;
  ApplyFog();
  return true;
}

bool D3DRenderer::SetFog(const Color& colour, float start, float end) {
  m_fogColour = colour;
  m_fogStart = start;
  m_fogEnd = end;
  ApplyFog();
  return true;
}

bool D3DRenderer::GetFog(Color* colour, float* start, float* end) {
  if (colour) *colour = m_fogColour;
  if (start) *start = m_fogStart;
  if (end) *end = m_fogEnd;
  return true;
}

bool D3DRenderer::SetCullMode(CullMode mode) {
  // Stored before the device test: without a device the result is false, yet Init will apply the
  // mode.
  m_cullMode = mode;
  if (!m_device) return false;
  DWORD value = 0;
  switch (mode) {
    case CULL_NONE: value = D3DCULL_NONE; break;
    case CULL_CLOCKWISE: value = D3DCULL_CW; break;
    case CULL_COUNTERCLOCKWISE: value = D3DCULL_CCW; break;
    default: value = 0; break;
  }
  return SUCCEEDED(m_device->SetRenderState(D3DRS_CULLMODE, value));
}

bool D3DRenderer::SetZBias(float bias) {
  if (!m_device) return false;
  // The fraction is cut off, so a bias of 30 gives 4.8 and is sent as 4, and a bias of 5 gives 0.8
  // and has no effect. The step through int32_t is needed because converting a negative float
  // straight to an unsigned type is undefined.
  const DWORD value = DWORD(int32_t(bias * 0.16f));
  return SUCCEEDED(m_device->SetRenderState(D3DRS_ZBIAS, value));
}

// True also on a device without multisampling, where nothing changes; false only while there is no
// context.
bool D3DRenderer::SetAntialias(bool enable) { return m_context ? m_context->SetAntialias(enable) : false; }

bool D3DRenderer::GetAntialias() { return m_context ? m_context->GetAntialias() : false; }

DWORD D3DRenderer::ToDeviceFormat(VertexFormat format) { return VertexFormatToFVF(format); }
