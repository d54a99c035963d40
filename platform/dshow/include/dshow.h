// The DirectShow music graph: a file source, its rendering, run and stop, seeking and volume.
// Decoded with libsndfile into a streamed OpenAL source on the current OpenAL context (the one
// DirectSoundCreate made); the stream is fed whenever the graph is asked for its positions.
#pragma once

#include <objbase.h>

typedef char16_t WCHAR;
typedef const WCHAR* LPCWSTR;
typedef int64_t LONGLONG;
typedef LONGLONG REFERENCE_TIME;  // 100-nanosecond units

#define VFW_E_NOT_FOUND ((HRESULT)0x80040216)
#define VFW_E_CANNOT_RENDER ((HRESULT)0x80040218)
#define VFW_E_NO_AUDIO_HARDWARE ((HRESULT)0x80040256)
#define VFW_E_UNSUPPORTED_STREAM ((HRESULT)0x80040265)

#define AM_SEEKING_NoPositioning 0x0
#define AM_SEEKING_AbsolutePositioning 0x1

extern const CLSID CLSID_FilterGraph;
extern const IID IID_IGraphBuilder;
extern const IID IID_IMediaControl;
extern const IID IID_IMediaSeeking;
extern const IID IID_IBasicAudio;

class IPin : public IUnknown {};

class IBaseFilter : public IUnknown {
 public:
  // The file source has one pin, "Output".
  virtual HRESULT FindPin(LPCWSTR id, IPin** out) = 0;
};

class IEnumFilters : public IUnknown {
 public:
  // S_OK when count filters were returned, S_FALSE when fewer.
  virtual HRESULT Next(ULONG count, IBaseFilter** filters, ULONG* fetched) = 0;
  virtual HRESULT Reset() = 0;
};

class IFilterGraph : public IUnknown {
 public:
  virtual HRESULT AddFilter(IBaseFilter* filter, LPCWSTR name) = 0;
  // A filter taken out loses its connections.
  virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
  virtual HRESULT EnumFilters(IEnumFilters** out) = 0;
};

class IGraphBuilder : public IFilterGraph {
 public:
  // Renders a source's output pin to the audio output (the graph plays one rendered stream).
  virtual HRESULT Render(IPin* pin) = 0;
  virtual HRESULT AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** out) = 0;
};

class IMediaControl : public IUnknown {
 public:
  virtual HRESULT Run() = 0;
  virtual HRESULT Stop() = 0;
};

class IMediaSeeking : public IUnknown {
 public:
  virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
  virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) = 0;
};

class IBasicAudio : public IUnknown {
 public:
  // Hundredths of a decibel, -10000 to 0.
  virtual HRESULT put_Volume(long volume) = 0;
};
