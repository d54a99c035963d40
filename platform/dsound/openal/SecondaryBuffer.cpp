// Secondary buffers on OpenAL sources.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ALDevice.h"
#include "Convert.h"

namespace dsound_al {

namespace {

// A streaming ring is cut into this many segments. Half a second (at least four segments) is
// queued ahead of the cursor, but never more than a quarter of the ring, so that what the
// caller writes just behind the cursor is not queued before it is written.
constexpr DWORD kSegmentsPerRing = 32;
constexpr DWORD kMinSegmentsAhead = 4;

// Relies on a format that IsPlayableFormat accepts: a channel count other than one counts as
// stereo and a width other than 8 bits as 16, with no error.
ALenum AlFormat(const WAVEFORMATEX& f) {
  if (f.nChannels == 1) return f.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return f.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

// Failure shows only through Valid(): whichever OpenAL step fails, m_source ends as 0. The format
// pointer must not be null, and a streaming buffer needs a non-zero nBlockAlign, which is divided
// by below.
SecondaryBuffer::SecondaryBuffer(Device* device, const DSBUFFERDESC& desc)
    : m_device(device), m_flags(desc.dwFlags), m_format(*desc.lpwfxFormat) {
  m_format.cbSize = 0;
  m_alFormat = AlFormat(m_format);
  // Silence: 8-bit PCM is unsigned.
  m_data.assign(desc.dwBufferBytes, m_format.wBitsPerSample == 8 ? 0x80 : 0);
  // Drops an error left by earlier calls, so that the check below speaks for alGenSources alone.
  alGetError();
  alGenSources(1, &m_source);
  if (alGetError() != AL_NO_ERROR) {
    m_source = 0;
    return;
  }
  if (m_flags & DSBCAPS_CTRL3D) {
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(m_source, AL_REFERENCE_DISTANCE, m_minDistance);
    alSourcef(m_source, AL_MAX_DISTANCE, m_maxDistance);
    ALfloat p[3];
    ToOpenAL(0, 0, 0, p);
    alSourcefv(m_source, AL_POSITION, p);
  } else {
    // Plain buffers sit on the listener, unattenuated.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  if (Streaming()) {
    DWORD align = m_format.nBlockAlign;
    m_segmentBytes = std::max<DWORD>(align, (desc.dwBufferBytes / kSegmentsPerRing) / align * align);
    // Rounded up, so the last segment may be short. A ring of 88200 bytes with 2-byte blocks gives
    // segments of 2756 bytes and a count of 33, the last one holding 8 bytes.
    m_segmentCount = (desc.dwBufferBytes + m_segmentBytes - 1) / m_segmentBytes;
    DWORD wanted = std::max<DWORD>(kMinSegmentsAhead, (m_format.nAvgBytesPerSec / 2 + m_segmentBytes - 1) / m_segmentBytes);
    // In that example at 44100 bytes per second, half a second wants 9 segments, but a quarter of
    // 33 caps it at 8. A ring of fewer than four segments still gets one.
    int ahead = (int)std::max<DWORD>(1, std::min<DWORD>(wanted, m_segmentCount / 4));
    m_streamBuffers.resize(ahead);
    alGenBuffers(ahead, m_streamBuffers.data());
    m_free = m_streamBuffers;
  } else {
    alGenBuffers(1, &m_buffer);
    alBufferData(m_buffer, m_alFormat, m_data.data(), (ALsizei)m_data.size(), m_format.nSamplesPerSec);
    alSourcei(m_source, AL_BUFFER, (ALint)m_buffer);
  }
  // OpenAL keeps the first error until it is read, so this one check covers every call since the
  // source was made.
  if (alGetError() != AL_NO_ERROR) Detach();
}

SecondaryBuffer::~SecondaryBuffer() {
  // Must come before Detach, which clears m_device. When the device has already detached this
  // buffer the pointer is null, and the device is left alone.
  if (m_device) m_device->Forget(this);
  Detach();
}

void SecondaryBuffer::Detach() {
  // The source has to let go of its buffers first: OpenAL refuses to delete a buffer that is still
  // attached, and to change AL_BUFFER while the source plays.
  if (m_source) {
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
  }
  if (m_buffer) alDeleteBuffers(1, &m_buffer);
  if (!m_streamBuffers.empty()) alDeleteBuffers((ALsizei)m_streamBuffers.size(), m_streamBuffers.data());
  m_streamBuffers.clear();
  m_free.clear();
  m_queued.clear();
  // Zeroed names make a second Detach harmless and let the other methods answer
  // DSERR_UNINITIALIZED.
  m_source = 0;
  m_buffer = 0;
  m_playing = false;
  m_device = nullptr;
}

HRESULT SecondaryBuffer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown) {
    *out = static_cast<IDirectSoundBuffer*>(this);
  } else if (iid == IID_IDirectSound3DBuffer && (m_flags & DSBCAPS_CTRL3D)) {
    *out = static_cast<IDirectSound3DBuffer*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG SecondaryBuffer::Release() {
  // Kept in a local because the member is gone after the delete.
  ULONG count = --m_refs;
  if (count == 0) delete this;
  return count;
}

// The segment must be below m_segmentCount; past the end the unsigned subtraction would wrap.
DWORD SecondaryBuffer::SegmentBytes(DWORD segment) const {
  DWORD start = SegmentStart(segment);
  return std::min<DWORD>(m_segmentBytes, (DWORD)m_data.size() - start);
}

// Needs a free buffer. The bytes are copied here, so a later write to this part of the ring is
// heard only when the segment is queued again. m_queued mirrors the source's queue, oldest first.
void SecondaryBuffer::QueueSegment(DWORD segment) {
  ALuint b = m_free.back();
  m_free.pop_back();
  alBufferData(b, m_alFormat, m_data.data() + SegmentStart(segment), (ALsizei)SegmentBytes(segment),
               m_format.nSamplesPerSec);
  alSourceQueueBuffers(m_source, 1, &b);
  m_queued.push_back(segment);
}

// Leaves m_playing, m_position and m_nextSegment to the caller. Whoever needs the play cursor must
// read it before this call.
void SecondaryBuffer::ClearQueue() {
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, 0);  // unqueues every buffer
  m_free = m_streamBuffers;
  m_queued.clear();
  m_endQueued = false;
}

// Streaming buffers have no mixer thread of their own: every call on them keeps the source fed.
void SecondaryBuffer::Pump() {
  if (!Streaming() || !m_source || !m_playing) return;
  ALint processed = 0;
  alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
  // OpenAL hands buffers back in the order they were queued, so popping the front keeps both
  // queues in step and leaves the segment now playing at the front.
  while (processed-- > 0 && !m_queued.empty()) {
    ALuint b = 0;
    alSourceUnqueueBuffers(m_source, 1, &b);
    m_free.push_back(b);
    m_queued.pop_front();
  }
  while (!m_free.empty() && !m_endQueued) {
    QueueSegment(m_nextSegment);
    // A one-shot play stops queueing here, yet m_nextSegment still wraps to 0, so a looping Play
    // that clears m_endQueued carries on from the start of the ring.
    if (!m_looping && m_nextSegment == m_segmentCount - 1) m_endQueued = true;
    m_nextSegment = (m_nextSegment + 1) % m_segmentCount;
  }
  ALint state = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  // Reached on the first start from Play, after the source ran dry, and at the end of a one-shot
  // play. Only in the last case is nothing queued, and the next Play then begins at 0.
  if (state != AL_PLAYING) {
    if (!m_queued.empty()) {
      alSourcePlay(m_source);  // caught up after a long pause between calls
    } else {
      m_playing = false;
      m_position = 0;
    }
  }
}

HRESULT SecondaryBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
  if (!m_source) return DSERR_UNINITIALIZED;
  DWORD pos = 0;
  if (Streaming()) {
    Pump();
    if (m_playing && !m_queued.empty()) {
      ALint sample = 0;
      alGetSourcei(m_source, AL_SAMPLE_OFFSET, &sample);
      // The sample offset counts from the front of the queue and can run past the front segment if
      // playback moved on since Pump. With segment 32 starting at 88192 and an offset of 10
      // two-byte samples, 88212 wraps to 12.
      pos = (DWORD)((SegmentStart(m_queued.front()) + (uint64_t)sample * m_format.nBlockAlign) %
                    m_data.size());
    } else {
      pos = m_position;
    }
  } else {
    ALint byte = 0;
    alGetSourcei(m_source, AL_BYTE_OFFSET, &byte);
    pos = (DWORD)byte % (DWORD)m_data.size();
  }
  if (playCursor) *playCursor = pos;
  if (writeCursor) *writeCursor = pos;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (!m_source) return DSERR_UNINITIALIZED;
  bool playing;
  if (Streaming()) {
    // Pump is what notices that a one-shot play has ended, so it has to run before m_playing is
    // read.
    Pump();
    playing = m_playing;
  } else {
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    playing = state == AL_PLAYING;
  }
  if (playing) *status = DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                              LPDWORD bytes2, DWORD flags) {
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  *part1 = nullptr;
  *bytes1 = 0;
  if (part2) *part2 = nullptr;
  if (bytes2) *bytes2 = 0;
  if (!m_source) return DSERR_UNINITIALIZED;
  const DWORD size = (DWORD)m_data.size();
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // A lock past the end wraps: 1000 bytes at offset 88000 of 88200 give 200 in the first part and
  // 800 at the start of the ring. Without a place for the second part the call fails.
  DWORD first = std::min(bytes, size - offset);
  if (first < bytes && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
  *part1 = m_data.data() + offset;
  *bytes1 = first;
  if (first < bytes) {
    *part2 = m_data.data();
    *bytes2 = bytes - first;
  }
  return DS_OK;
}

// The byte counts are not needed: Lock gave out pointers straight into m_data, and a static buffer
// is uploaded whole.
HRESULT SecondaryBuffer::Unlock(LPVOID part1, DWORD, LPVOID, DWORD) {
  if (!m_source) return DSERR_UNINITIALIZED;
  if (!part1) return DSERR_INVALIDPARAM;
  if (Streaming()) return DS_OK;  // segments are taken from the ring as they are queued
  // OpenAL cannot change a buffer that a source holds, so a playing buffer cannot be rewritten.
  ALint state = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return DSERR_INVALIDCALL;
  // A paused source still holds its buffer, so it is stopped and emptied before the upload.
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, 0);
  alGetError();
  alBufferData(m_buffer, m_alFormat, m_data.data(), (ALsizei)m_data.size(), m_format.nSamplesPerSec);
  alSourcei(m_source, AL_BUFFER, (ALint)m_buffer);
  return alGetError() == AL_NO_ERROR ? DS_OK : DSERR_GENERIC;
}

HRESULT SecondaryBuffer::Play(DWORD /*reserved*/, DWORD /*priority*/, DWORD flags) {
  if (!m_source) return DSERR_UNINITIALIZED;
  m_looping = (flags & DSBPLAY_LOOPING) != 0;
  if (!Streaming()) {
    alSourcei(m_source, AL_LOOPING, m_looping ? AL_TRUE : AL_FALSE);
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a playing source from the beginning; a paused one resumes.
    if (state != AL_PLAYING) alSourcePlay(m_source);
    return DS_OK;
  }
  if (m_playing) {
    if (m_looping) m_endQueued = false;
    Pump();
    return DS_OK;
  }
  ClearQueue();
  DWORD start = m_position / m_segmentBytes;
  m_nextSegment = start;
  // Set before Pump, which does nothing while this is false.
  m_playing = true;
  ALint offset = (ALint)((m_position - SegmentStart(start)) / m_format.nBlockAlign);
  Pump();  // queues the first segments and starts the source
  // The offset needs a queue to act on, hence after Pump. Position 30000 with 2756-byte segments
  // starts in segment 10 at 27560; the remaining 2440 bytes are 1220 two-byte samples.
  if (offset > 0) alSourcei(m_source, AL_SAMPLE_OFFSET, offset);
  return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
  if (!m_source) return DSERR_UNINITIALIZED;
  if (position >= m_data.size()) return DSERR_INVALIDPARAM;
  // Rounds down to a whole block, so that channels and bytes stay aligned: 1003 becomes 1000 with
  // 4-byte blocks.
  position -= position % m_format.nBlockAlign;
  if (!Streaming()) {
    alSourcei(m_source, AL_BYTE_OFFSET, (ALint)position);
    return DS_OK;
  }
  bool playing = m_playing;
  if (playing) ClearQueue();
  // Cleared so that Play takes its starting path from the new m_position instead of treating the
  // buffer as already running.
  m_playing = false;
  m_position = position;
  return playing ? Play(0, 0, m_looping ? DSBPLAY_LOOPING : 0) : DS_OK;
}

HRESULT SecondaryBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

void SecondaryBuffer::ApplyGain() {
  ALfloat gain = VolumeToGain(m_volume);
  if ((m_flags & DSBCAPS_CTRL3D) && (m_flags & DSBCAPS_MUTE3DATMAXDISTANCE)) {
    // Both positions are in the engine's coordinates, so no axis is flipped. A sound exactly at
    // the maximum distance is still heard.
    const float* l = m_device ? m_device->ListenerPosition() : m_pos;
    float dx = m_pos[0] - l[0], dy = m_pos[1] - l[1], dz = m_pos[2] - l[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > m_maxDistance) gain = 0.0f;
  }
  alSourcef(m_source, AL_GAIN, gain);
}

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
  if (!m_source) return DSERR_UNINITIALIZED;
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  m_volume = volume;
  ApplyGain();
  return DS_OK;
}

