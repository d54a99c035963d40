// A managed Direct3D buffer of 16-bit indices.
#pragma once

#include <d3d8.h>

#include "Graphics/IIndexBuffer.h"
#include "core/RefCounted.h"

class D3DIndexBuffer : public IIndexBuffer, public RefCounted {
 public:
  D3DIndexBuffer() = default;
  // Unlocks a buffer still locked, then releases it.
  ~D3DIndexBuffer() override;

  uint32_t GetCount() override { return m_count; }
  bool SetData(const uint16_t* indices) override;
  uint16_t* Lock() override;
  bool Unlock() override;
  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  // Once only; data may be null.
  bool Create(uint32_t count, const uint16_t* data, IDirect3DDevice8* device);
  // Makes the buffer the index source with base vertex 0 unless it already is.
  bool SetIndices(IDirect3DDevice8* device);
  IDirect3DIndexBuffer8* GetD3DBuffer() const { return m_buffer; }

 private:
  bool m_created = false;
  bool m_locked = false;
  uint32_t m_count = 0;
  IDirect3DIndexBuffer8* m_buffer = nullptr;
};
