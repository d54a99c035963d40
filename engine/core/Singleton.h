// One process-wide instance of a service. The constructor registers the object; the destructor
// clears the registration while it is still this object's. A service derives from Singleton<T> and
// is reached through one accessor: GetInstance itself, or a function of the service's that also
// creates it on first use (GetRenderer, GetSoundSystem, CMeshManager::GetInstance).
#pragma once

template <typename T>
class Singleton {
 public:
  // The registered instance, or null; never creates one.
  static T* GetInstance() { return s_instance; }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  // The derived constructor passes itself: a cast of this here would name a T not yet built.
  explicit Singleton(T* self) {
    s_instance = self;
    s_registered = this;
  }
  ~Singleton() {
    if (s_registered == this) ClearInstance();
  }
  // Forgets the instance without deleting it.
  static void ClearInstance() {
    s_instance = nullptr;
    s_registered = nullptr;
  }

 private:
  static inline T* s_instance = nullptr;
  static inline Singleton* s_registered = nullptr;  // the registered object, as its base
};
