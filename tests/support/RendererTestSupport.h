// Shared by the renderer's suites: a renderer on the recording backend, started in a temporary
// working folder (for "D3DDevice.LOG"), with every message box and debugger line caught.
#pragma once

#include <d3d8.h>
#include <d3d8_recording.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/D3DDevice.h"
#include "Graphics/D3DLightInfo.h"
#include "Graphics/D3DRenderer.h"
#include "Graphics/IGraphicsRenderer.h"
#include "support/TestSupport.h"
#include "win32/debug.h"

// Fields not set here keep the defaults of DisplaySettings.
inline DisplaySettings WindowedSettings(uint32_t width = 800, uint32_t height = 600, uint32_t depth = 2) {
  DisplaySettings settings;
  settings.width = width;
  settings.height = height;
  settings.colourDepth = depth;
  settings.windowed = true;
  return settings;
}

// Differs from WindowedSettings in the windowed flag alone, so a test can compare the two modes
// with all else equal.
inline DisplaySettings FullScreenSettings(uint32_t width = 800, uint32_t height = 600, uint32_t depth = 2) {
  DisplaySettings settings = WindowedSettings(width, height, depth);
  settings.windowed = false;
  return settings;
}

// The journal lines from the first one that starts with `from` (all of them when empty).
inline std::vector<std::string> JournalFrom(const std::string& from) {
  // Works on a copy of the journal. The match is on the start of a line, and the result is empty
  // when no line matches.
  std::vector<std::string> lines = D3D8Journal();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(from, 0) == 0) return std::vector<std::string>(lines.begin() + long(i), lines.end());
  return {};
}

// The recording must be in place before the renderer is fetched, so it is a member and GetRenderer
// waits for the constructor body. Members are destroyed in reverse: the working directory guard
// goes before the folder it points into, and the recording goes last.
class RendererFixture {
 public:
  explicit RendererFixture(const D3D8RecordingConfig& config = D3D8RecordingConfig())
      : m_recording(config), m_cwd(m_dir.path()) {
    // These two hold static state, which would otherwise carry over from one test to the next.
    D3DLightInfo::ResetSlots();
    D3DDevice::ForgetBackBufferFormat();
    // Answers OK at once, so no box waits for a user, and keeps each one as "caption: text" for
    // the test to check.
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + ": " + text);
      return IDOK;
    });
    SetDebugOutputHook([this](const char* text) { debug += text; });
    renderer = GetRenderer();
  }
  ~RendererFixture() {
    // The renderer goes first, while the hooks still catch what it reports. They must then be
    // cleared, as both capture this object.
    DestroyRenderer();
    SetMessageBoxHook(nullptr);
    SetDebugOutputHook(nullptr);
  }
  RendererFixture(const RendererFixture&) = delete;
  RendererFixture& operator=(const RendererFixture&) = delete;

  bool Init(const DisplaySettings& settings = WindowedSettings()) {
    // Both window fields are null, as the recording backend is started without a real window. The
    // result is passed on unchecked, so a test can provoke a failed start.
    WindowInfo window = {nullptr, nullptr};
    return renderer->Init(&window, &settings);
  }
  D3DRenderer* Instance() const { return D3DRenderer::GetInstance(); }
  IDirect3DDevice8* Device() const { return Instance()->GetDevice(); }
  // Reads the file afresh on each call, so it shows what has been written so far.
  std::string Log() const { return testsupport::ReadFile(m_dir / "D3DDevice.LOG"); }
  std::string Path(const std::string& name) const { return m_dir / name; }

  IGraphicsRenderer* renderer = nullptr;
  std::vector<std::string> boxes;
  std::string debug;

 private:
  D3D8ScopedRecording m_recording;
  testsupport::TempDir m_dir;
  testsupport::ScopedWorkingDir m_cwd;
};

// A renderer started on a windowed 800 x 600 device, journal cleared.
class StartedRenderer : public RendererFixture {
 public:
  explicit StartedRenderer(const D3D8RecordingConfig& config = D3D8RecordingConfig(),
                           const DisplaySettings& settings = WindowedSettings())
      : RendererFixture(config) {
    started = Init(settings);
    // A failed start marks the test as failed but does not stop it; started tells the test whether
    // to go on.
    EXPECT_TRUE(started);
    // Cleared after Init, so the journal a test reads begins with its own calls and not with the
    // device setup.
    D3D8ClearJournal();
  }
  bool started = false;
};
