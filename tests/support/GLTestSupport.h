// The renderer started on the OpenGL backend in a window of its own, and its back buffer read back
// and saved as PNG: for the rendering tests and the graphics benchmark.
#pragma once

#include <d3d8.h>
#include <d3d8_readback.h>
#include <d3d8_recording.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/IGraphicsRenderer.h"
#include "support/PngWriter.h"

namespace testsupport {

// A width x height window (its class name is also its title) with the renderer started in it:
// windowed, 32-bit, a back buffer of the window's size. Close gives the textures back, destroys
// the renderer and then the window; the destructor closes.
class RendererWindow {
 public:
  RendererWindow() = default;
  ~RendererWindow() { Close(); }
  RendererWindow(const RendererWindow&) = delete;
  RendererWindow& operator=(const RendererWindow&) = delete;

  // False when no window opens (no display) or the renderer does not start.
  bool Open(const char* name, int width, int height, bool show) {
    D3D8UseOpenGLBackend();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    m_window = CreateWindowExA(0, name, name, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr, nullptr,
                               nullptr);
    if (!m_window) return false;
    if (show) ShowWindow(m_window, SW_SHOW);
    renderer = GetRenderer();
    DisplaySettings settings;
    settings.width = uint32_t(width);
    settings.height = uint32_t(height);
    settings.colourDepth = 2;
    settings.windowed = true;
    WindowInfo info = {nullptr, m_window};
    return renderer->Init(&info, &settings);
  }

  void Close() {
    if (renderer) {
      renderer->ReleaseAllTextures();
      DestroyRenderer();
      renderer = nullptr;
    }
    if (m_window) DestroyWindow(m_window);
    m_window = nullptr;
  }

  HWND Window() const { return m_window; }

  IGraphicsRenderer* renderer = nullptr;

 private:
  HWND m_window = nullptr;
};

// The back buffer as drawn so far, as A8R8G8B8 words, top row first.
class BackBuffer {
 public:
  bool Read(IDirect3DDevice8* device) {
    UINT w = 0, h = 0;
    if (FAILED(D3D8ReadBackBuffer(device, &m_pixels, &w, &h))) return false;
    m_width = int(w);
    m_height = int(h);
    return true;
  }
  uint32_t At(int x, int y) const { return m_pixels[size_t(y * m_width + x)]; }
  bool SavePng(const std::string& path) const { return WritePng(path, m_pixels, m_width, m_height); }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  std::vector<uint32_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace testsupport
