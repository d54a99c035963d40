// DirectSoundCreate, the device and the primary buffer with its 3D listener.
#include "ALDevice.h"

#include <AL/alext.h>

#include <atomic>
#include <string>

#include "Convert.h"
#include "dsound_loopback.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSound3DListener = {0x279AFA84, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace {

// Read by DirectSoundCreate alone; a device already open is not affected by a change.
int g_loopbackFrequency = 0;
dsound_al::Device* g_device = nullptr;  // DirectSound allows one device object here
// Raised and lowered by LiveObject's constructor and destructor.
std::atomic<int> g_liveObjects{0};
std::string g_faultCall;
HRESULT g_faultResult = DS_OK;

// The result a test set for this call (used up once answered), or DS_OK.
HRESULT InjectedFault(const char* call) {
  // A call of another name leaves the fault waiting: one set for "SetFormat" survives any number
  // of CreateSoundBuffer calls.
  if (g_faultCall.empty() || g_faultCall != call) return DS_OK;
  g_faultCall.clear();
  return g_faultResult;
}

}  // namespace

void DirectSoundUseLoopback(int frequency) { g_loopbackFrequency = frequency; }

void DirectSoundFailNext(const char* call, HRESULT result) {
  // Setting a fault replaces one still waiting.
  g_faultCall = call ? call : "";
  g_faultResult = result;
}

int DirectSoundLiveObjectCount() { return g_liveObjects.load(); }

bool DirectSoundRenderLoopback(float* out, int frames) {
  if (!g_device || frames < 0) return false;
  // The render function belongs to an OpenAL Soft extension, so it is looked up at run time. The
  // output takes two floats per frame: 1024 frames need room for 2048.
  auto render = (LPALCRENDERSAMPLESSOFT)alcGetProcAddress(g_device->AlDevice(), "alcRenderSamplesSOFT");
  if (!render) return false;
  render(g_device->AlDevice(), out, frames);
  return true;
}

HRESULT DirectSoundCreate(LPCGUID /*device*/, LPDIRECTSOUND* out, LPUNKNOWN outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (HRESULT fault = InjectedFault("DirectSoundCreate"); FAILED(fault)) return fault;
  if (outer) return DSERR_NOAGGREGATION;
  if (g_device) return DSERR_ALLOCATED;
  ALCdevice* device = nullptr;
  // Pairs of name and value, closed by the single 0 added below.
  std::vector<ALCint> attributes;
  if (g_loopbackFrequency > 0) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return DSERR_NODRIVER;
    auto open = (LPALCLOOPBACKOPENDEVICESOFT)alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (!open) return DSERR_NODRIVER;
    device = open(nullptr);
    // Fixes the stereo float layout that DirectSoundRenderLoopback delivers. Head-related
    // filtering and the output limiter are switched off, so neither alters the mix.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, g_loopbackFrequency, ALC_HRTF_SOFT, ALC_FALSE,
                  ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
  } else {
    device = alcOpenDevice(nullptr);
    attributes = {ALC_HRTF_SOFT, ALC_FALSE};
  }
  if (!device) return DSERR_NODRIVER;
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  // Whichever step failed, the context has to go before the device, because OpenAL does not close
  // a device that still has a context.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return DSERR_NODRIVER;
  }
  // DirectSound's model: gain = min / distance, held at the maximum distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // OpenAL's listener starts out facing -z in a right-handed space, DirectSound's facing +z in a
  // left-handed one, so the starting orientation is converted and set explicitly. The first three
  // values are the front, the last three the top.
  ALfloat orientation[6];
  dsound_al::ToOpenAL(0, 0, 1, orientation);
  dsound_al::ToOpenAL(0, 1, 0, orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
  // The new object takes over the context and the device; its destructor ends both.
  g_device = new dsound_al::Device(device, context);
  *out = g_device;
  return DS_OK;
}

namespace dsound_al {

LiveObject::LiveObject() { ++g_liveObjects; }
LiveObject::~LiveObject() { --g_liveObjects; }

// Null counts as unplayable. The block size must agree with the other fields: 16-bit stereo needs
// 2 * 16 / 8 = 4 bytes.
bool IsPlayableFormat(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
         (f->wBitsPerSample == 8 || f->wBitsPerSample == 16) && f->nSamplesPerSec >= 100 &&
         f->nSamplesPerSec <= 200000 && f->nBlockAlign == f->nChannels * f->wBitsPerSample / 8;
}

HRESULT Device::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown) {
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG Device::Release() {
  ULONG count = --m_refs;
  if (count == 0) delete this;
  return count;
}

// The loops run over copies of the sets, so they hold up even if a Detach changes the originals.
// The order matters: buffers let go while the context is still current, then the context is
// released and destroyed, and the device is closed last.
Device::~Device() {
  // Buffers may outlive the device; they stop working but stay safe to release.
  for (SecondaryBuffer* b : std::set<SecondaryBuffer*>(m_buffers)) b->Detach();
  for (PrimaryBuffer* b : std::set<PrimaryBuffer*>(m_primaries)) b->Detach();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m_context);
  alcCloseDevice(m_device);
  // Makes room for the next DirectSoundCreate, which fails with DSERR_ALLOCATED while this is set.
  if (g_device == this) g_device = nullptr;
}

