/*
 * Ties a track's life to the manager's current-track slot: BecomeCurrent fills it, the last
 * holder's Release empties it.
 */
#include "sound/MusicTrack.h"

#include "sound/DSSoundSystem.h"

int32_t MusicTrack::Release() {
  if (GetRefCount() == 1) {
    StopForRelease();
    if (Held() && m_manager && m_manager->GetCurrentMusic() == this) {
      // Kept in a local, since m_manager is gone once the object is deleted.
      DSSoundSystem* manager = m_manager;
      int32_t count = ManagedObject::Release();
      manager->SetCurrentMusic(nullptr);  // deletes this
      return count;
    }
  }
  return ManagedObject::Release();
}

void MusicTrack::BecomeCurrent(const char* file) {
  m_fileName = file;
  if (m_manager->GetCurrentMusic() && m_manager->GetCurrentMusic() != this) m_manager->DeleteMusic();
  m_manager->SetCurrentMusic(this);
}
