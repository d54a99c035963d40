/*
 * Implements the part of the device that does not depend on a backend: it checks arguments, keeps
 * the current state and counts references. A setter validates first and stores afterwards, so a
 * refused call leaves the state as it was. Draws check the bound buffers against the request, then
 * hand a DrawCall to BackendDraw; Clear, Present and Reset likewise end in Backend calls. Bound
 * resources are held by reference in state_, and resources in turn keep the device object in
 * memory, so it is deleted only when both its references and its resources are gone.
 */
#include "common/Device.h"

#include <algorithm>

#include "common/Format.h"
#include "common/Journal.h"

namespace d3d8 {
namespace {

// Turns a primitive count into the number of vertices read, or of indices for an indexed draw.
// Four triangles take 12 as a list but 6 as a strip or fan.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count, bool* valid) {
  *valid = true;
  switch (type) {
    case D3DPT_POINTLIST:
      return count;
    case D3DPT_LINELIST:
      return count * 2;
    case D3DPT_LINESTRIP:
      // An empty strip needs no vertices; count + 1 would ask for one and could refuse a valid
      // empty draw.
      return count ? count + 1 : 0;
    case D3DPT_TRIANGLELIST:
      return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return count ? count + 2 : 0;
    default:
      *valid = false;
      return 0;
  }
}

// Enumerated states take only their enumeration's values; others take any word.
bool RenderStateValueValid(D3DRENDERSTATETYPE state, DWORD v) {
  // The values are unsigned, so a state whose enumeration starts at 0 needs only the upper bound.
  switch (state) {
    case D3DRS_ZENABLE: return v <= D3DZB_USEW;
    case D3DRS_FILLMODE: return v >= D3DFILL_POINT && v <= D3DFILL_SOLID;
    case D3DRS_SHADEMODE: return v >= D3DSHADE_FLAT && v <= D3DSHADE_PHONG;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND: return v >= D3DBLEND_ZERO && v <= 13;
    case D3DRS_CULLMODE: return v >= D3DCULL_NONE && v <= D3DCULL_CCW;
    case D3DRS_ZFUNC:
    case D3DRS_ALPHAFUNC:
    case D3DRS_STENCILFUNC: return v >= D3DCMP_NEVER && v <= D3DCMP_ALWAYS;
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS: return v >= D3DSTENCILOP_KEEP && v <= D3DSTENCILOP_DECR;
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE: return v <= D3DFOG_LINEAR;
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE: return v <= D3DMCS_COLOR2;
    case D3DRS_BLENDOP: return v >= D3DBLENDOP_ADD && v <= D3DBLENDOP_MAX;
    default: return true;
  }
}

bool StageStateValueValid(D3DTEXTURESTAGESTATETYPE type, DWORD v) {
  switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP: return v >= D3DTOP_DISABLE && v <= 26;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    // The low bits select the source and must be at most 5; two modifier bits may be added. 0x12
    // passes as source 2 with one modifier, 0x06 fails on its source and 0x42 on a bit outside the
    // mask.
    case D3DTSS_ALPHAARG2: return (v & D3DTA_SELECTMASK) <= 5 && (v & ~0x3Fu) == 0;
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER: return v <= 6;
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV: return v >= D3DTADDRESS_WRAP && v <= 5;
    default: return true;
  }
}

std::string ResourceText(const ResourceCore* r) { return r ? r->Name() : std::string("null"); }

}  // namespace

