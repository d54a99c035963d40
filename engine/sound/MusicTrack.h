// What both kinds of music track share: the manager, the file name, volume, play flags and user
// data, the holders' reference count, and the last holder's release, which stops the track and
// takes it from the manager.
#pragma once

#include <cstdint>
#include <string>

#include "sound/IMusic.h"
#include "sound/ManagedObject.h"

class DSSoundSystem;

class MusicTrack : public IMusic, public ManagedObject {
 public:
  explicit MusicTrack(DSSoundSystem* manager) : m_manager(manager) {}

  bool GetReleaseWhenDone() override { return m_releaseWhenDone != 0; }
  float GetVolume() override { return m_volume; }
  int32_t GetRefCount() override { return ManagedObject::GetRefCount(); }
  int32_t AddRef() override { return ManagedObject::AddRef(); }
  int32_t Release() override;

  uint32_t GetUserData() const { return m_userData; }
  bool SetUserData(uint32_t userData) {
    m_userData = userData;
    return true;
  }

 protected:
  // The last holder is letting go: stop the track before it leaves the manager.
  virtual void StopForRelease() = 0;
  // A load succeeded: keep the name and become the manager's current track, replacing another.
  void BecomeCurrent(const char* file);

  DSSoundSystem* m_manager;
  std::string m_fileName;
  float m_volume = 1.0f;
  uint8_t m_looping = 0;
  uint8_t m_releaseWhenDone = 0;
  uint32_t m_userData = (uint32_t)-1;
};
