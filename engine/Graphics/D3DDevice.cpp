/*
 * Picks back-buffer, depth and multisample formats that the default adapter accepts, and creates
 * or resets the Direct3D 8 device with them. Create reads the desktop mode, has
 * BuildPresentParameters turn the settings into present parameters, then retries with fewer
 * demands until an attempt succeeds or all have failed. Reset uses the same builder and the
 * desktop mode read by Create, so it does nothing without a device. The back-buffer format lives
 * in a file-wide variable that outlasts a single D3DDevice, while new settings are stored only
 * once the device has accepted them.
 */
#include "Graphics/D3DDevice.h"

#include <cstdarg>

#include "Graphics/D3DRenderer.h"
#include "win32/debug.h"
#include "win32/paths.h"

namespace {

const char kLogName[] = "D3DDevice.LOG";
const char kBanner[] = "Adapter Info ***************************************\n";
const char kCaption[] = "Graphics Error!";

// Shared by every build: a full-screen request whose formats are all refused reuses it, and it
// is the adapter format of the depth checks.
D3DFORMAT g_backBufferFormat = D3DFMT_UNKNOWN;

// Adapters whose texture alpha must not be modulated with the texture factor.
bool HasTextureAlphaQuirk(DWORD vendor, DWORD device) {
  static const DWORD kDevices[] = {0x5157, 0x4C57, 0x5159, 0x515A, 0x5144,
                                   0x5145, 0x5146, 0x5147, 0x4C59, 0x4C5A};
  // Device ids are assigned per vendor, so the same number from another vendor must not match.
  if (vendor != 0x1002) return false;
  for (DWORD id : kDevices)
    if (id == device) return true;
  return false;
}

// Of the depth formats tried below, these three carry stencil bits; D16, D16_LOCKABLE, D32 and
// D24X8 hold depth alone.
bool IsStencilFormat(D3DFORMAT format) {
  return format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4 || format == D3DFMT_D15S1;
}

// Uses fputs, so a percent sign in a driver's description is printed as it is instead of being
// read as a format. A log that could not be opened is null and is skipped.
void WriteRaw(FILE* log, const char* text) {
  if (!log) return;
  std::fputs(text, log);
  std::fflush(log);
}

}  // namespace

D3DDevice::D3DDevice(IDirect3D8* direct3d) : m_direct3d(direct3d) {}

D3DDevice::~D3DDevice() { Release(); }

void D3DDevice::ForgetBackBufferFormat() { g_backBufferFormat = D3DFMT_UNKNOWN; }

void D3DDevice::Log(FILE* log, const char* format, ...) {
  if (!log) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(log, format, args);
  va_end(args);
  std::fflush(log);
}

// False comes only in full screen: for a colourDepth other than 1 or 2, or when both candidates
// are refused and no earlier build left a format. *stencil is written only when a depth format is
// found, so callers must give it a value first.
bool D3DDevice::BuildPresentParameters(const DisplaySettings& settings, D3DPRESENT_PARAMETERS* params,
                                       bool* stencil) {
  *params = D3DPRESENT_PARAMETERS{};
  params->BackBufferWidth = settings.width;
  params->BackBufferHeight = settings.height;
  params->BackBufferCount = 2;
  // Direct3D 8 allows multisampling only with the discard swap effect, and Create may add
  // multisampling to these parameters.
  params->SwapEffect = D3DSWAPEFFECT_DISCARD;
  params->EnableAutoDepthStencil = TRUE;
  params->Windowed = settings.windowed ? TRUE : FALSE;

  if (settings.windowed) {
    params->BackBufferFormat = m_desktopMode.Format;
  } else {
    D3DFORMAT candidates[2];
    if (settings.colourDepth == 1) {
      candidates[0] = D3DFMT_R5G6B5;
      candidates[1] = D3DFMT_X1R5G5B5;
    } else if (settings.colourDepth == 2) {
      candidates[0] = D3DFMT_A8R8G8B8;
      candidates[1] = D3DFMT_X8R8G8B8;
    } else {
      return false;
    }
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    // Each candidate is tested as display and back-buffer format alike, and the first accepted
    // wins: with colourDepth 2, if A8R8G8B8 is refused and X8R8G8B8 accepted, the result is
    // X8R8G8B8.
    for (D3DFORMAT format : candidates) {
      if (SUCCEEDED(m_direct3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format, format, FALSE))) {
        chosen = format;
        break;
      }
    }
    if (chosen == D3DFMT_UNKNOWN) chosen = g_backBufferFormat;
    if (chosen == D3DFMT_UNKNOWN) return false;
    params->BackBufferFormat = chosen;
    params->FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
    // Direct3D 8 takes an explicit interval only in full screen; in a window the field keeps its
    // zero.
    params->FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  }
  g_backBufferFormat = params->BackBufferFormat;

  static const D3DFORMAT kDepth16[] = {D3DFMT_D15S1, D3DFMT_D16, D3DFMT_D16_LOCKABLE};
  static const D3DFORMAT kDepth32[] = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32, D3DFMT_D24X8};
  const D3DFORMAT* depths = nullptr;
  size_t depthCount = 0;
  if (settings.colourDepth == 1) {
    depths = kDepth16;
    depthCount = sizeof kDepth16 / sizeof kDepth16[0];
  } else if (settings.colourDepth == 2) {
    depths = kDepth32;
    depthCount = sizeof kDepth32 / sizeof kDepth32[0];
  }
  // A format must exist as a depth surface and also work with the back buffer. Stencil formats
  // come first in both tables: with colourDepth 2, if D24S8 and D24X4S4 are refused and D32
  // passes, the third round picks D32 and *stencil becomes false.
  for (size_t i = 0; i < depthCount; ++i) {
    const D3DFORMAT depth = depths[i];
    if (SUCCEEDED(m_direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_backBufferFormat,
                                                D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth)) &&
        SUCCEEDED(m_direct3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_backBufferFormat,
                                                     g_backBufferFormat, depth))) {
      params->AutoDepthStencilFormat = depth;
      *stencil = IsStencilFormat(depth);
      return true;
    }
  }
  // No depth format: the device creation that follows is refused.
  return true;
}

