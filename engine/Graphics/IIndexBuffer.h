// 16-bit indices in a managed device buffer.
#pragma once

#include <cstdint>

class IIndexBuffer {
 public:
  virtual uint32_t GetCount() = 0;
  // Copies count x 2 bytes; false when the lock or the unlock fails.
  virtual bool SetData(const uint16_t* indices) = 0;
  // The whole buffer, or null when the device refuses.
  virtual uint16_t* Lock() = 0;
  virtual bool Unlock() = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~IIndexBuffer() = default;  // destroyed through its last Release
};
