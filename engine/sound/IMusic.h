// A music track: one file from start to end, optionally looping.
#pragma once

#include <cstdint>

class IMusic {
 public:
  // Only a stopped track starts.
  virtual bool Play(bool loop, float fadeInSeconds, bool releaseWhenDone) = 0;
  virtual bool Stop() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool GetReleaseWhenDone() = 0;
  virtual bool Load(const char* file) = 0;
  // Once per frame, from the sound manager: loops at the end, refills a stream.
  virtual bool Update() = 0;
  // Hundredths of a decibel; a positive value is taken as its negative.
  virtual bool SetVolume(float volume) = 0;
  virtual float GetVolume() = 0;
  // The references of the track's holders; the sound manager's own is not counted here. The
  // last of them stops the track and takes it from the manager.
  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~IMusic() = default;  // destroyed through its last Release
};
