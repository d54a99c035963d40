// A music file through the music graph, as a track plays it: its source rendered, its length
// and position read, played from the start for a while on OpenAL's loopback device, seeked to the
// middle and stopped and run again. libsndfile reads it by its content, whatever its name.
#include <cstdint>
#include <string>

#include <dshow.h>

#include "FuzzSound.h"

namespace {

void Play(IGraphBuilder* graph, IMediaControl* control, IMediaSeeking* seeking) {
  static const WCHAR kFile[] = u"Music\\t.flac";
  static const WCHAR kOutput[] = u"Output";
  IBaseFilter* source = nullptr;
  if (FAILED(graph->AddSourceFilter(kFile, kFile, &source))) return;
  IPin* pin = nullptr;
  if (SUCCEEDED(source->FindPin(kOutput, &pin)) && SUCCEEDED(graph->Render(pin))) {
    LONGLONG current = 0, stop = 0;
    seeking->GetPositions(&current, &stop);
    LONGLONG start = 0;
    seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    control->Run();
    fuzzing::PlayFor(1.5, 0.25);
    seeking->GetPositions(&current, &stop);
    LONGLONG middle = stop / 2;
    seeking->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    control->Stop();
    control->Run();
    fuzzing::PlayFor(0.5, 0.25);
    seeking->GetPositions(&current, &stop);
    control->Stop();
  }
  if (pin) pin->Release();
  source->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::LoopbackSound();
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  scratch.Write("Music/t.flac", fuzzing::Bytes(data, size));
  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IMediaSeeking* seeking = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, (void**)&graph)) ||
      FAILED(graph->QueryInterface(IID_IMediaControl, (void**)&control)) ||
      FAILED(graph->QueryInterface(IID_IMediaSeeking, (void**)&seeking)))
    abort();
  fuzzing::Handle([&] { Play(graph, control, seeking); });
  seeking->Release();
  control->Release();
  graph->Release();
  scratch.Clear();
  return 0;
}
