/*
 * Loads a texture from a file and shares it by name through TextureCache. Load picks the file
 * name, tries the cache and has D3DX read the file only on a miss. The object holds a reference to
 * the device, one to the texture and its own copy of the name; Unload gives back the last two, and
 * the destructor runs it before releasing the device.
 */
#include "Graphics/D3DTexture.h"

#include <d3dx8.h>
#include <strings.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "Graphics/TextureCache.h"
#include "core/CError.h"

namespace {

// The location a load error has always named.
const char kErrorFile[] = "Graphics\\D3DTexture";
const int kLoadErrorLine = 188;

// The name to load: a ".BMP" file (only the first four characters of the extension count, so
// ".bmpx" does too) is replaced by its "DDS" twin when that file exists.
std::string ChooseFile(const char* file) {
  std::string name(file);
  size_t separator = name.find_last_of("\\/:");
  size_t dot = name.rfind('.');
  // A dot before the last separator belongs to a folder, so "art.v2/wall" has no extension and is
  // returned unchanged.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name;
  if (strncasecmp(name.c_str() + dot, ".BMP", 4) != 0) return name;
  std::string twin = name.substr(0, dot) + ".DDS";
  // Opened only to learn whether the twin exists: "wall.bmp" becomes "wall.DDS" if this succeeds
  // and stays as it is otherwise.
  FILE* probe = FileOpen(twin.c_str(), "r");
  if (!probe) return name;
  fclose(probe);
  return twin;
}

char* CopyName(const std::string& name) {
  char* copy = new char[name.size() + 1];
  std::memcpy(copy, name.c_str(), name.size() + 1);
  return copy;
}

}  // namespace

D3DTexture::D3DTexture(IDirect3DDevice8* device) : m_device(device) {
  if (m_device) m_device->AddRef();
}

D3DTexture::~D3DTexture() {
  Unload();
  if (m_device) m_device->Release();
}

bool D3DTexture::Load(const char* file, TextureFlags flags) {
  Unload();  // a second load must not leak the first texture
  std::string name = ChooseFile(file ? file : "");

  TextureCache& cache = TextureCache::Instance();
  if (IDirect3DTexture8* cached = cache.Find(name)) {
    // This reference balances the Release in Unload, so dropping one sharer leaves the texture
    // alive for the others.
    cached->AddRef();
    m_texture = cached;
    m_name = CopyName(name);
    return true;
  }

  IDirect3DTexture8* texture = nullptr;
  // A level count of 0 asks for a full mipmap chain, 1 for a single level. Direct3D restores
  // managed textures itself after a device reset. The key 0xFF000000 makes opaque black
  // transparent, and 0 turns keying off.
  HRESULT hr = D3DXCreateTextureFromFileExA(m_device, name.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                            (flags & TEXTURE_MIPMAPS) ? 0 : 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                            D3DX_FILTER_LINEAR, D3DX_DEFAULT,
                                            (flags & TEXTURE_COLORKEY) ? 0xFF000000u : 0u, nullptr, nullptr, &texture);
  if (FAILED(hr) || !texture) THROW_ERROR_AT(kErrorFile, kLoadErrorLine, "Texture Load Error: %s", name.c_str());

  m_texture = texture;
  m_name = CopyName(name);
  cache.Insert(name, texture);
  return true;
}

// The third argument is ignored; keying uses the black fixed in Load.
bool D3DTexture::LoadEx(const char* file, bool colourKey, uint32_t) {
  Load(file, colourKey ? TextureFlags(TEXTURE_COLORKEY) : TextureFlags(0));
  return true;
}

bool D3DTexture::Unload() {
  delete[] m_name;
  m_name = nullptr;
  if (m_texture) {
    m_texture->Release();
    m_texture = nullptr;
  }
  return true;
}

// Reports the top level of the created texture, which may differ from the image in the file. On
// false the outputs are untouched.
bool D3DTexture::GetSize(uint32_t* width, uint32_t* height) {
  if (!m_texture) return false;
  D3DSURFACE_DESC desc;
  if (FAILED(m_texture->GetLevelDesc(0, &desc))) return false;
  *width = desc.Width;
  *height = desc.Height;
  return true;
}
