/*
 * Wraps one device index buffer that Create makes once and that the other methods then fill, lock
 * and bind. SetData goes through Lock and Unlock and copies m_count indices, so its source must
 * hold at least that many.
 */
#include "Graphics/D3DIndexBuffer.h"

#include <cstring>

D3DIndexBuffer::~D3DIndexBuffer() {
  if (m_created) {
    if (m_locked) m_buffer->Unlock();
    m_buffer->Release();
  }
}

bool D3DIndexBuffer::Create(uint32_t count, const uint16_t* data, IDirect3DDevice8* device) {
  if (m_created) return false;
  m_count = count;
  // Two bytes per index: 36 indices take 72 bytes.
  if (FAILED(device->CreateIndexBuffer(count * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &m_buffer))) {
    m_buffer = nullptr;
    return false;
  }
  m_created = true;
  if (data) SetData(data);
  return true;
}

bool D3DIndexBuffer::SetData(const uint16_t* indices) {
  uint16_t* target = Lock();
  if (!target) return false;
  std::memcpy(target, indices, size_t(m_count) * 2);
  return Unlock();
}

uint16_t* D3DIndexBuffer::Lock() {
  if (!m_buffer) return nullptr;  // never created
  BYTE* data = nullptr;
  if (FAILED(m_buffer->Lock(0, 0, &data, 0))) return nullptr;
  m_locked = true;
  return reinterpret_cast<uint16_t*>(data);
}

bool D3DIndexBuffer::Unlock() {
  if (!m_buffer) return false;
  HRESULT hr = m_buffer->Unlock();
  m_locked = false;
  return SUCCEEDED(hr);
}

bool D3DIndexBuffer::SetIndices(IDirect3DDevice8* device) {
  IDirect3DIndexBuffer8* bound = nullptr;
  UINT baseVertex = 0;
  device->GetIndices(&bound, &baseVertex);
  // GetIndices added a reference, which is given back at once; the pointer is only compared from
  // here on.
  if (bound) bound->Release();
  if (bound == m_buffer && baseVertex == 0) return true;
  return SUCCEEDED(device->SetIndices(m_buffer, 0));
}