// Checks the parameters and fills in defaults in place. A call that fails may already have changed
// pp, so a caller that must keep its values passes a copy, as Reset does.
HRESULT ValidatePresentParameters(D3DPRESENT_PARAMETERS& pp, HWND window, const D3D8FakeAdapter& adapter) {
  if (pp.BackBufferCount == 0) pp.BackBufferCount = 1;
  if (pp.BackBufferCount > 3) return D3DERR_INVALIDCALL;
  if (pp.SwapEffect < D3DSWAPEFFECT_DISCARD || pp.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) return D3DERR_INVALIDCALL;
  if (pp.Windowed) {
    // Each zero dimension is taken from the window on its own: width 0 and height 600 in a client
    // area 800 wide give 800 by 600. A window with an empty client area still yields 0 and is
    // refused by the size check further down.
    if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0) {
      RECT client;
      if (!window || !GetClientRect(window, &client)) return D3DERR_INVALIDCALL;
      if (pp.BackBufferWidth == 0) pp.BackBufferWidth = static_cast<UINT>(client.right - client.left);
      if (pp.BackBufferHeight == 0) pp.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
    }
    // Must come before the format check, which would otherwise see the unknown format instead of
    // the desktop's.
    if (pp.BackBufferFormat == D3DFMT_UNKNOWN) pp.BackBufferFormat = adapter.desktopMode.Format;
    if (pp.BackBufferFormat != adapter.desktopMode.Format && !HasFormat(adapter.displayFormats, pp.BackBufferFormat))
      return D3DERR_INVALIDCALL;
    if (pp.FullScreen_RefreshRateInHz != 0 || pp.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
      return D3DERR_INVALIDCALL;
  } else {
    // Full screen fills in nothing: the format must be listed by the adapter, and a zero size is
    // refused below.
    if (!HasFormat(adapter.displayFormats, pp.BackBufferFormat)) return D3DERR_INVALIDCALL;
    UINT interval = pp.FullScreen_PresentationInterval;
    if (interval != D3DPRESENT_INTERVAL_DEFAULT && interval != D3DPRESENT_INTERVAL_ONE &&
        interval != (UINT)D3DPRESENT_INTERVAL_IMMEDIATE)
      return D3DERR_INVALIDCALL;
  }
  if (pp.BackBufferWidth == 0 || pp.BackBufferHeight == 0 || pp.BackBufferWidth > 8192 ||
      pp.BackBufferHeight > 8192)
    return D3DERR_INVALIDCALL;
  if (pp.MultiSampleType != D3DMULTISAMPLE_NONE) {
    if (pp.SwapEffect != D3DSWAPEFFECT_DISCARD) return D3DERR_INVALIDCALL;
    // A sample type the adapter lacks is reported as not available rather than as an invalid call,
    // so callers can tell the two apart.
    if (std::find(adapter.sampleTypes.begin(), adapter.sampleTypes.end(), pp.MultiSampleType) ==
        adapter.sampleTypes.end())
      return D3DERR_NOTAVAILABLE;
  }
  if (pp.EnableAutoDepthStencil && !HasFormat(adapter.depthFormats, pp.AutoDepthStencilFormat))
    return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// The texture size and stage limits are fixed here; only the number of active lights comes from
// the adapter.
D3DCAPS8 CapsOf(const D3D8FakeAdapter& adapter) {
  D3DCAPS8 caps = {};
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.AdapterOrdinal = 0;
  caps.MaxTextureWidth = 8192;
  caps.MaxTextureHeight = 8192;
  caps.MaxTextureBlendStages = kStageCount;
  caps.MaxSimultaneousTextures = kStageCount;
  caps.MaxActiveLights = adapter.maxActiveLights;
  caps.MaxPrimitiveCount = 0xFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = 1;
  return caps;
}

Device::Device(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, const D3D8FakeAdapter& adapter,
               bool journaled)
    : window_(window), behavior_(behavior), pp_(pp), adapter_(adapter), journaled_(journaled) {
  // Uses the member copy, so the defaults match the parameters that later calls check against.
  state_.SetDefaults(pp_);
  CountObjectCreated();
}

Device::~Device() { CountObjectDestroyed(); }

ULONG Device::AddRef() { return ++refs_; }

// The last release shuts the backend down, but the object itself may live on while resources still
// point to it. Releasing at zero returns 0 and changes nothing, which keeps the count from
// wrapping.
ULONG Device::Release() {
  if (refs_ == 0) return 0;
  ULONG left = --refs_;
  if (left == 0 && !shutDown_) {
    // Bindings go first, while shutDown_ is still false: a resource that dies here is still
    // reported to the backend, and DeleteIfUnused cannot delete the device in the middle of this
    // block.
    state_.ReleaseBindings();
    BackendShutdown();
    shutDown_ = true;
  }
  DeleteIfUnused();
  // Returns the local copy, because the call before may have deleted this object.
  return left;
}

// Called for a resource that is going away. After the shutdown the backend is no longer told, but
// the count still falls, and the last resource may delete the device.
void Device::ResourceDestroyed(ResourceCore* resource) {
  if (!shutDown_) BackendResourceDestroyed(resource);
  --resourceCount_;
  DeleteIfUnused();
}

// May end the object's life, so callers must not touch a member afterwards. All three conditions
// are needed: no references, no resources and a finished shutdown.
void Device::DeleteIfUnused() {
  if (shutDown_ && refs_ == 0 && resourceCount_ == 0) delete this;
}

HRESULT Device::CreateTextureFromPixels(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, std::vector<uint32_t> pixels, IDirect3DTexture8** texture) {
  // One 32-bit word per pixel of the full-size image, so 4 by 4 needs exactly 16. The cast makes
  // the product a size_t instead of a UINT.
  if (!texture || width == 0 || height == 0 || pixels.size() != size_t(width) * height) return D3DERR_INVALIDCALL;
  *texture = new Texture(this, width, height, levels, usage, format, pool, std::move(pixels));
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = CapsOf(adapter_);
  return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp) {
  JOURNAL(pp ? "Reset(" + PresentText(*pp) + ")" : std::string("Reset(null)"));
  if (!pp) FAIL(D3DERR_INVALIDCALL);
  // All checks work on a copy, so a failed Reset leaves the caller's structure, pp_ and the
  // bindings untouched.
  D3DPRESENT_PARAMETERS wanted = *pp;
  HRESULT hr = ValidatePresentParameters(wanted, window_, adapter_);
  if (FAILED(hr)) FAIL(hr);
  // Queued test results apply to journaled devices only, and are taken only once the parameters
  // have passed validation.
  hr = journaled_ ? NextResetResult() : S_OK;
  if (FAILED(hr)) FAIL(hr);
  hr = BackendReset(wanted);
  if (FAILED(hr)) FAIL(hr);
  // Reached only after the backend has accepted the reset. pp_ is updated before SetDefaults,
  // which reads it, and the caller gets back the values that were filled in.
  state_.ReleaseBindings();
  pp_ = wanted;
  *pp = wanted;
  state_.SetDefaults(pp_);
  inScene_ = false;
  return D3D_OK;
}

// The rectangles, the window and the region are ignored: the backend is asked for a plain present.
HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  JOURNAL("Present()");
  HRESULT hr = BackendPresent();
  if (FAILED(hr)) FAIL(hr);
  return hr;
}

