// The device both backends share: reference counts, validation, the state block and the journal.
// A backend draws, clears, presents and rebuilds its back buffer through the hooks below.
#pragma once

#include <algorithm>
#include <vector>

#include "common/Resources.h"
#include "common/StateBlock.h"
#include "d3d8.h"
#include "d3d8_recording.h"

namespace d3d8 {

// Whether an adapter's format list (display, depth) holds f.
inline bool HasFormat(const std::vector<D3DFORMAT>& list, D3DFORMAT f) {
  return std::find(list.begin(), list.end(), f) != list.end();
}

struct DrawCall {
  D3DPRIMITIVETYPE type;
  UINT startVertex;     // non-indexed
  UINT primitiveCount;
  UINT vertexCount;     // vertices (non-indexed) or indices (indexed) the primitives use
  bool indexed;
  UINT minIndex, numVertices, startIndex;
};

class Device : public IDirect3DDevice8 {
 public:
  Device(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, const D3D8FakeAdapter& adapter,
         bool journaled);

  bool Journaled() const { return journaled_; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return pp_; }
  HWND Window() const { return window_; }
  const StateBlock& State() const { return state_; }

  // Resources keep the device object alive; its backend is shut down at the last Release.
  void ResourceCreated() { ++resourceCount_; }
  void ResourceDestroyed(ResourceCore* resource);
  // Makes a texture for the D3DX loader (one reference for the caller).
  HRESULT CreateTextureFromPixels(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, std::vector<uint32_t> pixels, IDirect3DTexture8** texture);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  BOOL ShowCursor(BOOL show) override;
  void SetCursorPosition(int x, int y, DWORD flags) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** vertexBuffer) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** indexBuffer) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                               UINT primitiveCount) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) override;
  HRESULT GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) override;

 protected:
  ~Device() override;

  // Backend hooks. Validation and the state block are done before they run.
  virtual HRESULT BackendClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
  virtual HRESULT BackendDraw(const DrawCall& call) = 0;
  virtual HRESULT BackendPresent() = 0;
  // Rebuilds the back buffer for pp; on failure the old one stays.
  virtual HRESULT BackendReset(const D3DPRESENT_PARAMETERS& pp) = 0;
  // The last outside reference is gone: free everything the backend holds.
  virtual void BackendShutdown() = 0;
  virtual void BackendResourceDestroyed(ResourceCore* resource) = 0;

  bool ShutDown() const { return shutDown_; }
  StateBlock state_;

 private:
  HRESULT Call(const std::string& line);  // journal + fault
  void Failed(HRESULT hr);
  void DeleteIfUnused();

  HWND window_;
  DWORD behavior_;
  D3DPRESENT_PARAMETERS pp_;
  D3D8FakeAdapter adapter_;
  bool journaled_;
  ULONG refs_ = 1;
  ULONG resourceCount_ = 0;
  bool shutDown_ = false;
  bool inScene_ = false;
  BOOL cursorShown_ = FALSE;
};

// Present parameters an adapter accepts, the same rules for creation and Reset. Fills in a zero
// windowed size from the window and an UNKNOWN windowed format from the desktop.
HRESULT ValidatePresentParameters(D3DPRESENT_PARAMETERS& pp, HWND window, const D3D8FakeAdapter& adapter);
D3DCAPS8 CapsOf(const D3D8FakeAdapter& adapter);
// The next result the test queued for CreateDevice or Reset (S_OK once none is left).
HRESULT NextCreateDeviceResult();
HRESULT NextResetResult();

}  // namespace d3d8
