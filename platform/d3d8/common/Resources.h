// Textures and buffers: their bytes live in memory; a backend keeps its own copy in step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d8.h"

namespace d3d8 {

class Device;

enum class ResourceKind { Texture, VertexBuffer, IndexBuffer };

// What every resource shares: the reference count, its device (which it keeps alive, so a late
// release is safe), its journal name and the backend's handle.
class ResourceCore {
 public:
  ResourceCore(Device* device, ResourceKind kind);
  virtual ~ResourceCore();
  ResourceCore(const ResourceCore&) = delete;
  ResourceCore& operator=(const ResourceCore&) = delete;

  Device* OwnerDevice() const { return device_; }
  ResourceKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  bool Journaled() const;

  // Backend handle (an OpenGL object name) and whether the bytes changed since it was filled.
  unsigned backendName = 0;
  bool dirty = true;

 protected:
  ULONG AddRefCore() { return ++refs_; }
  ULONG ReleaseCore();  // deletes at 0

 private:
  Device* device_;
  ResourceKind kind_;
  std::string name_;
  ULONG refs_ = 1;
};

class Texture final : public IDirect3DTexture8, public ResourceCore {
 public:
  // pixels: width x height words of A8R8G8B8 (bytes B, G, R, A in memory), level 0.
  Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
          std::vector<uint32_t> pixels);

  ULONG AddRef() override { return AddRefCore(); }
  ULONG Release() override { return ReleaseCore(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;

  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  UINT Levels() const { return levels_; }
  D3DFORMAT Format() const { return format_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  UINT width_, height_, levels_;
  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::vector<uint32_t> pixels_;
};

// The shared part of vertex and index buffers: the bytes and the journaled Lock and Unlock.
class BufferData : public ResourceCore {
 public:
  BufferData(Device* device, ResourceKind kind, UINT length, DWORD usage, D3DPOOL pool)
      : ResourceCore(device, kind), bytes_(length), usage_(usage), pool_(pool) {}
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  const BYTE* Bytes() const { return bytes_.data(); }
  DWORD Usage() const { return usage_; }
  bool Locked() const { return locks_ > 0; }

 protected:
  HRESULT LockBytes(UINT offset, UINT size, BYTE** data, DWORD flags);
  HRESULT UnlockBytes();

  std::vector<BYTE> bytes_;
  DWORD usage_;
  D3DPOOL pool_;
  int locks_ = 0;
};

// A vertex or index buffer interface answered by BufferData.
template <class Interface>
class Buffer : public Interface, public BufferData {
 public:
  using BufferData::BufferData;

  ULONG AddRef() override { return AddRefCore(); }
  ULONG Release() override { return ReleaseCore(); }
  HRESULT Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) override {
    return LockBytes(offsetToLock, sizeToLock, data, flags);
  }
  HRESULT Unlock() override { return UnlockBytes(); }
};

class VertexBuffer final : public Buffer<IDirect3DVertexBuffer8> {
 public:
  VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

  DWORD Fvf() const { return fvf_; }

 private:
  DWORD fvf_;
};

class IndexBuffer final : public Buffer<IDirect3DIndexBuffer8> {
 public:
  IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

  D3DFORMAT Format() const { return format_; }
  UINT IndexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }
  UINT IndexCount() const { return Length() / IndexSize(); }
  UINT IndexAt(UINT i) const;

 private:
  D3DFORMAT format_;
};

// Bytes per vertex of a flexible vertex format (2D texture coordinates).
UINT FvfStride(DWORD fvf);

}  // namespace d3d8
