// A music track streamed from an Ogg Vorbis file into a looping DirectSound ring, one half
// refilled while the other plays.
#pragma once

#include <dsound.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "sound/MusicTrack.h"

class OggMusic : public MusicTrack {
 public:
  enum State : uint32_t { STATE_EMPTY = 0, STATE_STOPPED = 1, STATE_PLAYING = 2 };
  // Eight seconds of 44100 Hz 16-bit stereo, whatever the stream's format.
  static constexpr uint32_t kBufferSize = 1411200;
  static constexpr uint32_t kHalfSize = kBufferSize / 2;
  // Consecutive decoder errors after which a stream counts as ended.
  static constexpr int kMaxReadErrors = 16;

  explicit OggMusic(DSSoundSystem* manager) : MusicTrack(manager) {}
  ~OggMusic() override;

  bool Play(bool loop, float fadeInSeconds, bool releaseWhenDone) override;
  bool Stop() override;
  bool IsPlaying() override { return m_state == STATE_PLAYING; }
  bool Load(const char* file) override;
  bool Update() override;
  bool SetVolume(float volume) override;

  bool Init(uint32_t flags);
  IDirectSoundBuffer* GetBuffer() const { return m_buffer; }

 private:
  void StopForRelease() override;
  // Decodes into out; returns the bytes written. At the end of the stream a looping fill
  // starts again from the first sample (and stops when the stream yields nothing at all).
  uint32_t Fill(char* out, uint32_t size, bool loop, bool* reachedEnd);

  uint32_t m_state = STATE_EMPTY;
  IDirectSoundBuffer* m_buffer = nullptr;
  OggVorbis_File m_decoder{};
  uint32_t m_lastHalf = 0;
  uint32_t m_playingHalf = 0;
  uint8_t m_endOfStream = 0;
  uint8_t m_stopPending = 0;
  int m_bitstream = 0;
  FILE* m_file = nullptr;
};
