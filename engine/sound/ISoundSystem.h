// The sound manager: the sound device, every loaded effect, the current music track, the
// volumes and switches, and the 3D listener that follows the camera.
#pragma once

#include <cstdint>

#include "sound/IMusic.h"
#include "sound/ISound.h"
#include "win32/types.h"

class ICamera;

// Ownership: CreateSound and CreateMusic hand the caller one reference, which stays the
// caller's to give back with Release. The manager keeps references of its own on the sounds in
// its list and on the current track, so its releases (finished sounds, a replaced track,
// Shutdown) never pull an object away from its creator.
class ISoundSystem {
 public:
  // Flags: 1 stereo, 2 3D sound (listener and 3D buffers).
  virtual bool Init(HWND window, uint32_t flags, uint32_t samplesPerSecond, uint32_t bits) = 0;
  virtual bool Shutdown() = 0;
  virtual bool StopAll(bool alsoMusic) = 0;
  virtual bool StopMusic() = 0;
  virtual bool SetSoundVolume(float volume) = 0;
  virtual bool SetMusicVolume(float volume) = 0;
  virtual bool IsSoundEnabled() = 0;
  virtual bool SetSoundEnabled(bool enabled) = 0;
  virtual bool IsMusicEnabled() = 0;
  virtual bool SetMusicEnabled(bool enabled) = 0;
  // Once per frame: the listener follows the camera (may be null), finished sounds played with
  // release-when-done leave the list, the music loops or streams.
  virtual bool Update(float dt, ICamera* listener) = 0;
  virtual float GetSoundVolume() = 0;
  virtual float GetMusicVolume() = 0;
  // Stops the sound, takes it from the list and gives back the caller's reference; *sound
  // becomes null.
  virtual bool DeleteSound(ISound** sound) = 0;
  virtual bool CreateSound(const char* file, ISound** out, bool is3D, uint32_t userData) = 0;
  // The live sound in the list with that id, or null; no reference is added.
  virtual ISound* FindSound(uint32_t id) = 0;
  // Names ending in g or G stream as Ogg Vorbis; every other name goes to the music graph.
  virtual bool CreateMusic(const char* file, IMusic** out) = 0;

 protected:
  virtual ~ISoundSystem() = default;  // destroyed only through DestroySoundSystem
};

// The manager, created on first use.
ISoundSystem* GetSoundSystem();
// False when GetSoundSystem never ran; otherwise deletes the manager. Call Shutdown first.
bool DestroySoundSystem();
