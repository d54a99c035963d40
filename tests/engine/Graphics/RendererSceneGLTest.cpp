// A small lit, textured scene drawn through IGraphicsRenderer on the OpenGL backend, checked at
// a few pixels and saved as PNG files beside the test output.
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
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ISprite.h"
#include "Graphics/IVertexBuffer.h"
#include "support/GLTestSupport.h"
#include "support/ObjectsTestSupport.h"
#include "support/TestSupport.h"

namespace {

const Color kBackground = 0xFF203040;
const uint32_t kOrange = 0xFFC08040;  // the sphere's texture

struct Pixel {
  int r, g, b;
};

// The back buffer with a pixel split into channels (At) or as an opaque word (Word).
class Image : public testsupport::BackBuffer {
 public:
  Pixel At(int x, int y) const {
    const uint32_t p = BackBuffer::At(x, y);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
  uint32_t Word(int x, int y) const { return BackBuffer::At(x, y) | 0xFF000000u; }
};

::testing::AssertionResult Near(Pixel p, int r, int g, int b, int tolerance) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p.r << ", " << p.g << ", " << p.b << ") is not within " << tolerance
                                       << " of (" << r << ", " << g << ", " << b << ")";
}

// Position, normal, vertex colour, one texture set.
struct LitVertex {
  float x, y, z, nx, ny, nz;
  uint32_t colour;
  float u, v;
};

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    m_outputDir = std::filesystem::current_path().string();  // the PNG files go beside the test output
    m_cwd = std::make_unique<testsupport::ScopedWorkingDir>(m_dir.path());
    ASSERT_TRUE(m_gl.Open("RendererScene", 800, 600, true));
    m_renderer = m_gl.renderer;
    m_renderer->SetAntialias(false);  // exact edges for the sprite checks
  }

  void TearDown() override {
    for (ISprite* sprite : m_sprites) sprite->Release();
    if (m_sphere) m_sphere->Release();
    if (m_indices) m_indices->Release();
    if (m_material) m_material->Release();
    if (m_renderer) {
      m_renderer->SetMaterial(nullptr);
      m_renderer->DestroyLight(m_light);
      m_renderer->DestroyCamera(m_camera);
    }
    m_gl.Close();
    m_cwd.reset();
  }

  // A sphere of radius 1.5 at the origin, white vertices, the orange texture.
  void BuildSphere() {
    WriteBmp(m_dir / "orange.bmp", 2, 2, {kOrange, kOrange, kOrange, kOrange});
    ASSERT_TRUE(m_renderer->CreateMaterialFromFile("orange.bmp", &m_material));
    const int stacks = 32, slices = 48;
    std::vector<LitVertex> vertices;
    for (int i = 0; i <= stacks; ++i) {
      const float phi = Pi * float(i) / float(stacks);
      for (int j = 0; j <= slices; ++j) {
        const float theta = TwoPi * float(j) / float(slices);
        const float x = std::sin(phi) * std::cos(theta), y = std::cos(phi), z = std::sin(phi) * std::sin(theta);
        vertices.push_back({1.5f * x, 1.5f * y, 1.5f * z, x, y, z, 0xFFFFFFFF, float(j) / slices, float(i) / stacks});
      }
    }
    std::vector<uint16_t> indices;
    for (int i = 0; i < stacks; ++i) {
      for (int j = 0; j < slices; ++j) {
        const uint16_t a = uint16_t(i * (slices + 1) + j), b = uint16_t(a + slices + 1);
        // Clockwise as seen from outside: the faces that Direct3D keeps with CCW culling.
        indices.insert(indices.end(), {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)});
      }
    }
    ASSERT_TRUE(m_renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_DIFFUSE | VERTEX_TEX1,
                                               uint32_t(vertices.size()), vertices.data(), &m_sphere));
    ASSERT_TRUE(m_renderer->CreateIndexBuffer(uint32_t(indices.size()), indices.data(), &m_indices));
  }

  void AddLightFromTheLeft() {
    ASSERT_TRUE(m_renderer->CreateDirectionalLight(&m_light));
    m_light->SetColor(0xFFFFFFFF);
    m_light->SetDirection(Vector3(1, 0, 0));  // travelling to +x: the sphere's -x side is lit
    ASSERT_TRUE(m_renderer->AddLight(m_light));
  }

  ISprite* AddSprite(const std::string& name, int w, int h, const std::vector<uint32_t>& texels, float x, float y) {
    WriteBmp(m_dir / name, w, h, texels);
    ISprite* sprite = nullptr;
    EXPECT_TRUE(m_renderer->CreateSpriteFromFile(name.c_str(), &sprite, 0, Color()));
    if (!sprite) return nullptr;
    sprite->SetPosition(Vector3(x, y, 0.0f));
    m_sprites.push_back(sprite);
    return sprite;
  }

  void SetBlendAndFiltering(ISprite* sprite, uint32_t blend, bool linear) {
    RenderState state(*sprite->GetMaterial()->GetRenderState());
    state.SetBlendMode(blend);
    state.SetLinearFiltering(linear);
    sprite->GetMaterial()->SetRenderState(state);
  }

  // One frame up to the end of the scene, read back before the present.
  void Draw(Image* image) {
    ASSERT_TRUE(m_renderer->BeginScene());
    ASSERT_TRUE(m_renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, kBackground, 1.0f, 0));
    m_renderer->SetMaterial(m_material);
    m_renderer->SetWorldMatrix(Matrix4());
    ASSERT_TRUE(m_renderer->DrawIndexed(m_sphere, m_indices));
    for (ISprite* sprite : m_sprites) sprite->Draw();
    ASSERT_TRUE(m_renderer->EndScene());
    ASSERT_TRUE(image->Read(D3DRenderer::GetInstance()->GetDevice()));
    ASSERT_TRUE(m_renderer->Present());
  }

  std::string Output(const std::string& name) const { return m_outputDir + "/" + name; }

  testsupport::TempDir m_dir;
  std::string m_outputDir;
  std::unique_ptr<testsupport::ScopedWorkingDir> m_cwd;
  testsupport::RendererWindow m_gl;
  IGraphicsRenderer* m_renderer = nullptr;
  IMaterial* m_material = nullptr;
  ICamera* m_camera = nullptr;
  ILightDirectional* m_light = nullptr;
  IVertexBuffer* m_sphere = nullptr;
  IIndexBuffer* m_indices = nullptr;
  std::vector<ISprite*> m_sprites;
};

