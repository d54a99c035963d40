// The OpenAL device behind IDirectSound, and the buffers and listener that live on it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <dsound.h>

#include <deque>
#include <set>
#include <vector>

namespace dsound_al {

class Device;

// A member of every device and buffer: counts its owner among the live objects.
struct LiveObject {
  LiveObject();
  ~LiveObject();
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
};

// Secondary buffers: static ones hold one OpenAL buffer; streaming ones keep the ring in memory
// and feed it to the source in segments, a few ahead of the play cursor.
class SecondaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer {
 public:
  SecondaryBuffer(Device* device, const DSBUFFERDESC& desc);
  bool Valid() const { return m_source != 0; }

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;

  HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
               LPDWORD bytes2, DWORD flags) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT Stop() override;
  HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;

  HRESULT SetMaxDistance(D3DVALUE distance, DWORD apply) override;
  HRESULT SetMinDistance(D3DVALUE distance, DWORD apply) override;
  HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

  // Applies deferred 3D settings and the mute beyond the maximum distance.
  void Commit3D();
  // The device is going: drop the OpenAL objects; every later call fails.
  void Detach();

 private:
  ~SecondaryBuffer();
  bool Streaming() const { return !(m_flags & DSBCAPS_STATIC); }
  void ApplyGain();
  void Pump();
  void QueueSegment(DWORD segment);
  void ClearQueue();
  DWORD SegmentStart(DWORD segment) const { return segment * m_segmentBytes; }
  DWORD SegmentBytes(DWORD segment) const;

  ULONG m_refs = 1;
  LiveObject m_live;
  Device* m_device;
  DWORD m_flags;
  WAVEFORMATEX m_format;
  ALenum m_alFormat = 0;
  std::vector<BYTE> m_data;
  ALuint m_source = 0;
  ALuint m_buffer = 0;  // static buffers
  LONG m_volume = 0;
  bool m_playing = false;  // streaming: started and not stopped
  bool m_looping = false;
  DWORD m_position = 0;    // streaming: where the next start begins
  // Streaming state.
  DWORD m_segmentBytes = 0;
  DWORD m_segmentCount = 0;
  DWORD m_nextSegment = 0;
  bool m_endQueued = false;  // a one-shot play has queued its last segment
  std::deque<DWORD> m_queued;
  std::vector<ALuint> m_free;
  std::vector<ALuint> m_streamBuffers;
  // 3D, in the engine's coordinates; pending values wait for a commit.
  float m_pos[3] = {0, 0, 0};
  float m_pendingPos[3] = {0, 0, 0};
  float m_minDistance = 1.0f;
  float m_maxDistance = 1e9f;
  float m_pendingMin = 1.0f;
  float m_pendingMax = 1e9f;
  bool m_pending = false;
};

class PrimaryBuffer final : public IDirectSoundBuffer, public IDirectSound3DListener {
 public:
  PrimaryBuffer(Device* device, DWORD flags) : m_device(device), m_flags(flags) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;

  HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override {
    return DSERR_INVALIDCALL;
  }
  HRESULT Play(DWORD, DWORD, DWORD) override { return m_device ? DS_OK : DSERR_UNINITIALIZED; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT Stop() override { return m_device ? DS_OK : DSERR_UNINITIALIZED; }
  HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }

  HRESULT CommitDeferredSettings() override;
  HRESULT SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX,
                         D3DVALUE topY, D3DVALUE topZ, DWORD apply) override;
  HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

  void Detach() { m_device = nullptr; }

 private:
  ~PrimaryBuffer();
  ULONG m_refs = 1;
  LiveObject m_live;
  Device* m_device;
  DWORD m_flags;
  float m_pendingPos[3] = {0, 0, 0};
  float m_pendingOrientation[6] = {0, 0, 1, 0, 1, 0};
  bool m_pending = false;
};

class Device final : public IDirectSound {
 public:
  Device(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

  void Forget(SecondaryBuffer* buffer) { m_buffers.erase(buffer); }
  void Forget(PrimaryBuffer* buffer) { m_primaries.erase(buffer); }
  // The listener as last committed, in the engine's coordinates.
  const float* ListenerPosition() const { return m_listener; }
  void CommitListener(const float position[3], const float orientation[6]);
  ALCdevice* AlDevice() const { return m_device; }

 private:
  ~Device();
  ULONG m_refs = 1;
  LiveObject m_live;
  ALCdevice* m_device;
  ALCcontext* m_context;
  DWORD m_level = 0;
  float m_listener[3] = {0, 0, 0};
  std::set<SecondaryBuffer*> m_buffers;
  std::set<PrimaryBuffer*> m_primaries;
};

// True for the PCM formats the buffers can hold: 8 or 16 bits, one or two channels.
bool IsPlayableFormat(const WAVEFORMATEX* format);

}  // namespace dsound_al
