/*
 * Answers capability queries from a stored adapter description and turns a creation request into a
 * backend device. Each public call except Release journals its arguments first, then refuses
 * adapter numbers other than 0, then compares the request with adapter_. CreateDevice runs its
 * checks on a private copy of the parameters and passes them to the backend's NewDevice only once
 * they hold. Apart from the reference count, no member changes after construction, so the queries
 * can come in any order.
 */
#include "common/Direct3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/Format.h"
#include "common/Journal.h"

namespace d3d8 {
namespace {

bool IsDepthFormat(D3DFORMAT f) {
  return f == D3DFMT_D16_LOCKABLE || f == D3DFMT_D32 || f == D3DFMT_D15S1 || f == D3DFMT_D24S8 ||
         f == D3DFMT_D24X8 || f == D3DFMT_D24X4S4 || f == D3DFMT_D16;
}

bool IsTextureFormat(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 ||
         f == D3DFMT_A1R5G5B5 || f == D3DFMT_A4R4G4B4 || f == D3DFMT_DXT1 || f == D3DFMT_DXT3 || f == D3DFMT_DXT5;
}

}  // namespace

// The adapter description is copied, so the answers stay fixed for the object's lifetime. The
// count raised here is lowered by the destructor.
Direct3D::Direct3D(const D3D8FakeAdapter& adapter, bool journaled) : adapter_(adapter), journaled_(journaled) {
  CountObjectCreated();
}

Direct3D::~Direct3D() { CountObjectDestroyed(); }

ULONG Direct3D::Release() {
  if (refs_ == 0) return 0;
  // The new count goes into a local because the members are gone once the object deletes itself.
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) {
  JOURNAL("GetAdapterIdentifier(" + Dec(adapter) + ", " + Dec(flags) + ")");
  if (adapter != 0 || !id) FAIL(D3DERR_INVALIDCALL);
  // Clearing first leaves zeros in the fields not filled below; snprintf then cuts long names to
  // fit and still terminates them.
  std::memset(id, 0, sizeof *id);
  std::snprintf(id->Driver, sizeof id->Driver, "%s", adapter_.driver.c_str());
  std::snprintf(id->Description, sizeof id->Description, "%s", adapter_.description.c_str());
  id->VendorId = adapter_.vendorId;
  id->DeviceId = adapter_.deviceId;
  return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  JOURNAL("GetAdapterDisplayMode(" + Dec(adapter) + ")");
  if (adapter != 0 || !mode) FAIL(D3DERR_INVALIDCALL);
  *mode = adapter_.desktopMode;
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                                  BOOL windowed) {
  JOURNAL("CheckDeviceType(" + Dec(adapter) + ", " + DevTypeName(type) + ", " + FormatName(displayFormat) + ", " +
          FormatName(backBufferFormat) + ", " + Dec(windowed ? 1 : 0) + ")");
  if (adapter != 0) FAIL(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL) FAIL(D3DERR_NOTAVAILABLE);
  // Windowed, the display format must be the desktop's, while the back buffer may differ if the
  // adapter lists it. Full screen, the two must be equal: an X8R8G8B8 display with an A8R8G8B8
  // back buffer fails even when both are listed.
  bool ok = windowed ? (displayFormat == adapter_.desktopMode.Format &&
                        (backBufferFormat == displayFormat || HasFormat(adapter_.displayFormats, backBufferFormat)))
                     : (displayFormat == backBufferFormat && HasFormat(adapter_.displayFormats, displayFormat));
  if (!ok) FAIL(D3DERR_NOTAVAILABLE);
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  JOURNAL("CheckDeviceFormat(" + Dec(adapter) + ", " + DevTypeName(type) + ", " + FormatName(adapterFormat) + ", " +
          UsageFlags(usage) + ", " + ResourceTypeName(resourceType) + ", " + FormatName(checkFormat) + ")");
  if (adapter != 0) FAIL(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL) FAIL(D3DERR_NOTAVAILABLE);
  bool ok;
  // Only depth formats are checked against the adapter's list. Other requests use the fixed
  // texture table, so D24S8 without the depth usage flag is refused.
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    ok = IsDepthFormat(checkFormat) && HasFormat(adapter_.depthFormats, checkFormat);
  else
    ok = IsTextureFormat(checkFormat);
  if (!ok) FAIL(D3DERR_NOTAVAILABLE);
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE samples) {
  JOURNAL("CheckDeviceMultiSampleType(" + Dec(adapter) + ", " + DevTypeName(type) + ", " + FormatName(surfaceFormat) +
          ", " + Dec(windowed ? 1 : 0) + ", " + MultiSampleName(samples) + ")");
  if (adapter != 0) FAIL(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL) FAIL(D3DERR_NOTAVAILABLE);
  // No multisampling is accepted before the search, so sampleTypes need not list it.
  if (samples == D3DMULTISAMPLE_NONE) return D3D_OK;
  if (std::find(adapter_.sampleTypes.begin(), adapter_.sampleTypes.end(), samples) == adapter_.sampleTypes.end())
    FAIL(D3DERR_NOTAVAILABLE);
  return D3D_OK;
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) {
  JOURNAL("CheckDepthStencilMatch(" + Dec(adapter) + ", " + DevTypeName(type) + ", " + FormatName(adapterFormat) +
          ", " + FormatName(renderTargetFormat) + ", " + FormatName(depthFormat) + ")");
  if (adapter != 0) FAIL(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL) FAIL(D3DERR_NOTAVAILABLE);
  if (!HasFormat(adapter_.depthFormats, depthFormat)) FAIL(D3DERR_NOTAVAILABLE);
  return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behavior,
                               D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** device) {
  JOURNAL("CreateDevice(" + Dec(adapter) + ", " + DevTypeName(type) + ", " + BehaviorFlags(behavior) + ", " +
          (pp ? PresentText(*pp) : std::string("null")) + ")");
  // This check comes before the pointer is cleared; from then on, a failing call leaves the caller
  // a null device.
  if (!device) FAIL(D3DERR_INVALIDCALL);
  *device = nullptr;
  if (adapter != 0 || !pp) FAIL(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL) FAIL(D3DERR_NOTAVAILABLE);
  DWORD processing = behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                 D3DCREATE_MIXED_VERTEXPROCESSING);
  // Exactly one processing flag must be set. Software plus hardware equals none of the three
  // values and fails, as does a word with none of them.
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_MIXED_VERTEXPROCESSING)
    FAIL(D3DERR_INVALIDCALL);
  // Working on a copy leaves the caller's parameters untouched on failure; the filled-in values
  // are written back only on success.
  D3DPRESENT_PARAMETERS wanted = *pp;
  // The fallback must precede validation, which may take a zero windowed size from this window.
  if (!wanted.hDeviceWindow) wanted.hDeviceWindow = window;
  HRESULT hr = ValidatePresentParameters(wanted, wanted.hDeviceWindow, adapter_);
  if (FAILED(hr)) FAIL(hr);
  // Queued results are taken only after validation passes, so an invalid request does not use one
  // up.
  if (journaled_) {
    hr = NextCreateDeviceResult();
    if (FAILED(hr)) FAIL(hr);
  }
  hr = D3D_OK;
  Device* created = NewDevice(wanted.hDeviceWindow, behavior, wanted, &hr);
  // A null device always becomes a failure, even if the backend left hr at success.
  if (!created) FAIL(FAILED(hr) ? hr : D3DERR_NOTAVAILABLE);
  *pp = wanted;
  *device = created;
  return D3D_OK;
}

}  // namespace d3d8
