// The reference count of sounds and tracks, with the sound manager's own reference kept apart
// from the count their holders see.
#pragma once

#include "core/RefCounted.h"

class ManagedObject : public RefCounted {
 public:
  int32_t GetRefCount() override { return RefCounted::GetRefCount() - (m_held ? 1 : 0); }
  int32_t AddRef() override { return RefCounted::AddRef() - (m_held ? 1 : 0); }
  int32_t Release() override {
    // A holder's release with none left to give would take the manager's.
    if (m_held && GetRefCount() <= 0) return 0;
    int32_t visible = GetRefCount() - 1;
    RefCounted::Release();  // may delete this
    return visible;
  }

  // The manager takes its reference, and gives it back (which may delete the object).
  void Hold() {
    if (m_held) return;
    m_held = true;
    RefCounted::AddRef();
  }
  void Drop() {
    if (!m_held) return;
    m_held = false;
    RefCounted::Release();
  }
  bool Held() const { return m_held; }

 private:
  bool m_held = false;
};