TEST_F(SceneFixture, LitTexturedSphereAndSprites) {
  BuildSphere();
  AddLightFromTheLeft();
  ASSERT_TRUE(m_renderer->CreateCamera(&m_camera));  // (0, 0, -5) looking along +z

  // A 4 x 4 texture drawn 1:1 and point-filtered: every pixel is its texel.
  std::vector<uint32_t> texels;
  for (int i = 0; i < 16; ++i) texels.push_back(0xFF000000u | uint32_t(0x10 * i) << 16 | uint32_t(0xF0 - 0x10 * i) << 8 | 0x55);
  ISprite* exact = AddSprite("texels.bmp", 4, 4, texels, 20.0f, 20.0f);
  ASSERT_NE(exact, nullptr);
  SetBlendAndFiltering(exact, 0, false);
  // Additive white at a quarter alpha, and half-transparent red, over the background.
  ISprite* additive = AddSprite("add.bmp", 8, 8, std::vector<uint32_t>(64, 0x40FFFFFF), 60.0f, 20.0f);
  ASSERT_NE(additive, nullptr);
  SetBlendAndFiltering(additive, 2, true);
  ISprite* blended = AddSprite("half.bmp", 8, 8, std::vector<uint32_t>(64, 0x80FF0000), 100.0f, 20.0f);
  ASSERT_NE(blended, nullptr);

  Image front;
  Draw(&front);
  ASSERT_EQ(front.width(), 800);
  ASSERT_EQ(front.height(), 600);
  EXPECT_TRUE(front.SavePng(Output("renderer_scene.png")));

  // The background, and the sphere's lit side towards the light on the left.
  EXPECT_TRUE(Near(front.At(5, 590), 0x20, 0x30, 0x40, 0));
  const Pixel lit = front.At(400 - 120, 300);
  const Pixel dark = front.At(400 + 120, 300);
  EXPECT_GT(lit.r, 2 * dark.r) << lit.r << " " << dark.r;
  // The dark side keeps the ambient quarter of the texture: 0x40404040 x orange.
  EXPECT_TRUE(Near(dark, 0xC0 / 4, 0x80 / 4, 0x40 / 4, 3));
  // Texture times the white vertex colour at full light, near the edge facing the light.
  EXPECT_TRUE(Near(front.At(200, 300), 0xC0, 0x80, 0x40, 4));
  EXPECT_TRUE(Near(front.At(400, 300), 0xC0 / 4 + 2, 0x80 / 4 + 1, 0x40 / 4, 8));  // the terminator
  // Outside the sphere, left of its rim, the background is untouched.
  EXPECT_TRUE(Near(front.At(180, 300), 0x20, 0x30, 0x40, 0));

  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(front.Word(20 + x, 20 + y), texels[size_t(y * 4 + x)]) << x << ", " << y;
  EXPECT_EQ(front.Word(19, 20), kBackground.argb);
  EXPECT_EQ(front.Word(24, 23), kBackground.argb);
  // Additive: background + a quarter of white; alpha blend: half red over the background.
  EXPECT_TRUE(Near(front.At(64, 24), 0x20 + 0x40, 0x30 + 0x40, 0x40 + 0x40, 2));
  EXPECT_TRUE(Near(front.At(104, 24), (0xFF + 0x20) / 2, 0x30 / 2, 0x40 / 2, 2));

  // Lights stay in the world: from behind the sphere the lit side is on the screen's right.
  m_camera->LookAt(Vector3(0, 0, 5), Vector3(0, 0, 0));
  m_camera->SetViewport(Viewport{0, 0, 800, 600});
  Image behind;
  Draw(&behind);
  EXPECT_TRUE(behind.SavePng(Output("renderer_scene_behind.png")));
  const Pixel litBehind = behind.At(400 + 120, 300);
  const Pixel darkBehind = behind.At(400 - 120, 300);
  EXPECT_GT(litBehind.r, 2 * darkBehind.r) << litBehind.r << " " << darkBehind.r;
  EXPECT_TRUE(Near(darkBehind, 0xC0 / 4, 0x80 / 4, 0x40 / 4, 3));
  EXPECT_TRUE(Near(behind.At(600, 300), 0xC0, 0x80, 0x40, 4));
}

}  // namespace