HRESULT Device::SetCooperativeLevel(HWND /*window*/, DWORD level) {
  if (HRESULT fault = InjectedFault("SetCooperativeLevel"); FAILED(fault)) return fault;
  // Exactly one of the two levels is accepted. Both are nonzero, which is what CreateSoundBuffer
  // looks for in m_level.
  if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
  m_level = level;
  return DS_OK;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!desc || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  if (outer) return DSERR_NOAGGREGATION;
  // Comes after the argument checks, so a call with bad arguments does not use up the fault.
  if (HRESULT fault = InjectedFault("CreateSoundBuffer"); FAILED(fault)) return fault;
  if (m_level == 0) return DSERR_PRIOLEVELNEEDED;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    // The primary buffer takes neither a size nor a format here; a format is offered later through
    // SetFormat.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    auto* primary = new PrimaryBuffer(this, desc->dwFlags);
    m_primaries.insert(primary);
    *out = primary;
    return DS_OK;
  }
  if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  if (!IsPlayableFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
  // The size must be a whole number of sample blocks: with 4-byte blocks 88200 is accepted and
  // 88202 is not.
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
      desc->dwBufferBytes % desc->lpwfxFormat->nBlockAlign != 0)
    return DSERR_INVALIDPARAM;
  // 3D sound is positioned mono sound.
  if ((desc->dwFlags & DSBCAPS_CTRL3D) && desc->lpwfxFormat->nChannels != 1) return DSERR_INVALIDPARAM;
  auto* buffer = new SecondaryBuffer(this, *desc);
  // Checked before the buffer enters m_buffers, so one that failed to set up is never listed or
  // handed out.
  if (!buffer->Valid()) {
    buffer->Release();
    return DSERR_OUTOFMEMORY;
  }
  m_buffers.insert(buffer);
  *out = buffer;
  return DS_OK;
}

// Sends position and orientation to OpenAL together. m_listener keeps the position in the engine's
// coordinates and is written before the loop, so each buffer's Commit3D runs with the new listener
// already in place.
void Device::CommitListener(const float position[3], const float orientation[6]) {
  for (int i = 0; i < 3; ++i) m_listener[i] = position[i];
  ALfloat p[3], o[6];
  ToOpenAL(position[0], position[1], position[2], p);
  ToOpenAL(orientation[0], orientation[1], orientation[2], o);
  ToOpenAL(orientation[3], orientation[4], orientation[5], o + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_ORIENTATION, o);
  for (SecondaryBuffer* b : m_buffers) b->Commit3D();
}

// The primary buffer.

HRESULT PrimaryBuffer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown) {
    *out = static_cast<IDirectSoundBuffer*>(this);
  } else if (iid == IID_IDirectSound3DListener && (m_flags & DSBCAPS_CTRL3D)) {
    *out = static_cast<IDirectSound3DListener*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG PrimaryBuffer::Release() {
  ULONG count = --m_refs;
  if (count == 0) delete this;
  return count;
}

PrimaryBuffer::~PrimaryBuffer() {
  // The device's set holds a plain pointer to this buffer, which would dangle if the device were
  // not told.
  if (m_device) m_device->Forget(this);
}

HRESULT PrimaryBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
  // There is no real cursor to report. Both are written as 0 even when the device is gone, and
  // either pointer may be null.
  if (playCursor) *playCursor = 0;
  if (writeCursor) *writeCursor = 0;
  return m_device ? DS_OK : DSERR_UNINITIALIZED;
}

HRESULT PrimaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;  // the mix always runs
  return m_device ? DS_OK : DSERR_UNINITIALIZED;
}

// OpenAL mixes at the device's own rate; the format is checked and kept only as a request.
HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!m_device) return DSERR_UNINITIALIZED;
  if (HRESULT fault = InjectedFault("SetFormat"); FAILED(fault)) return fault;
  return IsPlayableFormat(format) ? DS_OK : DSERR_BADFORMAT;
}

HRESULT PrimaryBuffer::SetVolume(LONG volume) {
  if (!m_device) return DSERR_UNINITIALIZED;
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  // The listener's gain scales the whole mix, so this acts as the master volume.
  alListenerf(AL_GAIN, VolumeToGain(volume));
  return DS_OK;
}

HRESULT PrimaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  if (!m_device) return DSERR_UNINITIALIZED;
  m_pendingPos[0] = x;
  m_pendingPos[1] = y;
  m_pendingPos[2] = z;
  m_pending = true;
  // An immediate change commits everything pending, not just the position: an orientation deferred
  // earlier takes effect with it.
  return apply == DS3D_IMMEDIATE ? CommitDeferredSettings() : DS_OK;
}

HRESULT PrimaryBuffer::SetOrientation(D3DVALUE fx, D3DVALUE fy, D3DVALUE fz, D3DVALUE tx, D3DVALUE ty,
                                      D3DVALUE tz, DWORD apply) {
  if (!m_device) return DSERR_UNINITIALIZED;
  // Front first, then top, the order in which CommitListener reads them.
  const float o[6] = {fx, fy, fz, tx, ty, tz};
  for (int i = 0; i < 6; ++i) m_pendingOrientation[i] = o[i];
  m_pending = true;
  return apply == DS3D_IMMEDIATE ? CommitDeferredSettings() : DS_OK;
}

HRESULT PrimaryBuffer::CommitDeferredSettings() {
  if (!m_device) return DSERR_UNINITIALIZED;
  // Sends the full position and orientation whether or not anything is pending. The stored values
  // are kept afterwards, so a later change of position alone sends the last orientation again.
  m_device->CommitListener(m_pendingPos, m_pendingOrientation);
  m_pending = false;
  return DS_OK;
}

}  // namespace dsound_al
