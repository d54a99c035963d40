/*
 * Streams one decoded sound file at a time through a small ring of OpenAL buffers. A file becomes
 * a reference-counted filter in the graph's list; rendering that filter's pin ties it to the
 * graph's single OpenAL source, and running lets Pump recycle played buffers and decode into them.
 * Position is kept in frames: the start of the queue plus the source's offset, turned into media
 * time only at the interface. Run, Stop, GetPositions and SetPositions all call Pump, so a caller
 * has to keep asking for positions while music plays.
 */
#include "FilterGraph.h"

#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "win32/paths.h"

namespace dshow_sf {

namespace {

constexpr int kBuffers = 4;
constexpr int kBufferMillis = 250;  // four of them: a second queued ahead

constexpr LONGLONG kUnitsPerSecond = 10000000;  // media time counts 100 ns units
constexpr LONGLONG kLongest = std::numeric_limits<LONGLONG>::max();
constexpr int64_t kLastFrame = std::numeric_limits<int64_t>::max();

// Whole seconds first, so that no count or rate overflows; what does not fit is the longest.
LONGLONG FramesToTime(int64_t frames, int64_t rate) {
  // The limit is tested on whole seconds, which leaves room for the fraction added below. At 44100
  // Hz, 66150 frames are 1 second and 22050 frames over: 10000000 + 5000000 = 15000000 units.
  if (frames / rate >= kLongest / kUnitsPerSecond) return kLongest;
  return frames / rate * kUnitsPerSecond + frames % rate * kUnitsPerSecond / rate;
}

// Both conversions round down, so a round trip can land one frame early: at 44100 Hz frame 1
// becomes 226 units, and 226 units become frame 0.
int64_t TimeToFrames(LONGLONG time, int64_t rate) {
  if (time / kUnitsPerSecond >= kLastFrame / rate) return kLastFrame;
  return time / kUnitsPerSecond * rate + time % kUnitsPerSecond * rate / kUnitsPerSecond;
}

// The engine widens ANSI names byte by byte; narrowing back gives the bytes it started from.
std::string Narrow(LPCWSTR text) {
  std::string out;
  if (text)
    for (; *text; ++text) out += (char)(*text & 0xFF);
  return out;
}

bool EqualsAscii(LPCWSTR a, const char* b) {
  if (!a) return false;
  // The loop stops at the shorter string, so the final test has to see both ended; otherwise "Out"
  // would match "Output".
  for (; *a && *b; ++a, ++b)
    if (*a != (WCHAR)(unsigned char)*b) return false;
  return *a == 0 && *b == 0;
}

// Walks a snapshot of the graph's list. It holds a reference on each filter, so filters can be
// added to or removed from the graph while an enumeration is open.
class FilterEnum final : public IEnumFilters {
 public:
  explicit FilterEnum(const std::vector<SourceFilter*>& filters) : m_filters(filters) {
    for (auto* f : m_filters) f->AddRef();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  HRESULT Next(ULONG count, IBaseFilter** filters, ULONG* fetched) override {
    if (!filters) return E_POINTER;
    ULONG n = 0;
    // The position carries over between calls: with three filters and a count of 2, the first call
    // returns two and S_OK, the second returns one and S_FALSE. The caller releases each filter it
    // gets.
    for (; n < count && m_next < m_filters.size(); ++n, ++m_next) {
      filters[n] = m_filters[m_next];
      filters[n]->AddRef();
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_next = 0;
    return S_OK;
  }

 private:
  ~FilterEnum() {
    for (auto* f : m_filters) f->Release();
  }
  ULONG m_refs = 1;
  std::vector<SourceFilter*> m_filters;
  size_t m_next = 0;
};

}  // namespace

// The pin lives inside its filter and shares its count.
HRESULT OutputPin::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
  *out = static_cast<IUnknown*>(this);
  AddRef();
  return S_OK;
}
ULONG OutputPin::AddRef() { return m_filter->AddRef(); }
ULONG OutputPin::Release() { return m_filter->Release(); }

SourceFilter* SourceFilter::Open(const std::string& path, HRESULT* error) {
  if (!FileExists(path.c_str())) {
    *error = VFW_E_NOT_FOUND;
    return nullptr;
  }
  // libsndfile wants the format field zero when opening for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(ResolvePath(path.c_str()).c_str(), SFM_READ, &info);
  if (!file) {
    *error = VFW_E_UNSUPPORTED_STREAM;
    return nullptr;
  }
  // Pump has buffer formats for mono and stereo only, and the time conversions divide by the
  // sample rate. No filter owns the handle yet, so it is closed here.
  if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
    sf_close(file);
    *error = VFW_E_UNSUPPORTED_STREAM;
    return nullptr;
  }
  *error = S_OK;
  return new SourceFilter(file, info);
}

SourceFilter::~SourceFilter() { sf_close(m_file); }

HRESULT SourceFilter::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(iid == IID_IUnknown)) return E_NOINTERFACE;
  *out = static_cast<IUnknown*>(this);
  AddRef();
  return S_OK;
}

