#include "sound/OggMusic.h"

#include <cstring>

#include "sound/DSSoundSystem.h"
#include "win32/paths.h"

OggMusic::~OggMusic() {
  // ov_clear closes the file it was opened on.
  if (m_file) ov_clear(&m_decoder);
  m_file = nullptr;
  if (m_buffer) m_buffer->Release();
}

void OggMusic::StopForRelease() {
  if (m_buffer) m_buffer->Stop();
  m_state = STATE_STOPPED;
}

bool OggMusic::Init(uint32_t /*flags*/) {
  m_manager->DeleteMusic();
  if (m_buffer) m_buffer->Release();
  m_buffer = nullptr;
  return true;
}

uint32_t OggMusic::Fill(char* out, uint32_t size, bool loop, bool* reachedEnd) {
  *reachedEnd = false;
  uint32_t filled = 0;
  int errors = 0;
  bool sinceSeek = false;  // nothing decoded since the last seek to the start
  while (filled < size) {
    long got = ov_read(&m_decoder, out + filled, (int)(size - filled), 0, 2, 1, &m_bitstream);
    if (got > 0) {
      filled += (uint32_t)got;
      errors = 0;
      sinceSeek = false;
      continue;
    }
    // A hole in the stream is skipped, but a stream of nothing but errors ends.
    if (got < 0 && ++errors < kMaxReadErrors) continue;
    *reachedEnd = true;
    if (!loop || sinceSeek || ov_pcm_seek(&m_decoder, 0) != 0) break;
    sinceSeek = true;
    errors = 0;
  }
  return filled;
}

bool OggMusic::Load(const char* file) {
  if (!m_manager->IsReady() || !m_manager->IsMusicEnabled()) return false;
  if (!file || !FileExists(file)) return false;
  if (m_file) return false;  // a track holds one stream
  FILE* f = FileOpen(file, "rb");
  if (!f) return false;
  if (ov_open(f, &m_decoder, nullptr, 0) != 0) {
    fclose(f);  // a refused stream stays the caller's to close
    return false;
  }
  m_file = f;
  vorbis_info* info = ov_info(&m_decoder, -1);
  if (!info || info->channels < 1 || info->channels > 2) return false;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = (WORD)info->channels;
  format.nSamplesPerSec = (DWORD)info->rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = (WORD)(2 * info->channels);
  format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = kBufferSize;
  desc.lpwfxFormat = &format;
  if (FAILED(m_manager->GetDirectSound()->CreateSoundBuffer(&desc, &m_buffer, nullptr))) {
    m_buffer = nullptr;
    return false;
  }
  void* bytes = nullptr;
  DWORD size = 0;
  if (FAILED(m_buffer->Lock(0, kBufferSize, &bytes, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return false;
  m_bitstream = 0;
  bool reachedEnd = false;
  uint32_t filled = Fill((char*)bytes, size, false, &reachedEnd);
  // A stream shorter than the ring leaves silence after it, not old memory.
  std::memset((char*)bytes + filled, 0, size - filled);
  m_buffer->Unlock(bytes, size, nullptr, 0);
  m_lastHalf = m_playingHalf = 0;
  m_state = STATE_STOPPED;
  BecomeCurrent(file);
  return true;
}

// Play resumes where the stream and the ring stand; the fade-in time is not used.
bool OggMusic::Play(bool loop, float /*fadeInSeconds*/, bool releaseWhenDone) {
  if (!m_buffer) return false;
  m_looping = loop;
  m_releaseWhenDone = releaseWhenDone;
  m_buffer->SetVolume((LONG)m_volume);
  if (FAILED(m_buffer->Play(0, 0, DSBPLAY_LOOPING))) return false;
  m_endOfStream = 0;
  m_stopPending = 0;
  m_state = STATE_PLAYING;
  return true;
}

bool OggMusic::Stop() {
  if (m_state == STATE_EMPTY || m_state == STATE_STOPPED) return true;
  if (!m_buffer) return false;
  m_buffer->Stop();
  m_state = STATE_STOPPED;
  return true;
}

bool OggMusic::Update() {
  if (!m_buffer || !m_file) return false;
  DWORD position = 0;
  if (FAILED(m_buffer->GetCurrentPosition(&position, nullptr))) return false;
  m_playingHalf = position >= kHalfSize ? 1 : 0;
  if (m_playingHalf == m_lastHalf) return true;
  // The cursor has crossed into the other half: refill the one it left.
  if (m_stopPending && !m_looping) Stop();
  if (m_endOfStream && !m_looping) m_stopPending = 1;
  void* bytes = nullptr;
  DWORD size = 0;
  if (FAILED(m_buffer->Lock(m_lastHalf * kHalfSize, kHalfSize, &bytes, &size, nullptr, nullptr, 0))) return false;
  bool reachedEnd = false;
  uint32_t filled = Fill((char*)bytes, size, m_looping != 0, &reachedEnd);
  printf("Pos:%d\n", (int)filled);
  if (filled < size) {
    std::memset((char*)bytes + filled, 0, size - filled);
    if (!m_looping) m_endOfStream = 1;
  }
  m_buffer->Unlock(bytes, size, nullptr, 0);
  m_lastHalf = m_playingHalf;
  return true;
}

bool OggMusic::SetVolume(float volume) {
  if (volume > 0.0f) volume = -volume;
  m_volume = volume;
  if (!m_buffer) return false;
  return SUCCEEDED(m_buffer->SetVolume((LONG)volume));
}
