// One frame with a particle effect, the text console and the profiler drawn over it, on the
// OpenGL backend; checked at a few places and saved as "overlay_frame.png" beside the test output.
#include <d3d8_readback.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/D3DRenderer.h"
#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/Profiler.h"
#include "Graphics/TextConsole.h"
#include "config/ParticleSystem.h"
#include "support/FontFiles.h"
#include "support/GLTestSupport.h"
#include "support/ObjectsTestSupport.h"
#include "support/OverlayTestSupport.h"
#include "support/TestSupport.h"
#include "win32/random.h"

namespace {

const Color kBackground = 0xFF102030;

CProfileSample g_sceneSample("OverlayScene");

class Frame : public testsupport::BackBuffer {
 public:
  // Pixels of the rectangle for which test(r, g, b) holds.
  template <typename Test>
  int Count(int left, int top, int right, int bottom, Test test) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t p = At(x, y);
        n += test(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)) ? 1 : 0;
      }
    return n;
  }
};

// The generated "Arial" of the run folder when the build made it, else a block font of the test.
void ProvideArial(const std::string& folder) {
  const std::filesystem::path generated = std::filesystem::path(QUORVANE_RUN_DIR) / "Fonts";
  if (std::filesystem::exists(generated / "Arial.TGA") && std::filesystem::exists(generated / "Arial.V9F")) {
    std::filesystem::create_directories(folder + "/Fonts");
    for (const char* file : {"Arial.TGA", "Arial.V9F"})
      std::filesystem::copy_file(generated / file, folder + "/Fonts/" + file);
    return;
  }
  WriteTestFont(folder, "Arial");
}

// A soft round spark: white, alpha falling off from the centre.
void WriteSpark(const std::string& path) {
  const int size = 16;
  std::vector<uint32_t> texels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (float(x) + 0.5f) / size * 2 - 1, dy = (float(y) + 0.5f) / size * 2 - 1;
      const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      texels.push_back(uint32_t(a * 255.0f) << 24 | 0x00FFFFFFu);
    }
  WriteBmp(path, size, size, texels);
}

class OverlayFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    m_outputDir = std::filesystem::current_path().string();
    m_cwd = std::make_unique<testsupport::ScopedWorkingDir>(m_dir.path());
    ASSERT_TRUE(m_gl.Open("OverlayFrame", 800, 600, true));
    m_renderer = m_gl.renderer;
    m_renderer->SetAntialias(false);
  }
  void TearDown() override {
    if (m_renderer) {
      ReleaseAllParticles();
      m_renderer->SetMaterial(nullptr);
      m_renderer->DestroyCamera(m_camera);
    }
    m_gl.Close();
    m_cwd.reset();
  }

  testsupport::TempDir m_dir;
  std::string m_outputDir;
  std::unique_ptr<testsupport::ScopedWorkingDir> m_cwd;
  testsupport::RendererWindow m_gl;
  IGraphicsRenderer* m_renderer = nullptr;
  ICamera* m_camera = nullptr;
  ScopedScreenSize m_screen{800, 600};
};

TEST_F(OverlayFrameTest, ParticlesConsoleAndProfilerInOneFrame) {
  ProvideArial(m_dir.path().string());
  std::filesystem::create_directories(m_dir / "Textures");
  WriteSpark(m_dir / "Textures/spark.bmp");
  testsupport::WriteFile(m_dir / "Scripts/Sparks.lua",
                         "MaxParticles = 120\nEmissionRate = 200\nLifeSpan = 1.2\nLifeSpan_Range = 0.4\n"
                         "StartColor_R = 255\nStartColor_G = 220\nStartColor_B = 90\nStartColor_A = 255\n"
                         "EndColor_R = 255\nEndColor_G = 40\nEndColor_B = 0\nEndColor_A = 0\n"
                         "StartSize = 0.18\nEndSize = 0.05\nSize_Range = 0.05\n"
                         "Position_Y = -0.8\nPosition_Range_X = 0.6\nPosition_Range_Z = 0.6\n"
                         "Velocity_Y = 1.2\nVelocity_Range_X = 1.4\nVelocity_Range_Y = 0.6\nVelocity_Range_Z = 0.4\n"
                         "Acceleration_Y = -0.5\n"
                         "ParticleTexture = 'spark.bmp'\n");

  ASSERT_TRUE(m_renderer->CreateCamera(&m_camera));  // (0, 0, -5) looking along +z
  ASSERT_TRUE(m_renderer->SetActiveCamera(m_camera));
  Win32Srand(11);
  CParticleSystem sparks;
  ASSERT_TRUE(StartParticleSystem("Sparks.lua", &sparks));
  CTextConsole console;
  ASSERT_TRUE(console.CreateFont("Arial", 20));
  console.AddText("Red to move", 5.0f, Color(255, 64, 64, 255));
  console.AddText("Welcome to Quorvane", 5.0f, Color(255, 255, 255, 255));
  CProfiler profiler;

  // A second of frames so the effect is in full flow and the statistics have values.
  for (int i = 0; i < 30; ++i) {
    ProfileEnter(&g_sceneSample);
    sparks.Update(1.0f / 30.0f, Matrix4());
    console.Update(1.0f / 30.0f);
    ProfileLeave();
    profiler.Update();
  }
  EXPECT_GT(sparks.m_liveCount, 100);

  ASSERT_TRUE(m_renderer->BeginScene());
  ASSERT_TRUE(m_renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, kBackground, 1.0f, 0));
  ASSERT_TRUE(sparks.Render());
  m_renderer->Clear(CLEAR_DEPTH, kBackground, 1.0f, 0);
  console.Render();
  profiler.Render();
  ASSERT_TRUE(m_renderer->EndScene());
  Frame frame;
  ASSERT_TRUE(frame.Read(D3DRenderer::GetInstance()->GetDevice()));
  ASSERT_TRUE(m_renderer->Present());
  ASSERT_EQ(frame.width(), 800);
  ASSERT_EQ(frame.height(), 600);
  EXPECT_TRUE(frame.SavePng(m_outputDir + "/overlay_frame.png"));
  profiler.ReleaseFont();

  auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
  auto red = [](int r, int g, int b) { return r > 200 && g < 100 && b < 100; };
  auto warm = [](int r, int, int b) { return r > 0x10 + 80 && r > b + 60; };
  // The profiler's frame-rate line at the top left, 8 pixels high.
  EXPECT_GT(frame.Count(0, 0, 300, 8, white), 30);
  // The console: the newest line just above the bottom edge, the red one above it.
  EXPECT_GT(frame.Count(0, 579, 400, 600, white), 60);
  EXPECT_GT(frame.Count(0, 558, 400, 579, red), 60);
  EXPECT_EQ(frame.Count(0, 558, 400, 579, white), 0);
  // The sparks glow around the middle of the screen; the far right stays background.
  EXPECT_GT(frame.Count(250, 150, 550, 450, warm), 500);
  EXPECT_EQ(frame.At(790, 300) | 0xFF000000u, kBackground.argb);
}

}  // namespace