ULONG SourceFilter::Release() {
  ULONG n = --m_refs;
  if (n == 0) delete this;
  return n;
}

HRESULT SourceFilter::FindPin(LPCWSTR id, IPin** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!EqualsAscii(id, "Output")) return VFW_E_NOT_FOUND;
  *out = &m_pin;
  m_pin.AddRef();
  return S_OK;
}

// The graph.

HRESULT FilterGraph::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Each interface is a separate base with its own address. IUnknown is given out through
  // IGraphBuilder every time, so that comparing two IUnknown pointers identifies the object.
  if (iid == IID_IUnknown || iid == IID_IGraphBuilder)
    *out = static_cast<IGraphBuilder*>(this);
  else if (iid == IID_IMediaControl)
    *out = static_cast<IMediaControl*>(this);
  else if (iid == IID_IMediaSeeking)
    *out = static_cast<IMediaSeeking*>(this);
  else if (iid == IID_IBasicAudio)
    *out = static_cast<IBasicAudio*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG FilterGraph::Release() {
  ULONG n = --m_refs;
  if (n == 0) delete this;
  return n;
}

FilterGraph::~FilterGraph() {
  // Has to come first: OpenAL refuses to delete buffers that are still attached to a source.
  Disconnect();
  if (m_source) alDeleteSources(1, &m_source);
  if (!m_buffers.empty()) alDeleteBuffers((ALsizei)m_buffers.size(), m_buffers.data());
  for (auto* f : m_filters) f->Release();
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR /*name*/) {
  // Only this implementation's own filters can be decoded; a null or foreign filter fails the
  // cast. Refusing duplicates keeps one list entry, and one reference, per filter.
  auto* source = dynamic_cast<SourceFilter*>(filter);
  if (!source) return E_INVALIDARG;
  if (std::find(m_filters.begin(), m_filters.end(), source) != m_filters.end()) return E_INVALIDARG;
  source->AddRef();
  m_filters.push_back(source);
  return S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) {
  auto it = std::find(m_filters.begin(), m_filters.end(), filter);
  if (it == m_filters.end()) return VFW_E_NOT_FOUND;
  if (*it == m_rendered) Disconnect();
  // The pointer is copied because erasing invalidates the iterator, and released last because that
  // may destroy the filter.
  SourceFilter* f = *it;
  m_filters.erase(it);
  f->Release();
  return S_OK;
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** out) {
  if (!out) return E_POINTER;
  *out = new FilterEnum(m_filters);
  return S_OK;
}

HRESULT FilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR /*name*/, IBaseFilter** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  HRESULT hr = S_OK;
  SourceFilter* filter = SourceFilter::Open(Narrow(file), &hr);
  if (!filter) return hr;
  m_filters.push_back(filter);  // the graph's reference
  filter->AddRef();
  *out = filter;
  return S_OK;
}

HRESULT FilterGraph::Render(IPin* pin) {
  auto* output = dynamic_cast<OutputPin*>(pin);
  if (!output) return E_POINTER;
  SourceFilter* filter = output->Filter();
  if (std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end()) return VFW_E_NOT_FOUND;
  if (!alcGetCurrentContext()) return VFW_E_NO_AUDIO_HARDWARE;
  if (!m_source) {
    // Clears any earlier error, so that the check below reports only on these two creations.
    alGetError();
    alGenSources(1, &m_source);
    m_buffers.resize(kBuffers);
    alGenBuffers(kBuffers, m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
      if (m_source) alDeleteSources(1, &m_source);
      m_source = 0;
      return VFW_E_CANNOT_RENDER;
    }
    // Music plays on the listener, not in the scene.
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
  }
  // Drops the previous stream and leaves the graph stopped, so Run is needed after each Render.
  // Rendering the same filter again is fine, as the list still holds a reference to it.
  Disconnect();
  m_rendered = filter;
  m_rendered->AddRef();
  m_free = m_buffers;
  // Applies a volume set before the source existed. -2000 gives 10^-1 = 0.1; -10000 would still
  // give 0.00001, so it is forced to silence.
  alSourcef(m_source, AL_GAIN, m_volume <= -10000 ? 0.0f : (ALfloat)std::pow(10.0, m_volume / 2000.0));
  SeekFrame(0);
  return S_OK;
}

void FilterGraph::Disconnect() {
  ClearQueue();
  m_running = false;
  if (m_rendered) m_rendered->Release();
  m_rendered = nullptr;
}

void FilterGraph::ClearQueue() {
  if (!m_source) return;
  // The source must be stopped before its buffers can be detached. Setting buffer 0 then empties
  // the whole queue at once, so every buffer is free again. The frame counters are left to
  // SeekFrame.
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, 0);
  m_free = m_buffers;
  m_queuedFrames.clear();
}

void FilterGraph::SeekFrame(int64_t frame) {
  ClearQueue();
  if (!m_rendered) return;
  // A target past the end lands on the end, where the next decode returns nothing and sets m_ended
  // again. If the file cannot seek there, playback falls back to the start.
  frame = std::max<int64_t>(0, std::min<int64_t>(frame, m_rendered->Info().frames));
  if (sf_seek(m_rendered->File(), frame, SEEK_SET) < 0) frame = 0, sf_seek(m_rendered->File(), 0, SEEK_SET);
  m_frontFrame = m_decodeFrame = frame;
  m_ended = false;
}

