// Shared by the rendering tests of the graphics objects: a started renderer on the OpenGL
// backend in a hidden window, with the back buffer read back as A8R8G8B8 words.
#pragma once

#include <d3d8.h>
#include <d3d8_readback.h>
#include <d3d8_recording.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/D3DLightInfo.h"
#include "Graphics/D3DRenderer.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/TextureCache.h"
#include "support/GLTestSupport.h"
#include "support/TestSupport.h"

class GLScene {
 public:
  GLScene(uint32_t width, uint32_t height)
      : m_width(width), m_height(height), m_outputDir(std::filesystem::current_path()), m_cwd(m_dir.path()) {
    D3DLightInfo::ResetSlots();
    started = m_gl.Open("QuorvaneObjectsGLTest", int(width), int(height), false);
    renderer = m_gl.renderer;
    if (started) renderer->SetAntialias(false);
  }
  GLScene(const GLScene&) = delete;
  GLScene& operator=(const GLScene&) = delete;

  IDirect3DDevice8* Device() const { return D3DRenderer::GetInstance()->GetDevice(); }
  std::string Path(const std::string& name) const { return m_dir / name; }
  // Beside the test output: the folder the test started in.
  std::string OutputPath(const std::string& name) const { return (m_outputDir / name).string(); }

  // Reads the back buffer as drawn so far.
  void Read() {
    UINT width = 0, height = 0;
    ASSERT_EQ(D3D8ReadBackBuffer(Device(), &pixels, &width, &height), D3D_OK);
    ASSERT_EQ(width, m_width);
    ASSERT_EQ(height, m_height);
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y) * m_width + size_t(x)]; }

  IGraphicsRenderer* renderer = nullptr;
  bool started = false;
  std::vector<uint32_t> pixels;

 private:
  uint32_t m_width, m_height;
  std::filesystem::path m_outputDir;
  testsupport::TempDir m_dir;
  testsupport::ScopedWorkingDir m_cwd;
  testsupport::RendererWindow m_gl;
};

inline int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
inline int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
inline int Blue(uint32_t argb) { return int(argb & 0xFF); }
inline std::string Hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}
