// The Direct3D object of either backend: the adapter's description, the Check* calls and the
// validated device creation.
#pragma once

#include "common/Device.h"
#include "d3d8.h"
#include "d3d8_recording.h"

namespace d3d8 {

class Direct3D : public IDirect3D8 {
 public:
  Direct3D(const D3D8FakeAdapter& adapter, bool journaled);

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE multiSampleType) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** device) override;

 protected:
  ~Direct3D() override;
  // Builds the backend's device for validated parameters; null with *result set on failure.
  virtual Device* NewDevice(HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& pp, HRESULT* result) = 0;

  D3D8FakeAdapter adapter_;
  bool journaled_;

 private:
  ULONG refs_ = 1;
};

// The backends' Direct3D objects.
IDirect3D8* CreateRecordingDirect3D(const D3D8RecordingConfig& config);
IDirect3D8* CreateOpenGLDirect3D();

}  // namespace d3d8