// No thread feeds the source: the graph decodes ahead whenever it is asked where it stands.
void FilterGraph::Pump() {
  // Queued audio lasts about a second, so calls further apart than that leave a gap in the music.
  if (!m_running || !m_rendered || !m_source) return;
  ALint processed = 0;
  alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0 && !m_queuedFrames.empty()) {
    ALuint b = 0;
    alSourceUnqueueBuffers(m_source, 1, &b);
    m_free.push_back(b);
    // Each buffer's own count is used because the last one decoded may be short. At 44100 Hz a
    // full one holds 11025 frames, so two played buffers move the front by 22050.
    m_frontFrame += m_queuedFrames.front();
    m_queuedFrames.pop_front();
  }
  const SF_INFO& info = m_rendered->Info();
  // The minimum of 1 matters for rates under 4 Hz, where the division gives 0.
  const sf_count_t chunk = std::max<sf_count_t>(1, sf_count_t(info.samplerate) * kBufferMillis / 1000);
  m_scratch.resize((size_t)chunk * info.channels);
  while (!m_free.empty() && !m_ended) {
    sf_count_t got = sf_readf_short(m_rendered->File(), m_scratch.data(), chunk);
    if (got <= 0) {
      m_ended = true;
      break;
    }
    ALuint b = m_free.back();
    m_free.pop_back();
    alBufferData(b, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_scratch.data(),
                 (ALsizei)(got * info.channels * sizeof(short)), info.samplerate);
    alSourceQueueBuffers(m_source, 1, &b);
    m_queuedFrames.push_back(got);
    m_decodeFrame += got;
  }
  // Done after refilling: a source that ran dry has stopped by itself and does not resume when
  // buffers are queued. This also makes the first start.
  ALint state = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && !m_queuedFrames.empty()) alSourcePlay(m_source);
}

// Callers make sure that a filter is rendered.
int64_t FilterGraph::EndFrame() const {
  const sf_count_t frames = m_rendered->Info().frames;
  if (frames != SF_COUNT_MAX) return frames;
  return m_ended ? m_decodeFrame : kLastFrame;
}

int64_t FilterGraph::CurrentFrame() {
  if (!m_rendered) return 0;
  if (m_queuedFrames.empty()) {
    // Everything decoded has played: the end, wherever the file's length said it was.
    return m_ended ? std::max<int64_t>(m_frontFrame, EndFrame()) : m_frontFrame;
  }
  // The offset counts from the first buffer still queued, played ones included, so it adds
  // straight to m_frontFrame: 22050 + 5000 is frame 27050.
  ALint offset = 0;
  alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
  return std::min(m_frontFrame + offset, m_decodeFrame);
}

HRESULT FilterGraph::Run() {
  // With nothing rendered this still succeeds, but the graph stays stopped.
  m_running = m_rendered != nullptr;
  Pump();
  return S_OK;
}

HRESULT FilterGraph::Stop() {
  if (m_running) {
    // The position must be read before SeekFrame empties the queue, since the source's offset is
    // lost with it. Audio decoded ahead is dropped and decoded again on the next run.
    Pump();
    int64_t frame = CurrentFrame();
    m_running = false;
    SeekFrame(frame);  // a later run goes on from here
  }
  return S_OK;
}

HRESULT FilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop) {
  if (!m_rendered) return E_UNEXPECTED;
  // Refreshes the counters before they are read, and feeds the stream. Either output may be null.
  Pump();
  const int64_t rate = m_rendered->Info().samplerate;
  if (current) *current = FramesToTime(CurrentFrame(), rate);
  if (stop) *stop = FramesToTime(EndFrame(), rate);
  return S_OK;
}

HRESULT FilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* /*stop*/,
                                  DWORD stopFlags) {
  if (!m_rendered) return E_UNEXPECTED;
  if (stopFlags != AM_SEEKING_NoPositioning) return E_NOTIMPL;
  // The low two bits hold the positioning mode; other flags are ignored.
  if ((currentFlags & 0x3) == AM_SEEKING_NoPositioning) return S_OK;
  if ((currentFlags & 0x3) != AM_SEEKING_AbsolutePositioning || !current || *current < 0)
    return E_INVALIDARG;
  SeekFrame(TimeToFrames(*current, m_rendered->Info().samplerate));
  // Seeking stopped the source but kept m_running, so a running graph refills and plays on at
  // once, while a stopped one waits for Run.
  Pump();
  return S_OK;
}

HRESULT FilterGraph::put_Volume(long volume) {
  if (volume < -10000 || volume > 0) return E_INVALIDARG;
  // Kept even without a source, for Render to apply.
  m_volume = volume;
  if (m_source)
    alSourcef(m_source, AL_GAIN, volume <= -10000 ? 0.0f : (ALfloat)std::pow(10.0, volume / 2000.0));
  return S_OK;
}

}  // namespace dshow_sf
