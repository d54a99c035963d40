/*
 * Runs the sound device, a list of effects and one current music track. Init opens the DirectSound
 * device and must succeed before a sound can load; Update, called regularly, moves the 3D
 * listener, unlinks finished sounds and lets the track advance. CreateSound and CreateMusic give
 * the caller a counted reference while the manager keeps a hold of its own, so the object outlives
 * whichever goes first. Those holds end in Unlink and SetCurrentMusic, and either may delete the
 * object.
 */
#include "sound/DSSoundSystem.h"

#include <cctype>
#include <cstring>

#include "Graphics/ICamera.h"
#include "sound/DSSound.h"
#include "sound/DShowMusic.h"
#include "sound/OggMusic.h"

namespace {
// Until GetSoundSystem sets this, DestroySoundSystem deletes nothing and gives false.
bool g_created = false;
}

ISoundSystem* GetSoundSystem() {
  if (!DSSoundSystem::GetInstance()) new DSSoundSystem();
  ISoundSystem* system = DSSoundSystem::GetInstance();
  if (system) g_created = true;
  return system;
}

bool DestroySoundSystem() {
  if (!g_created) return false;
  delete DSSoundSystem::GetInstance();
  return true;
}

DSSoundSystem::DSSoundSystem() : Singleton<DSSoundSystem>(this) {}

DSSoundSystem::~DSSoundSystem() {
  // Whatever Shutdown left: the manager's references go, the holders keep theirs.
  DeleteAllSounds();
  DeleteMusic();
  CloseDevice();
}

bool DSSoundSystem::Init(HWND window, uint32_t flags, uint32_t samplesPerSecond, uint32_t bits) {
  m_flags = flags;
  m_samplesPerSecond = samplesPerSecond;
  m_bits = bits;
  if (m_device) return false;  // already running: Shutdown first
  if (!OpenDevice(window)) {
    // A device left open would refuse the next DirectSoundCreate: a failed start keeps nothing.
    CloseDevice();
    return false;
  }
  m_initialized = 1;
  m_soundEnabled = 1;
  m_soundVolume = 1.0f;
  m_musicVolume = 1.0f;
  return true;
}

bool DSSoundSystem::OpenDevice(HWND window) {
  IDirectSound* device = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &device, nullptr)) || !device) return false;
  // Stored at once, so that CloseDevice can release it when a later step fails.
  m_device = device;
  // SetFormat on the primary buffer needs at least the priority level.
  if (FAILED(m_device->SetCooperativeLevel(window, DSSCL_PRIORITY))) return false;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | ((m_flags & 2) ? DSBCAPS_CTRL3D : 0);
  IDirectSoundBuffer* primary = nullptr;
  if (FAILED(m_device->CreateSoundBuffer(&desc, &primary, nullptr)) || !primary) return false;
  m_primary = primary;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  // Stereo needs flag 1 without flag 2: flags 1 gives two channels, flags 3 gives one. With 16
  // bits, two channels and 44100 samples, a block is 4 bytes and a second 176400.
  format.nChannels = ((m_flags & 1) && !(m_flags & 2)) ? 2 : 1;
  format.nSamplesPerSec = m_samplesPerSecond;
  format.wBitsPerSample = (WORD)m_bits;
  format.nBlockAlign = (WORD)(m_bits / 8 * format.nChannels);
  format.nAvgBytesPerSec = format.nBlockAlign * m_samplesPerSecond;
  return SUCCEEDED(m_primary->SetFormat(&format));
}

void DSSoundSystem::CloseDevice() {
  if (m_primary) m_primary->Release();
  m_primary = nullptr;
  if (m_device) m_device->Release();
  m_device = nullptr;
}

bool DSSoundSystem::Shutdown() {
  // Sounds go before the device that made their buffers. One that a holder still keeps fails its
  // Ready check after this, so its Play gives false.
  DeleteAllSounds();
  DeleteMusic();
  CloseDevice();
  m_soundEnabled = m_musicEnabled = m_initialized = 0;
  return true;
}

bool DSSoundSystem::StopAll(bool alsoMusic) {
  // The first sound that fails to stop ends the call, leaving later ones and the music as they
  // are.
  for (DSSound* s : m_sounds)
    if (!s->Stop()) return false;
  if (alsoMusic && m_music) return m_music->Stop();
  return true;
}

bool DSSoundSystem::StopMusic() { return m_music ? m_music->Stop() : true; }

bool DSSoundSystem::SetSoundVolume(float volume) {
  m_soundVolume = volume;
  for (DSSound* s : m_sounds) s->SetVolume(volume);
  return true;
}

bool DSSoundSystem::SetMusicVolume(float volume) {
  m_musicVolume = volume;
  return m_music ? m_music->SetVolume(volume) : true;
}

bool DSSoundSystem::SetSoundEnabled(bool enabled) {
  if (!enabled) {
    // Stopped while still enabled, because DSSound::Stop refuses once the flag is 0.
    bool stopped = StopAll(false);
    m_soundEnabled = 0;
    return stopped;
  }
  m_soundEnabled = 1;
  return true;
}

bool DSSoundSystem::SetMusicEnabled(bool enabled) {
  m_musicEnabled = enabled;
  if (!enabled && m_music) return m_music->Stop();
  return true;
}

