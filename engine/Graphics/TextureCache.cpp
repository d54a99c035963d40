#include "Graphics/TextureCache.h"

TextureCache& TextureCache::Instance() {
  static TextureCache cache;
  return cache;
}

TextureCache::~TextureCache() {
  // Program end: textures never handed back would otherwise be lost with the map. Each holds its
  // own device reference, so this is safe after the renderer is gone.
  ReleaseAll();
}

IDirect3DTexture8* TextureCache::Find(const std::string& name) const {
  auto it = m_entries.find(name);
  return it == m_entries.end() ? nullptr : it->second;
}

void TextureCache::Insert(const std::string& name, IDirect3DTexture8* texture) {
  auto result = m_entries.emplace(name, texture);
  if (result.second) texture->AddRef();
}

void TextureCache::ReleaseAll() {
  for (auto& entry : m_entries) entry.second->Release();
  m_entries.clear();
}

void ReleaseAllTextures() { TextureCache::Instance().ReleaseAll(); }