bool D3DDevice::Create(HWND window, const DisplaySettings& settings, bool failureBox) {
  D3DADAPTER_IDENTIFIER8 identifier = {};
  m_direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
  identifier.Driver[sizeof identifier.Driver - 1] = '\0';
  identifier.Description[sizeof identifier.Description - 1] = '\0';
  // The labels take 38 characters and the two ids at most 16 hex digits, 54 together, so the extra
  // 64 also hold the terminator.
  char adapterText[2 * MAX_DEVICE_IDENTIFIER_STRING + 64];
  std::snprintf(adapterText, sizeof adapterText, "Driver:%s\nDesc:%s\nVendorID:0x%x\nDeviceID:0x%x\n",
                identifier.Driver, identifier.Description, unsigned(identifier.VendorId),
                unsigned(identifier.DeviceId));

  FILE* log = FileOpen(kLogName, "w");
  WriteRaw(log, kBanner);
  WriteRaw(log, adapterText);
  WriteRaw(log, kBanner);

  if (HasTextureAlphaQuirk(identifier.VendorId, identifier.DeviceId)) {
    if (D3DRenderer* renderer = static_cast<D3DRenderer*>(GetRenderer())) renderer->SetTextureAlphaQuirk(true);
  }

  // Must precede the build, which takes a window's back-buffer format from m_desktopMode.
  m_direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_desktopMode);

  D3DPRESENT_PARAMETERS params;
  bool stencil = false;
  BuildPresentParameters(settings, &params, &stencil);  // a failed build makes the creation fail

  m_multisampled = false;
  const BOOL windowed = settings.windowed ? TRUE : FALSE;
  if (SUCCEEDED(m_direct3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.BackBufferFormat,
                                                       windowed, D3DMULTISAMPLE_4_SAMPLES))) {
    params.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
    m_multisampled = true;
    Log(log, "Attempting create with Antialiasing (4 samples)\n");
  } else if (SUCCEEDED(m_direct3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                              params.BackBufferFormat, windowed,
                                                              D3DMULTISAMPLE_2_SAMPLES))) {
    params.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
    m_multisampled = true;
    Log(log, "Attempting create with Antialiasing (2 samples)\n");
  } else {
    Log(log, "Antialiasing unsupported\n");
  }

  HRESULT result = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &m_device);
  // Antialiasing is given up before hardware vertex processing. If 4 samples are supported but
  // creation fails, the next try is hardware without samples, then software, also without samples;
  // 2 samples are not tried on that path.
  if (FAILED(result) && params.MultiSampleType != D3DMULTISAMPLE_NONE) {
    Log(log, "Failed(0x%x), removing Antialiasing\n", unsigned(result));
    params.MultiSampleType = D3DMULTISAMPLE_NONE;
    m_multisampled = false;
    result = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &m_device);
  }
  if (FAILED(result)) {
    Log(log, "Failed(0x%x) Trying Software\n", unsigned(result));
    result = m_direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &m_device);
  }
  if (FAILED(result)) {
    Log(log, "Failed(0x%x) Giving up!\n", unsigned(result));
    m_device = nullptr;
    if (failureBox) MessageBoxA(window, "Could not initialize Graphics system", kCaption, MB_OK);
    if (log) std::fclose(log);
    return false;
  }

  m_settings = settings;
  m_settings.stencil = stencil;
  // Needs m_device and m_multisampled in their final state; without multisampling it changes
  // nothing.
  SetAntialias(true);
  Log(log, "Created %s stencil.\n", stencil ? "with" : "without");
  Log(log, "Success!\n");
  if (log) std::fclose(log);
  return true;
}

bool D3DDevice::Reset(const DisplaySettings& settings) {
  if (!m_device) return false;
  D3DPRESENT_PARAMETERS params;
  bool stencil = false;
  BuildPresentParameters(settings, &params, &stencil);
  if (SUCCEEDED(m_device->Reset(&params))) {
    m_device->ShowCursor(settings.showCursor ? TRUE : FALSE);
    m_settings = settings;
    m_settings.stencil = stencil;
    return true;
  }
  // Back to the mode in force.
  bool previousStencil = m_settings.stencil;
  // Starts from the stencil flag in force, so the flag survives if this build finds no depth
  // format. The device is reset a second time here, which also returns its states to their
  // defaults.
  BuildPresentParameters(m_settings, &params, &previousStencil);
  m_device->Reset(&params);
  m_settings.stencil = previousStencil;
  OutputDebugStringA("Renderer: Could not change display settings.\n");
  return false;
}

bool D3DDevice::Release() {
  if (m_device) {
    m_device->Release();
    m_device = nullptr;
  }
  return true;
}

bool D3DDevice::SetAntialias(bool enable) {
  if (!m_multisampled || !m_device) return true;
  m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, enable ? TRUE : FALSE);
  m_antialiasOn = enable;
  return true;
}