namespace {

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// A rectangle of two clockwise triangles in screen pixels, as the sprites draw it.
IVertexBuffer* ScreenQuad(IGraphicsRenderer* renderer, float left, float top, float right, float bottom, float z,
                          uint32_t colour) {
  const ScreenVertex v[6] = {{left, top, z, 1, colour, 0, 0},     {right, top, z, 1, colour, 1, 0},
                             {left, bottom, z, 1, colour, 0, 1},  {left, bottom, z, 1, colour, 0, 1},
                             {right, top, z, 1, colour, 1, 0},    {right, bottom, z, 1, colour, 1, 1}};
  IVertexBuffer* buffer = nullptr;
  EXPECT_TRUE(renderer->CreateVertexBuffer(0x1029, 6, v, &buffer));
  return buffer;
}

TEST_F(SceneFixture, ColourWritesOffStillWriteDepth) {
  IVertexBuffer* nearQuad = ScreenQuad(m_renderer, 100, 100, 300, 300, 0.2f, 0xFFFF0000);
  IVertexBuffer* farQuad = ScreenQuad(m_renderer, 200, 200, 400, 400, 0.5f, 0xFF00FF00);
  ASSERT_TRUE(nearQuad && farQuad);
  ASSERT_TRUE(m_renderer->BeginScene());
  ASSERT_TRUE(m_renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, kBackground, 1.0f, 0));
  m_renderer->SetMaterial(nullptr);
  ASSERT_TRUE(m_renderer->SetWriteEnable(WRITE_COLOUR, false));
  ASSERT_TRUE(m_renderer->DrawIndexed(nearQuad, nullptr));
  ASSERT_TRUE(m_renderer->SetWriteEnable(WRITE_COLOUR, true));
  ASSERT_TRUE(m_renderer->DrawIndexed(farQuad, nullptr));
  ASSERT_TRUE(m_renderer->EndScene());
  Image image;
  ASSERT_TRUE(image.Read(D3DRenderer::GetInstance()->GetDevice()));
  ASSERT_TRUE(m_renderer->Present());

  EXPECT_EQ(image.Word(150, 150), kBackground.argb);  // the red quad left no colour
  EXPECT_EQ(image.Word(250, 250), kBackground.argb);  // but its depth hides the green one
  EXPECT_EQ(image.Word(350, 350), 0xFF00FF00u);
  EXPECT_EQ(image.Word(250, 350), 0xFF00FF00u);
  nearQuad->Release();
  farQuad->Release();
}

TEST_F(SceneFixture, AWholeClearIgnoresTheCameraViewportAndKeepsIt) {
  ASSERT_TRUE(m_renderer->CreateCamera(&m_camera));
  ASSERT_TRUE(m_camera->SetViewport(Viewport{100, 50, 200, 100}));
  ASSERT_TRUE(m_renderer->BeginScene());
  ASSERT_TRUE(m_renderer->Clear(CLEAR_WHOLE | CLEAR_COLOUR | CLEAR_DEPTH, 0xFF800000, 1.0f, 0));
  ASSERT_TRUE(m_renderer->Clear(CLEAR_COLOUR, 0xFF000080, 1.0f, 0));  // the camera's viewport again
  ASSERT_TRUE(m_renderer->EndScene());
  Image image;
  ASSERT_TRUE(image.Read(D3DRenderer::GetInstance()->GetDevice()));
  ASSERT_TRUE(m_renderer->Present());
  EXPECT_EQ(image.Word(0, 0), 0xFF800000u);
  EXPECT_EQ(image.Word(799, 599), 0xFF800000u);
  EXPECT_EQ(image.Word(99, 60), 0xFF800000u);
  EXPECT_EQ(image.Word(100, 50), 0xFF000080u);
  EXPECT_EQ(image.Word(299, 149), 0xFF000080u);
  EXPECT_EQ(image.Word(300, 149), 0xFF800000u);
}

}  // namespace
