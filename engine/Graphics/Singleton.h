// A process-wide instance that registers itself on construction and clears itself on destruction.
#pragma once

template <typename T>
class Singleton {
 public:
  static T* GetInstance() { return s_instance; }

 protected:
  Singleton() { s_instance = static_cast<T*>(this); }
  ~Singleton() { s_instance = nullptr; }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline T* s_instance = nullptr;
};
