// A managed Direct3D vertex buffer.
#pragma once

#include <d3d8.h>

#include "Graphics/IVertexBuffer.h"
#include "core/RefCounted.h"

class D3DVertexBuffer : public IVertexBuffer, public RefCounted {
 public:
  D3DVertexBuffer() = default;
  // Unlocks a buffer still locked, then releases it.
  ~D3DVertexBuffer() override;

  bool SetData(const void* vertices) override;
  void* Lock() override;
  bool Unlock() override;
  VertexFormat GetFormat() override { return m_format; }
  uint32_t GetCount() override { return m_count; }
  uint32_t GetStride() override { return m_stride; }
  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  // Once only; data may be null.
  bool Create(VertexFormat format, uint32_t count, const void* data, IDirect3DDevice8* device);
  // Binds the buffer as stream 0 unless it already is.
  bool SetStreamSource(IDirect3DDevice8* device);
  // The flexible vertex format to give the device's SetVertexShader.
  DWORD GetDeviceFormat() const { return m_deviceFormat; }
  IDirect3DVertexBuffer8* GetD3DBuffer() const { return m_buffer; }

 private:
  bool m_created = false;
  bool m_locked = false;
  VertexFormat m_format = 0;
  DWORD m_deviceFormat = 0;
  uint32_t m_count = 0;
  uint32_t m_stride = 0;
  IDirect3DVertexBuffer8* m_buffer = nullptr;
};
