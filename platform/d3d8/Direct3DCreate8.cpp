// The backend switch: OpenGL by default, the recording backend once a test selects it.
#include <deque>
#include <mutex>

#include "common/Direct3D.h"
#include "common/Journal.h"
#include "d3d8.h"
#include "d3d8_recording.h"

namespace d3d8 {
void SelectRecording(bool on);

namespace {
// The lock guards all the other fields. The two queues start as copies of the lists in config and
// shrink as results are handed out.
struct Selection {
  std::mutex lock;
  bool recording = false;
  D3D8RecordingConfig config;
  std::deque<HRESULT> createResults;
  std::deque<HRESULT> resetResults;
};

Selection& Selected() {
  static Selection s;
  return s;
}

// Takes the oldest result; the caller must hold the lock. A queue of one failure gives that
// failure once, then S_OK for each later call.
HRESULT Next(std::deque<HRESULT>& queue) {
  if (queue.empty()) return S_OK;
  HRESULT hr = queue.front();
  queue.pop_front();
  return hr;
}
}  // namespace

HRESULT NextCreateDeviceResult() {
  Selection& s = Selected();
  std::lock_guard<std::mutex> guard(s.lock);
  return Next(s.createResults);
}

HRESULT NextResetResult() {
  Selection& s = Selected();
  std::lock_guard<std::mutex> guard(s.lock);
  return Next(s.resetResults);
}

}  // namespace d3d8

void D3D8UseRecordingBackend(const D3D8RecordingConfig& config) {
  d3d8::Selection& s = d3d8::Selected();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.recording = true;
    s.config = config;
    // Assigning replaces what an earlier selection left unused, so each selection starts with its
    // full lists.
    s.createResults.assign(config.adapter.createDeviceResults.begin(), config.adapter.createDeviceResults.end());
    s.resetResults.assign(config.adapter.resetResults.begin(), config.adapter.resetResults.end());
  }
  // Called after the block has ended, so the lock is not held during the call.
  d3d8::SelectRecording(true);
}

void D3D8UseOpenGLBackend() {
  d3d8::Selection& s = d3d8::Selected();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.recording = false;
    s.createResults.clear();
    s.resetResults.clear();
  }
  d3d8::SelectRecording(false);
}

bool D3D8RecordingActive() { return d3d8::RecordingSelected(); }

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  d3d8::Selection& s = d3d8::Selected();
  D3D8RecordingConfig config;
  bool recording;
  {
    // Flag and config are copied together under the lock, so they belong to the same selection
    // while the object is created without it.
    std::lock_guard<std::mutex> guard(s.lock);
    recording = s.recording;
    config = s.config;
  }
  if (recording) {
    if (config.failDirect3DCreate) return nullptr;
    return d3d8::CreateRecordingDirect3D(config);
  }
  return d3d8::CreateOpenGLDirect3D();
}
