// COM start-up and the one class the engine creates.
#include <objbase.h>

#include <dshow.h>

#include "FilterGraph.h"

const CLSID CLSID_FilterGraph = {0xE436EBB3, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const IID IID_IGraphBuilder = {0x56A868A9, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const IID IID_IMediaControl = {0x56A868B1, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const IID IID_IMediaSeeking = {0x36B73880, 0xC2C8, 0x11CF, {0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60}};
const IID IID_IBasicAudio = {0x56A868B3, 0x0AD4, 0x11CE, {0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};

namespace {
// Both values belong to the calling thread. t_comModel counts for something only while t_comInits
// is above zero.
thread_local int t_comInits = 0;
thread_local DWORD t_comModel = COINIT_APARTMENTTHREADED;
}  // namespace

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD model) {
  // Keeps the apartment bit alone, so other flags are ignored: 0x6 becomes 0x2, and 0x4 becomes
  // 0x0, the multithreaded model.
  model &= COINIT_APARTMENTTHREADED;
  if (t_comInits > 0 && model != t_comModel) return RPC_E_CHANGED_MODE;
  t_comModel = model;
  return t_comInits++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // A surplus call is ignored, so the count cannot go negative.
  if (t_comInits > 0) --t_comInits;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (t_comInits == 0) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  // Either in-process bit is enough.
  if (!(context & CLSCTX_INPROC) || !(clsid == CLSID_FilterGraph)) return REGDB_E_CLASSNOTREG;
  auto* graph = new dshow_sf::FilterGraph();
  HRESULT hr = graph->QueryInterface(iid, out);
  // The graph is born with one reference. After a successful QueryInterface the caller's is the
  // one left; after a failed one this deletes the graph.
  graph->Release();
  return hr;
}
