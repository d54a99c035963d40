// The sound manager on DirectSound.
#pragma once

#include <dsound.h>

#include <list>

#include "core/Singleton.h"
#include "core/Vector3.h"
#include "sound/ISoundSystem.h"

class DSSound;

class DSSoundSystem final : public ISoundSystem, public Singleton<DSSoundSystem> {
 public:
  DSSoundSystem();
  ~DSSoundSystem();

  bool Init(HWND window, uint32_t flags, uint32_t samplesPerSecond, uint32_t bits) override;
  bool Shutdown() override;
  bool StopAll(bool alsoMusic) override;
  bool StopMusic() override;
  bool SetSoundVolume(float volume) override;
  bool SetMusicVolume(float volume) override;
  bool IsSoundEnabled() override { return m_soundEnabled != 0; }
  bool SetSoundEnabled(bool enabled) override;
  bool IsMusicEnabled() override { return m_musicEnabled != 0; }
  bool SetMusicEnabled(bool enabled) override;
  bool Update(float dt, ICamera* listener) override;
  float GetSoundVolume() override { return m_soundVolume; }
  float GetMusicVolume() override { return m_musicVolume; }
  bool DeleteSound(ISound** sound) override;
  bool CreateSound(const char* file, ISound** out, bool is3D, uint32_t userData) override;
  bool CreateMusic(const char* file, IMusic** out) override;
  ISound* FindSound(uint32_t id) override;

  // The manager's references go; the holders keep theirs.
  bool DeleteAllSounds();
  // Stops the current track and lets it go.
  bool DeleteMusic();
  bool IsReady() const { return m_device && m_primary && m_initialized; }
  uint32_t GetFlags() const { return m_flags; }
  // Lists a DSSound (others are refused) under a reference of the manager's.
  bool AddSound(ISound* sound);
  bool RemoveSoundsById(uint32_t id);
  // Ids only grow, so an id never names two sounds.
  uint32_t NextSoundId() { return m_nextId++; }
  // The manager holds its own reference on the current track.
  void SetCurrentMusic(IMusic* music);
  IMusic* GetCurrentMusic() const { return m_music; }
  bool IsInitialized() const { return m_initialized != 0; }
  IDirectSound* GetDirectSound() const { return m_device; }
  IDirectSoundBuffer* GetPrimaryBuffer() const { return m_primary; }
  // The listener position at the last update.
  const Vector3& GetListenerPosition() const { return m_listenerPosition; }
  size_t GetSoundCount() const { return m_sounds.size(); }

 private:
  void Unlink(std::list<DSSound*>::iterator it);
  // The device with its primary buffer in the format of Init's flags, rate and bits; false at
  // the first step that fails, with what it made so far kept for CloseDevice.
  bool OpenDevice(HWND window);
  void CloseDevice();

  IDirectSound* m_device = nullptr;
  IDirectSoundBuffer* m_primary = nullptr;
  uint32_t m_flags = 0;
  uint32_t m_samplesPerSecond = 0;
  uint32_t m_bits = 0;
  uint8_t m_soundEnabled = 0;
  uint8_t m_musicEnabled = 0;
  uint8_t m_initialized = 0;
  float m_soundVolume = 1.0f;
  float m_musicVolume = 1.0f;
  Vector3 m_listenerPosition;
  IMusic* m_music = nullptr;
  std::list<DSSound*> m_sounds;
  uint32_t m_nextId = 1;
};
