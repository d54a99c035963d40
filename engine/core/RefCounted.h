// The intrusive reference count behind every shared engine object.
#pragma once

#include <cstdint>

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  virtual int32_t GetRefCount() { return m_count; }
  virtual int32_t AddRef() { return ++m_count; }
  // Deletes the object when the count falls to 0 or below. Debug builds trap a release
  // that has no reference to give back.
  virtual int32_t Release();

 private:
  int32_t m_count = 0;  // a new object is owned by nobody until its creator's AddRef
};
