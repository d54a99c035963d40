/*
 * Wraps one managed vertex buffer: Create derives the device format and stride from the vertex
 * format, allocates count times stride bytes and fills them through SetData, which goes through
 * Lock and Unlock. The m_created and m_locked flags tell the destructor what to undo.
 */
#include "Graphics/D3DVertexBuffer.h"

#include <cstring>

D3DVertexBuffer::~D3DVertexBuffer() {
  if (m_created) {
    if (m_locked) m_buffer->Unlock();
    m_buffer->Release();
  }
}

bool D3DVertexBuffer::Create(VertexFormat format, uint32_t count, const void* data, IDirect3DDevice8* device) {
  if (m_created) return false;
  m_format = format;
  m_deviceFormat = VertexFormatToFVF(format);
  m_stride = VertexFormatStride(format);
  m_count = count;

  DWORD usage = D3DUSAGE_WRITEONLY;
  // Point sprites win when both bits are set; their branch already includes software processing.
  if (format & VERTEX_POINTSPRITES) {
    usage |= D3DUSAGE_SOFTWAREPROCESSING | D3DUSAGE_POINTS;
  } else if (format & VERTEX_SOFTWAREPROCESSING) {
    usage |= D3DUSAGE_SOFTWAREPROCESSING;
  }
  if (FAILED(device->CreateVertexBuffer(m_stride * count, usage, m_deviceFormat, D3DPOOL_MANAGED, &m_buffer))) {
    m_buffer = nullptr;
    return false;
  }
  // Set only after the device succeeds, so a failed Create may be tried again.
  m_created = true;
  if (data) SetData(data);
  return true;
}

bool D3DVertexBuffer::SetData(const void* vertices) {
  void* target = Lock();
  if (!target) return false;
  std::memcpy(target, vertices, size_t(m_count) * m_stride);
  Unlock();
  return true;
}

void* D3DVertexBuffer::Lock() {
  if (!m_buffer) return nullptr;  // never created
  BYTE* data = nullptr;
  if (FAILED(m_buffer->Lock(0, 0, &data, 0))) return nullptr;
  m_locked = true;
  return data;
}

bool D3DVertexBuffer::Unlock() {
  if (!m_buffer) return false;
  HRESULT hr = m_buffer->Unlock();
  m_locked = false;
  return SUCCEEDED(hr);
}

bool D3DVertexBuffer::SetStreamSource(IDirect3DDevice8* device) {
  IDirect3DVertexBuffer8* bound = nullptr;
  UINT stride = 0;
  device->GetStreamSource(0, &bound, &stride);
  // GetStreamSource added a reference; dropping it here leaves the pointer good for comparison
  // only.
  if (bound) bound->Release();
  if (bound == m_buffer && stride == m_stride) return true;
  return SUCCEEDED(device->SetStreamSource(0, m_buffer, m_stride));
}
