// Vertices in a managed device buffer, laid out by a VertexFormat.
#pragma once

#include <cstdint>

#include "Graphics/VertexFormat.h"

class IVertexBuffer {
 public:
  // Copies count x stride bytes; false when the buffer cannot be locked.
  virtual bool SetData(const void* vertices) = 0;
  // The whole buffer, or null when the device refuses.
  virtual void* Lock() = 0;
  virtual bool Unlock() = 0;
  virtual VertexFormat GetFormat() = 0;
  virtual uint32_t GetCount() = 0;
  virtual uint32_t GetStride() = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~IVertexBuffer() = default;  // destroyed through its last Release
};
