// What every light on Direct3D 8 has: its device, the enabled flag and the colour.
#pragma once

#include <d3d8.h>

#include "Graphics/ILight.h"

class D3DLight : public virtual ILight {
 public:
  // Holds a reference to the device: a light destroyed after the renderer still switches off
  // its slot safely.
  explicit D3DLight(IDirect3DDevice8* device);
  ~D3DLight() override;
  D3DLight(const D3DLight&) = delete;
  D3DLight& operator=(const D3DLight&) = delete;

  bool SetEnabled(bool enabled) override;
  bool IsEnabled() override { return m_enabled; }
  bool SetColor(const Color& color) override;
  Color* GetColor(Color* out) override;
  bool Apply() override { return ApplyToDevice(); }

  // Sends the light to the device (the renderer's AddLight and display changes call it).
  virtual bool ApplyToDevice() = 0;

 protected:
  IDirect3DDevice8* m_device;
  bool m_enabled = false;
  Color m_color;
};
