/*
 * Plays a music file through a DirectShow filter graph. Init builds the graph with its control,
 * seeking and audio interfaces, Load renders a file into it and moves the state to STATE_STOPPED,
 * and Play runs it from the start. The end is found by comparing positions, so a looping track
 * starts again only when Update is called.
 */
#include "sound/DShowMusic.h"

#include <cstring>

#include "sound/DSSoundSystem.h"
#include "win32/paths.h"

DShowMusic::~DShowMusic() { ReleaseGraph(); }

// Null pointers are skipped and all are cleared at the end, so this can run again, as it does when
// the destructor follows StopForRelease.
void DShowMusic::ReleaseGraph() {
  if (m_source) m_source->Release();
  if (m_audio) m_audio->Release();
  if (m_seeking) m_seeking->Release();
  if (m_control) {
    m_control->Stop();
    m_control->Release();
  }
  if (m_graph) m_graph->Release();
  m_source = nullptr;
  m_audio = nullptr;
  m_seeking = nullptr;
  m_control = nullptr;
  m_graph = nullptr;
}

void DShowMusic::StopForRelease() {
  ReleaseGraph();
  m_state = STATE_EMPTY;
}

bool DShowMusic::Init(uint32_t flags) {
  m_manager->DeleteMusic();
  // Music stays off until every interface is there; if one is missing, Load refuses.
  m_manager->SetMusicEnabled(false);
  m_state = STATE_EMPTY;
  if (!(flags & 4)) return true;
  // COM must already be initialized on the calling thread, or this fails and Init gives false.
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, (void**)&m_graph)) ||
      FAILED(m_graph->QueryInterface(IID_IMediaControl, (void**)&m_control)) ||
      FAILED(m_graph->QueryInterface(IID_IMediaSeeking, (void**)&m_seeking)) ||
      FAILED(m_graph->QueryInterface(IID_IBasicAudio, (void**)&m_audio))) {
    ReleaseGraph();
    return false;
  }
  m_manager->SetMusicEnabled(true);
  if (!SetVolume(m_manager->GetMusicVolume())) {
    ReleaseGraph();
    return false;
  }
  return true;
}

bool DShowMusic::Load(const char* file) {
  if (!m_manager->IsReady() || !m_manager->IsMusicEnabled()) return false;
  if (!file || !FileExists(file)) {
    ReleaseGraph();
    return false;
  }
  if (!m_graph || !m_control || !m_seeking) return false;
  // The ANSI name widened byte by byte; the graph narrows it back the same way.
  WCHAR name[MAX_PATH];
  size_t n = std::strlen(file);
  if (n >= MAX_PATH) return false;
  // The unsigned char cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. Running to
  // n inclusive copies the NUL.
  for (size_t i = 0; i <= n; ++i) name[i] = (WCHAR)(unsigned char)file[i];
  if (FAILED(m_graph->AddSourceFilter(name, name, &m_source))) return false;
  IPin* pin = nullptr;
  static const WCHAR kOutput[] = u"Output";
  if (FAILED(m_source->FindPin(kOutput, &pin))) return false;
  // The graph has to be stopped before its filters can be disconnected and rendered anew.
  if (FAILED(m_control->Stop())) {
    pin->Release();
    return false;
  }
  // Taking every filter out and back breaks the connections left from an earlier file.
  IEnumFilters* filters = nullptr;
  if (SUCCEEDED(m_graph->EnumFilters(&filters))) {
    IBaseFilter* f = nullptr;
    while (filters->Next(1, &f, nullptr) == S_OK) {
      m_graph->RemoveFilter(f);
      m_graph->AddFilter(f, nullptr);
      f->Release();
    }
    filters->Release();
  }
  HRESULT hr = m_graph->Render(pin);
  pin->Release();
  if (FAILED(hr)) return false;
  // The graph keeps its own reference on a filter it contains, so this one is no longer needed.
  m_source->Release();
  m_source = nullptr;
  LONGLONG start = 0;
  if (FAILED(m_seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning)))
    return false;
  m_state = STATE_STOPPED;
  BecomeCurrent(file);
  return true;
}

// A fade-in is not rendered: the track starts at its volume at once, so it always plays and
// always stops.
bool DShowMusic::Play(bool loop, float /*fadeInSeconds*/, bool releaseWhenDone) {
  // Refuses a track that is already playing as well as one with nothing loaded.
  if (m_state != STATE_STOPPED || !m_audio) return false;
  SetVolume(m_volume);
  m_state = STATE_PLAYING;
  if (m_seeking && m_control) {
    // Rewinds first, since a stopped graph keeps its position; the stop position is left as it is.
    LONGLONG start = 0;
    m_seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (FAILED(m_control->Run())) {
      m_state = STATE_STOPPED;
      return false;
    }
  }
  m_looping = loop;
  m_releaseWhenDone = releaseWhenDone;
  return true;
}

bool DShowMusic::Stop() {
  if (m_state == STATE_EMPTY || m_state == STATE_STOPPED) return true;
  if (m_control) m_control->Stop();
  m_state = STATE_STOPPED;
  return true;
}

bool DShowMusic::IsPlaying() {
  if (m_state != STATE_PLAYING || !m_seeking) return false;
  LONGLONG current = 0, stop = 0;
  // A failed position read counts as the end here, whereas Update leaves the track playing.
  if (SUCCEEDED(m_seeking->GetPositions(&current, &stop)) && current < stop) return true;
  m_state = STATE_STOPPED;
  return false;
}

bool DShowMusic::Update() {
  if (m_state != STATE_PLAYING || !m_seeking) return false;
  LONGLONG current = 0, stop = 0;
  if (FAILED(m_seeking->GetPositions(&current, &stop))) return true;
  if (current >= stop) {
    // Set before the restart, because Play accepts only STATE_STOPPED.
    m_state = STATE_STOPPED;
    if (m_looping && !m_releaseWhenDone) return Play(true, 0.0f, false);
  }
  return true;
}

bool DShowMusic::SetVolume(float volume) {
  // DirectShow takes attenuation in hundredths of a decibel, from 0 for full volume to -10000 for
  // silence, so the sign is forced negative: 600 and -600 both mean -6 dB.
  if (volume > 0.0f) volume = -volume;
  if (!m_audio) return false;
  HRESULT hr = m_audio->put_Volume((long)volume);
  if (hr == E_INVALIDARG || hr == E_FAIL || FAILED(hr)) return false;
  // Kept only once the graph has accepted it; Play applies it again.
  m_volume = volume;
  return true;
}
