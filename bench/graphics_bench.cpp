// Frame cost of the renderer: a lit, textured sphere of a few thousand triangles plus a few
// hundred sprites at 800 x 600, begin scene to present. Run under a display (Xvfb with llvmpipe).
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/IVertexBuffer.h"
#include "core/Math3D.h"
#include "support/GLTestSupport.h"

namespace {

// A 64 x 64 checker as a 32-bit BMP.
void WriteChecker(const std::string& path) {
  const int size = 64;
  // The buffer is 54 header bytes plus 64 * 64 * 4 pixel bytes, 16438 in all. It starts zeroed, so
  // header fields not written below stay 0.
  std::vector<uint8_t> file(54 + size * size * 4, 0);
  // Writes the lowest byte first, as BMP wants, whatever the byte order of the machine.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  // The pixels start after the 14-byte file header and the 40-byte info header, and the loop below
  // writes from the same offset.
  put32(10, 54);
  put32(14, 40);
  put32(18, size);
  put32(22, size);
  // One plane and 32 bits per pixel are two-byte fields; their high bytes are already zero.
  file[26] = 1;
  file[28] = 32;
  // Squares are 8 pixels wide: (8, 0) gives 1 + 0, odd, the first colour; (8, 8) gives 1 + 1,
  // even, the second.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put32(54 + size_t(y * size + x) * 4, ((x / 8 + y / 8) & 1) ? 0xFFE0C080u : 0xFF604020u);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
}

// The field order must match the flags BuildSphere passes to CreateVertexBuffer: position, normal,
// one texture pair. A change here needs the same change there.
struct SphereVertex {
  float x, y, z, nx, ny, nz, u, v;
};

// Start comes once, before any Frame. Whatever Start managed to create is released by the
// destructor, also when it returned false halfway.
class BenchScene {
 public:
  bool Start(int stacks, int slices, int spriteCount) {
    if (!m_gl.Open("GraphicsBench", 800, 600, true)) return false;
    m_renderer = m_gl.renderer;

    m_texture = (std::filesystem::temp_directory_path() / "graphics_bench_checker.bmp").string();
    WriteChecker(m_texture);
    if (!m_renderer->CreateMaterialFromFile(m_texture.c_str(), &m_material)) return false;

    ICamera* camera = nullptr;
    m_renderer->CreateCamera(&camera);
    m_camera = camera;
    m_camera->SetPosition(Vector3(0, 0, -4));
    m_renderer->CreateDirectionalLight(&m_light);
    m_light->SetColor(0xFFFFFFFF);
    m_light->SetDirection(Vector3(-1, -1, 1));
    m_renderer->AddLight(m_light);

    if (!BuildSphere(stacks, slices)) return false;
    for (int i = 0; i < spriteCount; ++i) {
      ISprite* sprite = nullptr;
      if (!m_renderer->CreateSpriteFromFile(m_texture.c_str(), &sprite, 0, Color())) return false;
      sprite->SetSize(24, 24);
      // Spreads the sprites over x 20 to 779 and y 20 to 579 without random numbers, so each run
      // draws the same picture. Sprite 21 lands at x = 20 + 777 % 760 = 37, y = 20 + 1113 % 560 =
      // 573.
      sprite->SetPosition(Vector3(float(20 + (i * 37) % 760), float(20 + (i * 53) % 560), 0.1f));
      m_sprites.push_back(sprite);
    }
    return true;
  }

  // The sphere goes out in one indexed draw and each sprite in a Draw of its own, so the sprite
  // count sets the number of calls.
  void Frame() {
    m_renderer->BeginScene();
    m_renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, 0xFF203040, 1.0f, 0);
    m_renderer->SetMaterial(m_material);
    m_renderer->SetWorldMatrix(Matrix4());
    m_renderer->DrawIndexed(m_vertices, m_indices);
    for (ISprite* sprite : m_sprites) sprite->Draw();
    m_renderer->EndScene();
    m_renderer->Present();
  }

