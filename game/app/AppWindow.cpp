// The application's window, its renderer and the display-mode changes.
#include <cstdio>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "app/WndProc.h"

namespace {

// Only 32 gives 2; every other depth, 16 included, gives 1.
uint32_t DepthSelector(int32_t bits) { return bits == 32 ? 2 : 1; }

// The format must take exactly one int. Text beyond 127 characters is cut, and no newline is
// added, so a following " Failed" or " Success!" lands on the same output line.
void DebugLine(const char* format, int value) {
  char line[128];
  std::snprintf(line, sizeof line, format, value);
  OutputDebugStringA(line);
}

// A null wrapper or one without a camera is skipped, so a mode change may come before the camera
// exists.
void SetCameraViewport(COrbitCamera* camera, int32_t width, int32_t height) {
  if (camera && camera->GetCamera()) camera->GetCamera()->SetViewport(Viewport{0, 0, width, height});
}

}  // namespace

bool CCheckersApp::CreateAppWindow() {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = m_instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassA(&windowClass)) return false;
  // Recorded before the window is made, so the flag is right even when CreateWindowExA then fails.
  m_classRegistered = true;

  m_window = CreateWindowExA(0, kWindowClass, kWindowClass, WS_OVERLAPPEDWINDOW, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, m_instance, nullptr);
  if (!m_window) return false;
  ShowWindow(m_window, SW_SHOW);
  UpdateWindow(m_window);
  SetFocus(m_window);
  SetCursor(nullptr);
  // ShowCursor moves a counter rather than setting a state, so each hide needs one matching show.
  ShowCursor(false);  // the GUI's cursor
  return true;
}

// Needs m_window from CreateAppWindow. Tries the stored size first, then the default size once,
// unless the stored size was already the default.
bool CCheckersApp::CreateRenderer() {
  m_renderer = GetRenderer();
  if (!m_renderer) return false;
  const WindowInfo window = {m_instance, m_window};
  // StartRenderer overwrites m_colourDepth with 16 on its last attempt. With 32 stored and a
  // failing size, the member is 16 afterwards; putting 32 back lets the default size start at full
  // depth again.
  const int32_t requestedDepth = m_colourDepth;
  const bool atDefault = m_screenWidth == kDefaultScreenWidth && m_screenHeight == kDefaultScreenHeight;
  // A screen smaller than every offered mode has no room for the controls that could change it,
  // and no device opens one without width or height.
  const ScreenMode& smallest = kScreenModes[0];
  bool created = false;
  if (m_screenWidth >= smallest.width && m_screenHeight >= smallest.height) {
    // With the default size still to try, a stored size that fails tells the user nothing.
    m_renderer->SetFailureBoxes(atDefault);
    created = StartRenderer(window);
    m_renderer->SetFailureBoxes(true);
  }
  if (!created && !atDefault) {
    char line[128];
    std::snprintf(line, sizeof line, "Screen size %ux%u gives no renderer: attempting the default of %ux%u...\n",
                  unsigned(m_screenWidth), unsigned(m_screenHeight), unsigned(kDefaultScreenWidth),
                  unsigned(kDefaultScreenHeight));
    OutputDebugStringA(line);
    m_screenWidth = kDefaultScreenWidth;
    m_screenHeight = kDefaultScreenHeight;
    m_colourDepth = requestedDepth;
    created = StartRenderer(window);
  }
  if (!created) {
    DestroyRenderer();
    // ApplyDisplayMode and SetScreenRes test this pointer, so it must not outlive the renderer.
    m_renderer = nullptr;
    return false;
  }
  m_displayOpened = true;
  return true;
}

// Makes up to three attempts, each giving up more: a stored depth of 32 runs as selector 2 with
// stencil, 2 without, then 1 without. The size stays the same throughout; changing it is
// CreateRenderer's part.
bool CCheckersApp::StartRenderer(const WindowInfo& window) {
  DisplaySettings settings;
  settings.width = m_screenWidth;
  settings.height = m_screenHeight;
  settings.colourDepth = DepthSelector(m_colourDepth);
  settings.windowed = false;
  settings.stencil = true;
  settings.showCursor = true;

  DebugLine("Creating renderer at requested bit depth of %dbpp...", m_colourDepth);
  bool created = m_renderer->Init(&window, &settings);
  if (!created) {
    OutputDebugStringA(" Failed\n");
    OutputDebugStringA("Attempting to create renderer without stencil support...\n");
    settings.stencil = false;
    created = m_renderer->Init(&window, &settings);
  }
  if (!created) {
    OutputDebugStringA(" Failed\n");
    OutputDebugStringA("Attempting to downgrade to 16bpp...");
    // Stays at 16 after success, so the member names the depth in use, not the one asked for.
    m_colourDepth = 16;
    settings.colourDepth = 1;
    created = m_renderer->Init(&window, &settings);
  }
  if (!created) {
    OutputDebugStringA(" Failed\n");
    return false;
  }
  OutputDebugStringA(" Success!\n");
  DebugLine("Graphics Renderer has been initialized at %dbpp and stencil is ", m_colourDepth);
  OutputDebugStringA(settings.stencil ? "On\n" : "Off\n");
  return true;
}

// True does not mean the mode changed: a missing renderer or a refused change also returns it.
bool CCheckersApp::ApplyDisplayMode(int32_t bits) {
  if (!m_renderer) return true;
  DisplaySettings settings;
  m_renderer->GetDisplaySettings(&settings);
  if (bits == 16) {
    settings.colourDepth = 1;
    // Going back to 32 does not turn the stencil on again; that branch keeps the flag the renderer
    // reports.
    settings.stencil = false;
  } else if (bits == 32) {
    settings.colourDepth = 2;
  }
  if (m_renderer->ChangeDisplaySettings(&settings)) {
    m_colourDepth = bits;
    SetCameraViewport(m_camera, m_screenWidth, m_screenHeight);
  }
  return true;
}

bool CCheckersApp::SetScreenRes(int32_t width, int32_t height) {
  if (!m_renderer) return true;
  DisplaySettings settings;
  // Starting from the current settings carries depth and stencil over to the new size.
  m_renderer->GetDisplaySettings(&settings);
  settings.width = uint32_t(width);
  settings.height = uint32_t(height);
  if (m_renderer->ChangeDisplaySettings(&settings)) {
    // Stored only after the renderer accepts, so a refused mode leaves size and viewport as they
    // were. The members hold 16 bits, so each side must be within 0 to 65535.
    m_screenWidth = uint16_t(width);
    m_screenHeight = uint16_t(height);
    SetCameraViewport(m_camera, width, height);
  }
  return true;
}
