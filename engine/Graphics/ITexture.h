// A texture loaded from an image file and shared through the texture cache.
#pragma once

#include <cstdint>

// Flags of a texture load (D3DTexture::Load, IGraphicsRenderer::CreateTexture).
typedef uint32_t TextureFlags;
enum : TextureFlags {
  TEXTURE_COLORKEY = 1,  // opaque black (0xFF000000) becomes fully transparent
  TEXTURE_MIPMAPS = 2,   // the full mip chain; otherwise a single level
};

class ITexture {
 public:
  // Size of level 0; false (outputs untouched) when nothing is loaded.
  virtual bool GetSize(uint32_t* width, uint32_t* height) = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~ITexture() = default;  // destroyed through its last Release
};
