// A process-wide instance that registers itself on construction and clears itself on destruction.
#pragma once

template <typename T>
class Singleton {
 public:
  static T* GetInstance() { return s_instance; }

 protected:
  // The derived constructor passes itself: a cast of this here would name a T not yet built.
  explicit Singleton(T* self) { s_instance = self; }
  ~Singleton() { s_instance = nullptr; }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline T* s_instance = nullptr;
};
