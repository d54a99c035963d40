/*
 * Implements the lifetime of textures and buffers and the locking of buffer bytes. Construction
 * and destruction report to both the device and the global object count, and the last Release
 * deletes the object. A lock hands out a pointer straight into the buffer's own memory and marks
 * it dirty unless it is read-only. When journaling is on, Lock and Unlock write their line first,
 * so an injected fault returns before any state changes.
 */
#include "common/Resources.h"

#include <cstring>

#include "common/Device.h"
#include "common/Format.h"
#include "common/Journal.h"

namespace d3d8 {
namespace {
const char* KindPrefix(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Texture:
      return "tex";
    case ResourceKind::VertexBuffer:
      return "vb";
    default:
      return "ib";
  }
}
}  // namespace

ResourceCore::ResourceCore(Device* device, ResourceKind kind) : device_(device), kind_(kind) {
  // Without journaling the name stays empty and no number is used up.
  if (device_->Journaled()) name_ = NextResourceName(KindPrefix(kind));
  device_->ResourceCreated();
  CountObjectCreated();
}

ResourceCore::~ResourceCore() {
  CountObjectDestroyed();
  // The derived part is already destroyed here, so the device can use the pointer only as a
  // ResourceCore.
  device_->ResourceDestroyed(this);
}

bool ResourceCore::Journaled() const { return device_->Journaled(); }

ULONG ResourceCore::ReleaseCore() {
  if (refs_ == 0) return 0;
  ULONG left = --refs_;
  // The count is returned from a local because refs_ is gone after the delete.
  if (left == 0) delete this;
  return left;
}

Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                 std::vector<uint32_t> pixels)
    : ResourceCore(device, ResourceKind::Texture),
      width_(width),
      height_(height),
      levels_(levels),
      usage_(usage),
      format_(format),
      pool_(pool),
      pixels_(std::move(pixels)) {}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= levels_) return D3DERR_INVALIDCALL;
  desc->Format = format_;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  // Each level halves the size but stops at 1: level 5 of a 64x16 texture is 2x1.
  desc->Width = width_ >> level ? width_ >> level : 1;
  desc->Height = height_ >> level ? height_ >> level : 1;
  desc->Size = desc->Width * desc->Height * 4;
  return D3D_OK;
}

HRESULT BufferData::LockBytes(UINT offset, UINT size, BYTE** data, DWORD flags) {
  if (Journaled()) {
    HRESULT fault = JournalCall(Name() + ".Lock(" + Dec(offset) + ", " + Dec(size) + ", " + Hex(flags) + ")");
    if (FAILED(fault)) return fault;
  }
  // Subtracting instead of adding offset and size avoids unsigned wraparound. In a 100-byte
  // buffer, offset 60 allows a size of up to 40.
  if (!data || offset > bytes_.size() || size > bytes_.size() - offset) {
    if (Journaled()) JournalFailed(D3DERR_INVALIDCALL);
    return D3DERR_INVALIDCALL;
  }
  *data = bytes_.data() + offset;
  ++locks_;
  if (!(flags & D3DLOCK_READONLY)) dirty = true;
  return D3D_OK;
}

HRESULT BufferData::UnlockBytes() {
  if (Journaled()) {
    HRESULT fault = JournalCall(Name() + ".Unlock()");
    if (FAILED(fault)) return fault;
  }
  // Locks are counted, so two Locks need two Unlocks before Locked() turns false.
  if (locks_ == 0) {
    if (Journaled()) JournalFailed(D3DERR_INVALIDCALL);
    return D3DERR_INVALIDCALL;
  }
  --locks_;
  return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Buffer(device, ResourceKind::VertexBuffer, length, usage, pool), fvf_(fvf) {}

IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Buffer(device, ResourceKind::IndexBuffer, length, usage, pool), format_(format) {}

// There is no range check: i must be below IndexCount(). The memcpy reads the index without
// aliasing the byte storage as another type.
UINT IndexBuffer::IndexAt(UINT i) const {
  if (format_ == D3DFMT_INDEX32) {
    uint32_t v;
    std::memcpy(&v, bytes_.data() + i * 4, 4);
    return v;
  }
  uint16_t v;
  std::memcpy(&v, bytes_.data() + i * 2, 2);
  return v;
}

UINT FvfStride(DWORD fvf) {
  UINT size = 0;
  // The position is a field, not a single flag, so it is compared whole under its mask; a plain
  // bit test would also accept the blended position formats that share these bits.
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ) size += 12;
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) size += 16;
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  // Each texture coordinate set adds two floats. XYZ with a normal and one set gives 12 + 12 + 8 =
  // 32 bytes.
  size += 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  return size;
}

}  // namespace d3d8
