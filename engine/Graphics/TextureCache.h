// The process-wide map from loaded file name (exact, case-sensitive) to its Direct3D texture.
// The cache holds one reference of its own to every texture in it.
#pragma once

#include <d3d8.h>

#include <map>
#include <string>

class TextureCache {
 public:
  static TextureCache& Instance();

  // The cached texture or null; no reference is added.
  IDirect3DTexture8* Find(const std::string& name) const;
  // Adds the cache's own reference.
  void Insert(const std::string& name, IDirect3DTexture8* texture);
  // Gives back every reference in key order and empties the map.
  void ReleaseAll();
  size_t GetCount() const { return m_entries.size(); }

 private:
  TextureCache() = default;
  ~TextureCache();

  std::map<std::string, IDirect3DTexture8*> m_entries;
};

// Behind IGraphicsRenderer::ReleaseAllTextures: texture objects that still exist keep working.
void ReleaseAllTextures();
