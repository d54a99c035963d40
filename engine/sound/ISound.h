// A sound effect: one WAV file in one buffer, optionally placed in 3D.
#pragma once

#include <cstdint>

#include "core/Vector3.h"

class ISound {
 public:
  virtual bool Play(bool loop, bool releaseWhenDone) = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool GetReleaseWhenDone() = 0;
  virtual void SetReleaseWhenDone(bool releaseWhenDone) = 0;
  virtual bool Load(const char* file) = 0;
  virtual bool SetPosition(Vector3 position) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  // Called before Load.
  virtual bool Set3D(bool is3D) = 0;
  virtual bool Is3D() = 0;
  // When played with release-when-done and finished: leaves the manager's list and gives back
  // the caller's reference.
  virtual bool ReleaseIfDone() = 0;
  // Unique for the manager's lifetime: a handle that outlives the sound names nothing.
  virtual uint32_t GetId() = 0;
  // Hundredths of a decibel: 0 full, -10000 silent.
  virtual bool SetVolume(float volume) = 0;
  virtual float GetVolume() = 0;
  // The references of the sound's holders; the sound manager's own is not counted here.
  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~ISound() = default;  // destroyed through its last Release
};
