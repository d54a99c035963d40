// A music track played through the DirectShow music graph (every format but Ogg Vorbis).
#pragma once

#include <dshow.h>

#include "sound/MusicTrack.h"

// Holds one DirectShow graph through separate COM interface pointers and follows playback in
// m_state, which starts at STATE_EMPTY. The volume, play flags and reference count live in
// MusicTrack, whose Release calls StopForRelease when the last holder lets go, before the track
// leaves the manager.
class DShowMusic : public MusicTrack {
 public:
  enum State : uint32_t { STATE_EMPTY = 0, STATE_STOPPED = 1, STATE_PLAYING = 2, STATE_FADE_IN = 3, STATE_FADE_OUT = 4 };

  explicit DShowMusic(DSSoundSystem* manager) : MusicTrack(manager) {}
  ~DShowMusic() override;

  bool Play(bool loop, float fadeInSeconds, bool releaseWhenDone) override;
  bool Stop() override;
  bool IsPlaying() override;
  bool Load(const char* file) override;
  bool Update() override;
  bool SetVolume(float volume) override;

  // Flag 4: build the graph.
  bool Init(uint32_t flags);
  uint32_t GetState() const { return m_state; }
  // One interface is enough, so a partly built graph counts as well; m_source is not looked at.
  bool HasGraph() const { return m_graph || m_control || m_seeking || m_audio; }

 private:
  void StopForRelease() override;
  void ReleaseGraph();

  IGraphBuilder* m_graph = nullptr;
  IMediaControl* m_control = nullptr;
  IMediaSeeking* m_seeking = nullptr;
  IBasicAudio* m_audio = nullptr;
  IBaseFilter* m_source = nullptr;
  uint32_t m_state = STATE_EMPTY;
};
