// A music track played through the DirectShow music graph (every format but Ogg Vorbis).
#pragma once

#include <dshow.h>

#include <string>

#include "IMusic.h"
#include "ManagedObject.h"

class DSSoundSystem;

class DShowMusic : public IMusic, public ManagedObject {
 public:
  enum State : uint32_t { STATE_EMPTY = 0, STATE_STOPPED = 1, STATE_PLAYING = 2, STATE_FADE_IN = 3, STATE_FADE_OUT = 4 };

  explicit DShowMusic(DSSoundSystem* manager) : m_manager(manager) {}
  ~DShowMusic() override;

  bool Play(bool loop, float fadeInSeconds, bool releaseWhenDone) override;
  bool Stop() override;
  bool IsPlaying() override;
  bool GetReleaseWhenDone() override { return m_releaseWhenDone != 0; }
  bool Load(const char* file) override;
  bool Update() override;
  bool SetVolume(float volume) override;
  float GetVolume() override { return m_volume; }
  int32_t GetRefCount() override { return ManagedObject::GetRefCount(); }
  int32_t AddRef() override { return ManagedObject::AddRef(); }
  int32_t Release() override;

  // Flag 4: build the graph.
  bool Init(uint32_t flags);
  uint32_t GetUserData() const { return m_userData; }
  bool SetUserData(uint32_t userData) {
    m_userData = userData;
    return true;
  }
  uint32_t GetState() const { return m_state; }
  bool HasGraph() const { return m_graph || m_control || m_seeking || m_audio; }

 private:
  void ReleaseGraph();

  DSSoundSystem* m_manager;
  IGraphBuilder* m_graph = nullptr;
  IMediaControl* m_control = nullptr;
  IMediaSeeking* m_seeking = nullptr;
  IBasicAudio* m_audio = nullptr;
  IBaseFilter* m_source = nullptr;
  uint32_t m_state = STATE_EMPTY;
  std::string m_fileName;
  float m_volume = 1.0f;
  uint8_t m_looping = 0;
  uint8_t m_releaseWhenDone = 0;
  uint32_t m_userData = (uint32_t)-1;
};