// Returns the previous setting, not the new one, so a caller can restore it.
BOOL Device::ShowCursor(BOOL show) {
  if (journaled_) JournalCall("ShowCursor(" + Dec(show ? 1 : 0) + ")");
  BOOL was = cursorShown_;
  cursorShown_ = show ? TRUE : FALSE;
  return was;
}

void Device::SetCursorPosition(int x, int y, DWORD flags) {
  if (journaled_)
    JournalCall("SetCursorPosition(" + std::to_string(x) + ", " + std::to_string(y) + ", " + Dec(flags) + ")");
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** vertexBuffer) {
  JOURNAL("CreateVertexBuffer(" + Dec(length) + ", " + UsageFlags(usage) + ", " + FvfFlags(fvf) + ", " +
          PoolName(pool) + ")");
  // The pool values are ordered, so this admits the default, managed and system memory pools and
  // refuses anything above them.
  if (!vertexBuffer || length == 0 || pool > D3DPOOL_SYSTEMMEM) FAIL(D3DERR_INVALIDCALL);
  VertexBuffer* vb = new VertexBuffer(this, length, usage, fvf, pool);
  // The name is added to the entry once the buffer exists, so that later entries naming it can be
  // matched to its creation.
  if (journaled_) JournalAppend(" = " + vb->Name());
  *vertexBuffer = vb;
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** indexBuffer) {
  JOURNAL("CreateIndexBuffer(" + Dec(length) + ", " + UsageFlags(usage) + ", " + FormatName(format) + ", " +
          PoolName(pool) + ")");
  if (!indexBuffer || length == 0 || pool > D3DPOOL_SYSTEMMEM ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    FAIL(D3DERR_INVALIDCALL);
  IndexBuffer* ib = new IndexBuffer(this, length, usage, format, pool);
  if (journaled_) JournalAppend(" = " + ib->Name());
  *indexBuffer = ib;
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  JOURNAL("BeginScene()");
  // Scenes do not nest: a second begin fails until EndScene or a successful Reset clears the flag.
  if (inScene_) FAIL(D3DERR_INVALIDCALL);
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  JOURNAL("EndScene()");
  if (!inScene_) FAIL(D3DERR_INVALIDCALL);
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT*, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  JOURNAL("Clear(" + Dec(count) + ", " + ClearFlags(flags) + ", " + Hex(color) + ", " + Num(z) + ", " +
          Dec(stencil) + ")");
  // The engine clears whole viewports; rectangle lists are not offered.
  if (count != 0) FAIL(D3DERR_INVALIDCALL);
  // The depth format is known only through the automatic depth buffer. Without one, clearing depth
  // or stencil fails; with a format that has no stencil bits, only the stencil clear does.
  D3DFORMAT depth = pp_.EnableAutoDepthStencil ? pp_.AutoDepthStencilFormat : D3DFMT_UNKNOWN;
  bool hasStencil = depth == D3DFMT_D24S8 || depth == D3DFMT_D24X4S4 || depth == D3DFMT_D15S1;
  if ((flags & D3DCLEAR_ZBUFFER) && depth == D3DFMT_UNKNOWN) FAIL(D3DERR_INVALIDCALL);
  if ((flags & D3DCLEAR_STENCIL) && !hasStencil) FAIL(D3DERR_INVALIDCALL);
  // Checked even when the flags do not ask for a depth clear.
  if (z < 0.0f || z > 1.0f) FAIL(D3DERR_INVALIDCALL);
  HRESULT hr = BackendClear(flags, color, z, stencil);
  if (FAILED(hr)) FAIL(hr);
  return hr;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  JOURNAL("SetTransform(" + TransformName(type) + ", " + (matrix ? MatrixText(*matrix) : std::string("null")) +
          ")");
  // A null slot means a transform type the state does not keep.
  D3DMATRIX* slot = state_.Transform(type);
  if (!matrix || !slot) FAIL(D3DERR_INVALIDCALL);
  *slot = *matrix;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
  D3DMATRIX* slot = state_.Transform(type);
  if (!matrix || !slot) return D3DERR_INVALIDCALL;
  *matrix = *slot;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* v) {
  JOURNAL(v ? "SetViewport(" + Dec(v->X) + ", " + Dec(v->Y) + ", " + Dec(v->Width) + ", " + Dec(v->Height) + ", " +
                  Num(v->MinZ) + ", " + Num(v->MaxZ) + ")"
            : std::string("SetViewport(null)"));
  if (!v) FAIL(D3DERR_INVALIDCALL);
  // Position is compared before it is subtracted, so the unsigned difference cannot wrap, as X +
  // Width could. On an 800 wide buffer, X 700 allows a width of 100 and refuses 101.
  if (v->X > pp_.BackBufferWidth || v->Width > pp_.BackBufferWidth - v->X || v->Y > pp_.BackBufferHeight ||
      v->Height > pp_.BackBufferHeight - v->Y || v->MinZ < 0.0f || v->MaxZ > 1.0f || v->MinZ > v->MaxZ)
    FAIL(D3DERR_INVALIDCALL);
  state_.viewport = *v;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  JOURNAL(material ? "SetMaterial(" + MaterialText(*material) + ")" : std::string("SetMaterial(null)"));
  if (!material) FAIL(D3DERR_INVALIDCALL);
  state_.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

// Stores the light without switching it on or off: the enabled flag is kept apart, so replacing an
// enabled light leaves it enabled.
HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
  JOURNAL("SetLight(" + Dec(index) + ", " + (light ? LightText(*light) : std::string("null")) + ")");
  if (!light || index >= kMaxLightIndex || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
    FAIL(D3DERR_INVALIDCALL);
  state_.lights[index] = *light;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
  auto it = state_.lights.find(index);
  if (!light || it == state_.lights.end()) return D3DERR_INVALIDCALL;
  *light = it->second;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  JOURNAL("LightEnable(" + Dec(index) + ", " + Dec(enable ? 1 : 0) + ")");
  if (index >= kMaxLightIndex) FAIL(D3DERR_INVALIDCALL);
  // Enabling or disabling an index that was never set gives it the default light, after which
  // GetLight finds it.
  if (!state_.lights.count(index)) state_.lights[index] = DefaultLight();
  state_.lightEnabled[index] = enable != FALSE;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (!enable || !state_.lights.count(index)) return D3DERR_INVALIDCALL;
  // A light that was set but never enabled has no entry here and reads FALSE; an unknown light has
  // already failed.
  auto it = state_.lightEnabled.find(index);
  *enable = it != state_.lightEnabled.end() && it->second ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  JOURNAL("SetRenderState(" + RenderStateName(state) + ", " + RenderStateValue(state, value) + ")");
  // The range check protects the array write below; the value check covers the enumerated states.
  if (static_cast<DWORD>(state) >= kRenderStateCount || !RenderStateValueValid(state, value))
    FAIL(D3DERR_INVALIDCALL);
  state_.renderStates[state] = value;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || static_cast<DWORD>(state) >= kRenderStateCount) return D3DERR_INVALIDCALL;
  *value = state_.renderStates[state];
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  if (!texture || stage >= kStageCount) return D3DERR_INVALIDCALL;
  *texture = state_.textures[stage];
  // The caller receives a reference of its own and must release it. An empty stage succeeds with
  // null.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  // Only this library's own textures can be bound. A foreign object casts to null and is refused
  // below, while a null argument clears the stage.
  Texture* t = dynamic_cast<Texture*>(texture);
  JOURNAL("SetTexture(" + Dec(stage) + ", " + ResourceText(t) + ")");
  if (stage >= kStageCount || (texture && !t)) FAIL(D3DERR_INVALIDCALL);
  // The new texture is referenced before the old one is released. If both are the same object and
  // the stage holds its last reference, the other order would destroy it.
  if (t) t->AddRef();
  if (state_.textures[stage]) state_.textures[stage]->Release();
  state_.textures[stage] = t;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= kStageCount || static_cast<DWORD>(type) >= kStageStateCount) return D3DERR_INVALIDCALL;
  *value = state_.stageStates[stage][type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  JOURNAL("SetTextureStageState(" + Dec(stage) + ", " + StageStateName(type) + ", " + StageStateValue(type, value) +
          ")");
  // Both indices are checked before the two-dimensional array is written.
  if (stage >= kStageCount || static_cast<DWORD>(type) >= kStageStateCount || !StageStateValueValid(type, value))
    FAIL(D3DERR_INVALIDCALL);
  state_.stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  JOURNAL("DrawPrimitive(" + PrimitiveName(type) + ", " + Dec(startVertex) + ", " + Dec(primitiveCount) + ")");
  bool valid;
  // The count is used only if the type is valid; for an unknown type it is 0.
  UINT vertices = VerticesFor(type, primitiveCount, &valid);
  // A stride shorter than the format would read the last vertex past the buffer's end.
  if (!valid || state_.vertexShader == 0 || !state_.stream || state_.streamStride < FvfStride(state_.vertexShader) ||
      state_.streamStride == 0)
    FAIL(D3DERR_INVALIDCALL);
  // Only whole vertices count: 100 bytes at a stride of 24 hold 4. One triangle may then start at
  // vertex 1, but not at 2.
  UINT available = state_.stream->Length() / state_.streamStride;
  if (startVertex > available || vertices > available - startVertex) FAIL(D3DERR_INVALIDCALL);
  // An empty draw succeeds without reaching the backend, but only after its bindings and start
  // have passed the checks.
  if (primitiveCount == 0) return D3D_OK;
  DrawCall call = {type, startVertex, primitiveCount, vertices, false, 0, 0, 0};
  HRESULT hr = BackendDraw(call);
  if (FAILED(hr)) FAIL(hr);
  return hr;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                                     UINT primitiveCount) {
  JOURNAL("DrawIndexedPrimitive(" + PrimitiveName(type) + ", " + Dec(minIndex) + ", " + Dec(numVertices) + ", " +
          Dec(startIndex) + ", " + Dec(primitiveCount) + ")");
  bool valid;
  // Here the result counts indices, which is what the primitives consume in an indexed draw.
  UINT indices = VerticesFor(type, primitiveCount, &valid);
  if (!valid || state_.vertexShader == 0 || !state_.stream || state_.streamStride < FvfStride(state_.vertexShader) ||
      state_.streamStride == 0 || !state_.indices)
    FAIL(D3DERR_INVALIDCALL);
  const IndexBuffer* ib = state_.indices;
  // The subtraction form avoids an overflow in startIndex + indices; the first test keeps the
  // difference from wrapping.
  if (startIndex > ib->IndexCount() || indices > ib->IndexCount() - startIndex) FAIL(D3DERR_INVALIDCALL);
  // Every index must name a vertex of the stream: an index past its end would read outside it.
  UINT available = state_.stream->Length() / state_.streamStride;
  // Reads each index the draw uses, so the cost grows with the draw. With base 100, index 5 names
  // vertex 105 and needs a stream of at least 106 vertices.
  for (UINT i = 0; i < indices; ++i) {
    UINT v = ib->IndexAt(startIndex + i) + state_.baseVertexIndex;
    if (v >= available) FAIL(D3DERR_INVALIDCALL);
  }
  if (primitiveCount == 0) return D3D_OK;
  // minIndex and numVertices are passed on as given; the checks above rely on the real indices
  // instead.
  DrawCall call = {type, 0, primitiveCount, indices, true, minIndex, numVertices, startIndex};
  HRESULT hr = BackendDraw(call);
  if (FAILED(hr)) FAIL(hr);
  return hr;
}

HRESULT Device::SetVertexShader(DWORD handle) {
  JOURNAL("SetVertexShader(" + FvfFlags(handle) + ")");
  // Any handle is stored. The draws treat it as a vertex format, refuse 0 and compare its stride
  // with the stream's.
  state_.vertexShader = handle;
  return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = state_.vertexShader;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
  VertexBuffer* vb = dynamic_cast<VertexBuffer*>(streamData);
  JOURNAL("SetStreamSource(" + Dec(streamNumber) + ", " + ResourceText(vb) + ", " + Dec(stride) + ")");
  // There is a single stream, number 0. A null buffer unbinds it, and the draws then fail until
  // another is set.
  if (streamNumber != 0 || (streamData && !vb)) FAIL(D3DERR_INVALIDCALL);
  // Referenced before the old buffer is released, so that binding the same buffer again, perhaps
  // with a new stride, cannot destroy it.
  if (vb) vb->AddRef();
  if (state_.stream) state_.stream->Release();
  state_.stream = vb;
  state_.streamStride = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) {
  if (streamNumber != 0 || !streamData || !stride) return D3DERR_INVALIDCALL;
  *streamData = state_.stream;
  // The caller owns this extra reference; with no buffer bound, the call succeeds with null and
  // the stored stride.
  if (state_.stream) state_.stream->AddRef();
  *stride = state_.streamStride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) {
  IndexBuffer* ib = dynamic_cast<IndexBuffer*>(indexData);
  JOURNAL("SetIndices(" + ResourceText(ib) + ", " + Dec(baseVertexIndex) + ")");
  if (indexData && !ib) FAIL(D3DERR_INVALIDCALL);
  // The same order as for textures and streams keeps a rebound buffer alive.
  if (ib) ib->AddRef();
  if (state_.indices) state_.indices->Release();
  state_.indices = ib;
  // Added to each index at draw time, so it takes effect without touching the buffer's contents.
  state_.baseVertexIndex = baseVertexIndex;
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) {
  if (!indexData || !baseVertexIndex) return D3DERR_INVALIDCALL;
  *indexData = state_.indices;
  // As with the stream, the returned buffer carries a reference that the caller must release.
  if (state_.indices) state_.indices->AddRef();
  *baseVertexIndex = state_.baseVertexIndex;
  return D3D_OK;
}

}  // namespace d3d8
