// The device context: owns the Direct3D 8 device, creates it with antialiasing and
// vertex-processing fallbacks (writing "D3DDevice.LOG"), and changes the display mode.
#pragma once

#include <d3d8.h>

#include <cstdio>

#include "Graphics/DisplaySettings.h"

class D3DDevice {
 public:
  // The Direct3D object is not owned.
  explicit D3DDevice(IDirect3D8* direct3d);
  ~D3DDevice();
  D3DDevice(const D3DDevice&) = delete;
  D3DDevice& operator=(const D3DDevice&) = delete;

  // Without failureBox a device that cannot be made is only logged.
  bool Create(HWND window, const DisplaySettings& settings, bool failureBox);
  // A new display mode without multisampling; on refusal the mode in force is restored.
  bool Reset(const DisplaySettings& settings);
  bool Release();

  // Has effect only on a multisampled device.
  bool SetAntialias(bool enable);
  bool GetAntialias() const { return m_antialiasOn; }
  bool IsMultisampled() const { return m_multisampled; }

  IDirect3DDevice8* GetDevice() const { return m_device; }
  const DisplaySettings& GetSettings() const { return m_settings; }
  // The chosen depth buffer has stencil bits.
  bool HasStencil() const { return m_settings.stencil; }
  const D3DDISPLAYMODE& GetDesktopMode() const { return m_desktopMode; }

  bool GetColourWrites() const { return m_colourWrites; }
  bool GetDepthWrites() const { return m_depthWrites; }
  bool GetStencilWrites() const { return m_stencilWrites; }
  void SetColourWrites(bool on) { m_colourWrites = on; }
  void SetDepthWrites(bool on) { m_depthWrites = on; }
  void SetStencilWrites(bool on) { m_stencilWrites = on; }

  // The back-buffer format remembered between builds; a test starts from none.
  static void ForgetBackBufferFormat();

 private:
  // Fills the present parameters for the settings; false leaves parameters the device refuses.
  bool BuildPresentParameters(const DisplaySettings& settings, D3DPRESENT_PARAMETERS* params, bool* stencil);
  void Log(FILE* log, const char* format, ...) __attribute__((format(printf, 3, 4)));

  DisplaySettings m_settings;
  IDirect3D8* m_direct3d;
  IDirect3DDevice8* m_device = nullptr;
  D3DDISPLAYMODE m_desktopMode = {};
  bool m_colourWrites = true;
  bool m_depthWrites = true;
  bool m_stencilWrites = false;
  bool m_multisampled = false;
  bool m_antialiasOn = false;
};
