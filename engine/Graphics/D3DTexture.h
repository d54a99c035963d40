// A texture file loaded through D3DX into a managed texture, shared through TextureCache.
#pragma once

#include <d3d8.h>

#include "Graphics/ITexture.h"
#include "core/RefCounted.h"

class D3DTexture : public ITexture, public RefCounted {
 public:
  // Holds a reference to the device, so the texture outlives the renderer safely.
  explicit D3DTexture(IDirect3DDevice8* device);
  ~D3DTexture() override;

  bool GetSize(uint32_t* width, uint32_t* height) override;
  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  // Loads the file or shares the cached texture of the same name; a name ending in ".BMP" loads
  // its "DDS" twin when that exists. Throws CError* when the file cannot be loaded.
  bool Load(const char* file, TextureFlags flags);
  // The extra word is not read.
  bool LoadEx(const char* file, bool colourKey, uint32_t unused);
  bool Unload();

  IDirect3DTexture8* GetD3DTexture() const { return m_texture; }
  // The name actually loaded, or null.
  const char* GetName() const { return m_name; }

 private:
  char* m_name = nullptr;
  IDirect3DDevice8* m_device;
  IDirect3DTexture8* m_texture = nullptr;
};