HRESULT SecondaryBuffer::Stop() {
  if (!m_source) return DSERR_UNINITIALIZED;
  if (!Streaming()) {
    alSourcePause(m_source);  // DirectSound keeps the position of a stopped buffer
    return DS_OK;
  }
  if (m_playing) {
    DWORD pos = 0;
    // Read before ClearQueue, because the cursor is worked out from the queue. If a one-shot play
    // has just ended, this yields 0.
    GetCurrentPosition(&pos, nullptr);
    ClearQueue();
    m_playing = false;
    m_position = pos;
  }
  return DS_OK;
}

HRESULT SecondaryBuffer::SetMaxDistance(D3DVALUE distance, DWORD apply) {
  if (!m_source) return DSERR_UNINITIALIZED;
  // Written this way round to refuse NaN as well as zero and negative values.
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  m_pendingMax = distance;
  m_pending = true;
  if (apply == DS3D_IMMEDIATE) Commit3D();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetMinDistance(D3DVALUE distance, DWORD apply) {
  if (!m_source) return DSERR_UNINITIALIZED;
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  m_pendingMin = distance;
  m_pending = true;
  if (apply == DS3D_IMMEDIATE) Commit3D();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
  if (!m_source) return DSERR_UNINITIALIZED;
  m_pendingPos[0] = x;
  m_pendingPos[1] = y;
  m_pendingPos[2] = z;
  m_pending = true;
  // An immediate commit also applies distances deferred earlier, since all pending values share
  // one flag.
  if (apply == DS3D_IMMEDIATE) Commit3D();
  return DS_OK;
}

void SecondaryBuffer::Commit3D() {
  if (!m_source || !(m_flags & DSBCAPS_CTRL3D)) return;
  if (m_pending) {
    for (int i = 0; i < 3; ++i) m_pos[i] = m_pendingPos[i];
    m_minDistance = m_pendingMin;
    m_maxDistance = m_pendingMax;
    ALfloat p[3];
    ToOpenAL(m_pos[0], m_pos[1], m_pos[2], p);
    alSourcefv(m_source, AL_POSITION, p);
    alSourcef(m_source, AL_REFERENCE_DISTANCE, m_minDistance);
    // OpenAL gets a maximum no smaller than the minimum, while m_maxDistance keeps the caller's
    // value for the mute: with 10 and 5, OpenAL gets 10 and the mute starts beyond 5.
    alSourcef(m_source, AL_MAX_DISTANCE, std::max(m_minDistance, m_maxDistance));
    m_pending = false;
  }
  // Runs even with nothing pending, because the listener may have moved and changed the mute.
  ApplyGain();
}

}  // namespace dsound_al
