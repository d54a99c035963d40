/*
 * Loads a WAV file into a DirectSound buffer, then plays, stops, places and releases it. Load
 * fills the buffer through CreateBuffer and, as its last step, lists the sound with the manager;
 * without a buffer Play, Stop and IsPlaying give false. Positioning depends on the sound's own 3D
 * flag and on the manager's, and CreateBuffer reads both, so Set3D belongs before Load.
 */
#include "sound/DSSound.h"

#include <cctype>
#include <cstring>

#include "sound/DSSoundSystem.h"
#include "sound/WaveFile.h"

DSSound::~DSSound() {
  if (m_buffer) m_buffer->Release();
}

bool DSSound::Ready() const {
  return m_manager && m_manager->IsReady() && m_manager->IsSoundEnabled() && m_buffer;
}

// Flag 2 of the manager is the one that gives its primary buffer 3D control; under a manager
// without it, a 3D sound is created and played as a plain one.
bool DSSound::Positioned() const { return (m_flags & FLAG_3D) && m_manager && (m_manager->GetFlags() & 2); }

bool DSSound::Play(bool loop, bool releaseWhenDone) {
  if (!Ready()) return false;
  m_buffer->SetCurrentPosition(0);
  m_looping = loop;
  if (FAILED(m_buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0))) return false;
  // Recorded only once playback has started, so a failed Play does not itself mark the sound for
  // release by the next Update.
  m_releaseWhenDone = releaseWhenDone;
  return true;
}

bool DSSound::Stop() {
  if (!Ready()) return false;
  return SUCCEEDED(m_buffer->Stop());
}

bool DSSound::IsPlaying() {
  if (!Ready()) return false;
  DWORD status = 0;
  if (FAILED(m_buffer->GetStatus(&status))) return false;
  return (status & DSBSTATUS_PLAYING) != 0;
}

bool DSSound::Load(const char* file) {
  if (!file || std::strlen(file) >= 1024) return false;
  // Both are writable arrays because ToUpper works in place; the length test above leaves room for
  // the NUL.
  char name[1024], pattern[] = ".wav";
  std::strcpy(name, file);
  if (!FindLastNoCase(ToUpper(name), ToUpper(pattern))) return false;
  if (!CreateBuffer(file)) return false;
  if (Positioned()) {
    IDirectSound3DBuffer* b3 = nullptr;
    if (FAILED(m_buffer->QueryInterface(IID_IDirectSound3DBuffer, (void**)&b3))) return false;
    b3->SetMinDistance(kMinDistance, DS3D_IMMEDIATE);
    b3->SetMaxDistance(kMaxDistance, DS3D_IMMEDIATE);
    b3->Release();
  }
  m_fileName = file;
  m_flags |= FLAG_LOADED;
  // SetVolume refuses a sound without FLAG_LOADED, so the flag is set first.
  SetVolume(m_manager->GetSoundVolume());
  m_id = m_manager->NextSoundId();
  m_manager->AddSound(this);
  return true;
}

bool DSSound::CreateBuffer(const char* file) {
  if (!m_manager || !m_manager->IsReady()) return false;
  HMMIO handle = nullptr;
  WAVEFORMATEX* format = nullptr;
  MMCKINFO riff{}, data{};
  if (!WaveFile::Open(file, &handle, &format, &riff)) return false;
  if (!WaveFile::SeekToData(handle, &data, &riff, format->nBlockAlign)) {
    delete[] reinterpret_cast<BYTE*>(format);
    WaveFile::Close(handle);
    return false;
  }
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
  if (Positioned()) {
    desc.dwFlags |= DSBCAPS_CTRL3D;
    if (!(m_flags & FLAG_AUDIBLE_BEYOND_MAX)) desc.dwFlags |= DSBCAPS_MUTE3DATMAXDISTANCE;
  }
  if (m_flags & FLAG_FREQUENCY) desc.dwFlags |= DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = data.cksize;
  desc.lpwfxFormat = format;
  IDirectSoundBuffer* buffer = nullptr;
  HRESULT hr = m_manager->GetDirectSound()->CreateSoundBuffer(&desc, &buffer, nullptr);
  delete[] reinterpret_cast<BYTE*>(format);
  if (FAILED(hr)) {
    WaveFile::Close(handle);
    return false;
  }
  void* bytes = nullptr;
  DWORD size = 0, read = 0;
  // The lock starts at 0 and covers the entire buffer, so it cannot wrap and no second region is
  // asked for.
  bool ok = SUCCEEDED(buffer->Lock(0, data.cksize, &bytes, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
  if (ok) {
    ok = WaveFile::Read(handle, size, (BYTE*)bytes, &data, &read) && read == size;
    // Unlock stands before the test of ok, so it runs after a failed or short read too.
    ok = SUCCEEDED(buffer->Unlock(bytes, size, nullptr, 0)) && ok;
  }
  WaveFile::Close(handle);
  if (!ok) {
    buffer->Release();
    return false;
  }
  // The earlier buffer goes only now, so a failure above leaves it in place.
  if (m_buffer) m_buffer->Release();
  m_buffer = buffer;
  return true;
}

bool DSSound::SetPosition(Vector3 position) {
  if (!m_manager || !m_manager->IsReady() || !m_buffer) return false;
  // Kept for GetPosition even when the sound is not positioned, which counts as success.
  m_position = position;
  if (!Positioned()) return true;
  IDirectSound3DBuffer* b3 = nullptr;
  if (FAILED(m_buffer->QueryInterface(IID_IDirectSound3DBuffer, (void**)&b3))) return false;
  b3->SetPosition(position.x, position.y, position.z, DS3D_IMMEDIATE);
  b3->Release();
  return true;
}

Vector3* DSSound::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

bool DSSound::Set3D(bool is3D) {
  if (is3D)
    m_flags = FLAG_LOADED | FLAG_FREQUENCY | FLAG_3D;
  else
    m_flags &= ~FLAG_3D;
  return true;
}

bool DSSound::ReleaseIfDone() {
  if (!m_releaseWhenDone || IsPlaying()) return false;
  if (Held() && m_manager) {
    // The caller's reference first: the manager's keeps the object alive until the unlink.
    if (GetRefCount() > 0) Release();
    m_manager->RemoveSoundsById(m_id);  // may delete this
  } else {
    Release();
  }
  return true;
}

bool DSSound::SetVolume(float volume) {
  if (!(m_flags & FLAG_LOADED) || !m_buffer) return false;
  m_volume = volume;
  return SUCCEEDED(m_buffer->SetVolume((LONG)volume));
}

char* DSSound::ToUpper(char* text) {
  // The cast matters: toupper is undefined for negative char values other than EOF.
  for (char* p = text; *p; ++p) *p = (char)std::toupper((unsigned char)*p);
  return text;
}

const char* DSSound::FindLastNoCase(const char* text, const char* pattern) {
  size_t n = std::strlen(text), m = std::strlen(pattern);
  if (m > n) return nullptr;
  // Runs from the last possible start down to 0. For "A.WAV" and ".WAV", n is 5 and m is 4, so the
  // first i tested is 1, where all four characters match.
  for (size_t i = n - m + 1; i-- > 0;) {
    size_t k = 0;
    while (k < m && std::toupper((unsigned char)text[i + k]) == std::toupper((unsigned char)pattern[k])) ++k;
    if (k == m) return text + i;
  }
  return nullptr;
}