  // Sprites, buffers, material, light and camera go while the renderer still exists; closing the
  // window comes after them. The null tests cover a Start that stopped early.
  ~BenchScene() {
    for (ISprite* sprite : m_sprites) sprite->Release();
    if (m_vertices) m_vertices->Release();
    if (m_indices) m_indices->Release();
    if (m_material) m_material->Release();
    if (m_renderer) {
      m_renderer->SetMaterial(nullptr);
      m_renderer->DestroyLight(m_light);
      m_renderer->DestroyCamera(m_camera);
    }
    m_gl.Close();
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing, which a destructor must
    // not do.
    if (!m_texture.empty()) std::filesystem::remove(m_texture, ec);
  }

  int Triangles() const { return int(m_indices ? m_indices->GetCount() / 3 : 0); }

 private:
  // Builds a grid of (stacks + 1) * (slices + 1) vertices, 2091 for 40 by 50. The indices are 16
  // bits wide, so the grid must not exceed 65536 vertices.
  bool BuildSphere(int stacks, int slices) {
    std::vector<SphereVertex> vertices;
    for (int i = 0; i <= stacks; ++i) {
      const float phi = Pi * float(i) / float(stacks);
      // The last column repeats the place of the first but has u = 4 instead of 0; sharing
      // vertices would squeeze the whole texture backwards into the last slice.
      for (int j = 0; j <= slices; ++j) {
        const float theta = TwoPi * float(j) / float(slices);
        const float x = std::sin(phi) * std::cos(theta), y = std::cos(phi), z = std::sin(phi) * std::sin(theta);
        // The radius is 1, so the position serves as the normal too.
        vertices.push_back({x, y, z, x, y, z, float(j) / float(slices) * 4.0f, float(i) / float(stacks) * 2.0f});
      }
    }
    std::vector<uint16_t> indices;
    for (int i = 0; i < stacks; ++i) {
      for (int j = 0; j < slices; ++j) {
        // b lies one row below a. With 50 slices, i = 1 and j = 2 give a = 53 and b = 104, hence
        // the triangles 53, 54, 104 and 104, 54, 105.
        const uint16_t a = uint16_t(i * (slices + 1) + j), b = uint16_t(a + slices + 1);
        indices.insert(indices.end(), {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)});
      }
    }
    return m_renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TEX1, uint32_t(vertices.size()),
                                          vertices.data(), &m_vertices) &&
           m_renderer->CreateIndexBuffer(uint32_t(indices.size()), indices.data(), &m_indices);
  }

  testsupport::RendererWindow m_gl;
  // Borrowed from m_gl and null until the window opens, which is what the destructor tests.
  IGraphicsRenderer* m_renderer = nullptr;
  std::string m_texture;
  IMaterial* m_material = nullptr;
  ICamera* m_camera = nullptr;
  ILightDirectional* m_light = nullptr;
  IVertexBuffer* m_vertices = nullptr;
  IIndexBuffer* m_indices = nullptr;
  std::vector<ISprite*> m_sprites;
};

// Arguments: sphere stacks, slices (2 x stacks x slices triangles), sprites.
void BM_RendererFrame(benchmark::State& state) {
  BenchScene scene;
  if (!scene.Start(int(state.range(0)), int(state.range(1)), int(state.range(2)))) {
    state.SkipWithError("no display or no OpenGL device");
    return;
  }
  scene.Frame();  // first-use work (texture upload, buffers) outside the timing
  for (auto _ : state) scene.Frame();
  state.counters["triangles"] = scene.Triangles();
  state.counters["sprites"] = double(state.range(2));
  // A rate counter is divided by the elapsed time, here wall time because of UseRealTime: 250
  // frames in 2 seconds show as 125.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The first two cases differ only in triangles, 2000 against 4000; the last three keep the sphere
// and vary the sprites, so each cost can be read from the differences.
BENCHMARK(BM_RendererFrame)->Args({20, 50, 0})->Args({40, 50, 0})->Args({40, 50, 300})->Args({40, 50, 600})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
