// A sound effect: one WAV file in one static DirectSound buffer.
#pragma once

#include <dsound.h>

#include <string>

#include "sound/ISound.h"
#include "sound/ManagedObject.h"

class DSSoundSystem;

class DSSound : public ISound, public ManagedObject {
 public:
  // CreateBuffer turns the last three into buffer capabilities, so changing them after Load does
  // not alter the capabilities of the existing buffer.
  enum Flags : uint32_t {
    FLAG_LOADED = 1,
    FLAG_FREQUENCY = 2,
    FLAG_3D = 4,
    FLAG_AUDIBLE_BEYOND_MAX = 8,
  };
  // Nearer than this a positioned sound gets no louder; beyond kMaxDistance it is muted unless
  // FLAG_AUDIBLE_BEYOND_MAX was set when the buffer was made.
  static constexpr float kMinDistance = 64.0f;
  static constexpr float kMaxDistance = 768.0f;

  explicit DSSound(DSSoundSystem* manager) : m_manager(manager) {}
  ~DSSound() override;

  bool Play(bool loop, bool releaseWhenDone) override;
  bool Stop() override;
  bool IsPlaying() override;
  bool GetReleaseWhenDone() override { return m_releaseWhenDone != 0; }
  void SetReleaseWhenDone(bool releaseWhenDone) override { m_releaseWhenDone = releaseWhenDone; }
  bool Load(const char* file) override;
  bool SetPosition(Vector3 position) override;
  Vector3* GetPosition(Vector3* out) override;
  bool Set3D(bool is3D) override;
  bool Is3D() override { return (m_flags & FLAG_3D) != 0; }
  bool ReleaseIfDone() override;
  bool SetVolume(float volume) override;
  float GetVolume() override { return m_volume; }
  // Both bases have these counting calls; the overrides send ISound's to ManagedObject's counter.
  // It counts the callers' references, apart from the manager's Hold.
  int32_t GetRefCount() override { return ManagedObject::GetRefCount(); }
  int32_t AddRef() override { return ManagedObject::AddRef(); }
  int32_t Release() override { return ManagedObject::Release(); }

  uint32_t GetId() override { return m_id; }
  void SetId(uint32_t id) { m_id = id; }
  uint32_t GetUserData() const { return m_userData; }
  void SetUserData(uint32_t userData) { m_userData = userData; }
  static char* ToUpper(char* text);
  static const char* FindLastNoCase(const char* text, const char* pattern);
  IDirectSoundBuffer* GetBuffer() const { return m_buffer; }
  const std::string& GetFileName() const { return m_fileName; }

 private:
  bool CreateBuffer(const char* file);
  bool Ready() const;
  bool Positioned() const;

  // Not owned: the destructor leaves it alone.
  DSSoundSystem* m_manager;
  IDirectSoundBuffer* m_buffer = nullptr;
  std::string m_fileName;
  uint32_t m_flags = 0;
  float m_volume = 1.0f;
  Vector3 m_position;
  // Read by the manager's Update, which unlinks a flagged sound once it is no longer playing.
  uint8_t m_releaseWhenDone = 0;
  uint8_t m_looping = 0;
  // Holds 4294967295 until Load or SetId gives an id; the manager's ids start at 1.
  uint32_t m_id = (uint32_t)-1;
  uint32_t m_userData = 0;
};