bool DSSoundSystem::Update(float /*dt*/, ICamera* camera) {
  if ((m_flags & 2) && camera) {
    if (!m_primary) return false;
    IDirectSound3DListener* listener = nullptr;
    if (FAILED(m_primary->QueryInterface(IID_IDirectSound3DListener, (void**)&listener))) return false;
    camera->GetPosition(&m_listenerPosition);
    Orientation orientation;
    camera->GetOrientation(&orientation);
    Vector3 forward, up;
    orientation.GetForwardUp(&forward, &up);
    // Deferred settings take effect together at the commit, so the new position is not heard with
    // the old orientation.
    listener->SetPosition(m_listenerPosition.x, m_listenerPosition.y, m_listenerPosition.z, DS3D_DEFERRED);
    listener->SetOrientation(forward.x, forward.y, forward.z, up.x, up.y, up.z, DS3D_DEFERRED);
    listener->CommitDeferredSettings();
    listener->Release();
  }
  for (auto it = m_sounds.begin(); it != m_sounds.end();) {
    DSSound* s = *it;
    // IsPlaying is also false while sounds are disabled, so a flagged sound is unlinked then too.
    if (s->GetReleaseWhenDone() && !s->IsPlaying()) {
      s->Stop();
      auto next = std::next(it);
      Unlink(it);
      it = next;
    } else {
      ++it;
    }
  }
  if (m_music) {
    if (m_music->GetReleaseWhenDone() && !m_music->IsPlaying())
      SetCurrentMusic(nullptr);
    else
      m_music->Update();
  }
  return true;
}

void DSSoundSystem::Unlink(std::list<DSSound*>::iterator it) {
  DSSound* s = *it;
  // Erased before Drop, so a deleted sound does not stay listed.
  m_sounds.erase(it);
  s->Drop();  // may delete it
}

bool DSSoundSystem::DeleteSound(ISound** sound) {
  if (!sound || !*sound) return false;
  for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it) {
    DSSound* s = *it;
    // Only addresses are compared: a pointer that is not listed is not dereferenced, and the call
    // gives false.
    if (static_cast<ISound*>(s) != *sound) continue;
    s->Stop();
    if (s->GetRefCount() > 0) s->Release();  // the caller's; ours keeps it until the unlink
    Unlink(it);
    *sound = nullptr;
    return true;
  }
  return false;
}

bool DSSoundSystem::CreateSound(const char* file, ISound** out, bool is3D, uint32_t userData) {
  if (!out) return false;
  *out = nullptr;
  DSSound* sound = new DSSound(this);
  // Set before Load, which picks the buffer's capabilities by these flags.
  sound->Set3D(is3D);
  sound->SetUserData(userData);
  if (!sound->Load(file)) {
    // Deleted directly: Load lists a sound only in its last step, so the manager has no hold on it
    // yet.
    delete sound;
    return false;
  }
  sound->SetVolume(m_soundVolume);
  sound->AddRef();
  *out = sound;
  return true;
}

// The result comes without a reference of its own; a caller that keeps it must call AddRef.
ISound* DSSoundSystem::FindSound(uint32_t id) {
  for (DSSound* s : m_sounds)
    if (s->GetId() == id) return s;
  return nullptr;
}

bool DSSoundSystem::CreateMusic(const char* file, IMusic** out) {
  if (!out) return false;
  // The current track ends here, even when the new one then fails to load.
  DeleteMusic();
  size_t n = file ? std::strlen(file) : 0;
  // The last letter alone decides: "theme.OGG" gets OggMusic, "theme.mp3" gets DShowMusic, and so
  // does a null or empty name.
  bool ogg = n > 0 && std::tolower((unsigned char)file[n - 1]) == 'g';
  MusicTrack* music = nullptr;  // owned by nobody until the caller's reference below
  bool ok;
  if (ogg) {
    auto* track = new OggMusic(this);
    music = track;
    ok = track->Init(8);
  } else {
    auto* track = new DShowMusic(this);
    music = track;
    ok = track->Init(4);
  }
  ok = ok && music->Load(file);
  if (!ok) {
    if (m_music == music) SetCurrentMusic(nullptr);  // deletes it: nobody else holds it
    else delete music;
    return false;
  }
  music->SetVolume(m_musicVolume);
  music->AddRef();
  *out = music;
  // Changes nothing when Load has already made this track current.
  SetCurrentMusic(music);
  return true;
}

bool DSSoundSystem::DeleteAllSounds() {
  while (!m_sounds.empty()) Unlink(m_sounds.begin());
  return true;
}

bool DSSoundSystem::DeleteMusic() {
  if (m_music) {
    m_music->Stop();
    SetCurrentMusic(nullptr);
  }
  return true;
}

bool DSSoundSystem::AddSound(ISound* sound) {
  auto* s = dynamic_cast<DSSound*>(sound);
  if (!s || !m_initialized) return false;
  s->Hold();
  m_sounds.push_back(s);
  return true;
}

bool DSSoundSystem::RemoveSoundsById(uint32_t id) {
  for (auto it = m_sounds.begin(); it != m_sounds.end();) {
    auto next = std::next(it);
    if ((*it)->GetId() == id) Unlink(it);
    it = next;
  }
  return true;
}

namespace {
// A cast across two bases of one object, which needs its runtime type; null gives null.
ManagedObject* Managed(IMusic* music) { return dynamic_cast<ManagedObject*>(music); }
}  // namespace

void DSSoundSystem::SetCurrentMusic(IMusic* music) {
  if (music == m_music) return;
  IMusic* old = m_music;
  m_music = music;
  // The new track is held before the old one is dropped, and m_music already names it if Drop runs
  // the old one's destructor.
  if (ManagedObject* m = Managed(music)) m->Hold();
  if (ManagedObject* m = Managed(old)) m->Drop();  // may delete it
}
