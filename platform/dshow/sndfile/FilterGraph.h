// The music graph: file sources decoded by libsndfile, one of them rendered into a streamed
// OpenAL source.
#pragma once

#include <AL/al.h>
#include <sndfile.h>

#include <dshow.h>

#include <deque>
#include <string>
#include <vector>

namespace dshow_sf {

// Needed ahead of its definition: the pin points to the filter, while the filter contains the pin.
class SourceFilter;

class OutputPin final : public IPin {
 public:
  explicit OutputPin(SourceFilter* filter) : m_filter(filter) {}
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  SourceFilter* Filter() const { return m_filter; }

 private:
  // Takes no reference of its own; the pin is a member of this filter and cannot outlive it.
  SourceFilter* m_filter;
};

// Owns the open sound file and closes it when the last reference goes. The file has a single read
// position, moved by the graph's decoding and seeking.
class SourceFilter final : public IBaseFilter {
 public:
  // Null when libsndfile cannot read the file.
  static SourceFilter* Open(const std::string& path, HRESULT* error);

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;
  HRESULT FindPin(LPCWSTR id, IPin** out) override;

  SNDFILE* File() const { return m_file; }
  const SF_INFO& Info() const { return m_info; }

 private:
  SourceFilter(SNDFILE* file, const SF_INFO& info) : m_file(file), m_info(info), m_pin(this) {}
  // Private, so that filters live on the heap and end through Release.
  ~SourceFilter();
  ULONG m_refs = 1;
  SNDFILE* m_file;
  SF_INFO m_info;
  OutputPin m_pin;
};

class FilterGraph final : public IGraphBuilder, public IMediaControl, public IMediaSeeking, public IBasicAudio {
 public:
  FilterGraph() = default;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override;

  HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) override;
  HRESULT RemoveFilter(IBaseFilter* filter) override;
  HRESULT EnumFilters(IEnumFilters** out) override;
  HRESULT Render(IPin* pin) override;
  HRESULT AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** out) override;

  HRESULT Run() override;
  HRESULT Stop() override;

  HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override;
  HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

  HRESULT put_Volume(long volume) override;

 private:
  ~FilterGraph();
  void Disconnect();
  void ClearQueue();
  void SeekFrame(int64_t frame);
  void Pump();
  // A stream that does not tell its length (libsndfile then gives the largest count) ends where
  // its decoding runs out; until then its end is the last frame there can be.
  int64_t EndFrame() const;
  int64_t CurrentFrame();

  ULONG m_refs = 1;
  // One reference held for each entry.
  std::vector<SourceFilter*> m_filters;
  // Holds a reference besides the list's; null when nothing is rendered.
  SourceFilter* m_rendered = nullptr;
  // 0 until a Render has succeeded in making it.
  ALuint m_source = 0;
  std::vector<ALuint> m_buffers;
  // The members of m_buffers not queued on the source.
  std::vector<ALuint> m_free;
  std::deque<int64_t> m_queuedFrames;  // frames in each queued buffer
  int64_t m_frontFrame = 0;            // stream frame where the first queued buffer starts
  // Once SeekFrame or Pump is done, this equals m_frontFrame plus the sum of m_queuedFrames.
  int64_t m_decodeFrame = 0;           // next frame to decode
  // Stays set when the stream reaches its end, so a seek back resumes playing.
  bool m_running = false;
  bool m_ended = false;                // the decoder has nothing more
  long m_volume = 0;
  std::vector<short> m_scratch;
};

}  // namespace dshow_sf
