#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Graphics/ICamera.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/ILight.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"
#include "ObjectsGLSupport.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

// A lit sphere of radius 1.5 at the origin: positions, normals and white vertex colours (the
// lighting's diffuse and ambient reflectance), latitude-longitude triangles.
class LitSphere {
 public:
  explicit LitSphere(IGraphicsRenderer* renderer) {
    const int rings = 24, segments = 48;
    std::vector<float> vertices;
    for (int r = 0; r <= rings; ++r) {
      float theta = Pi * float(r) / float(rings);
      for (int s = 0; s <= segments; ++s) {
        float phi = TwoPi * float(s) / float(segments);
        float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        for (float c : n) vertices.push_back(1.5f * c);
        for (float c : n) vertices.push_back(c);
        uint32_t white = 0xFFFFFFFF;
        float colour;
        std::memcpy(&colour, &white, 4);
        vertices.push_back(colour);
      }
    }
    std::vector<uint16_t> indices;
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        uint16_t a = uint16_t(r * (segments + 1) + s), b = uint16_t(a + segments + 1);
        uint16_t quad[6] = {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)};
        indices.insert(indices.end(), quad, quad + 6);
      }
    }
    EXPECT_TRUE(renderer->CreateVertexBuffer(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_DIFFUSE, uint32_t(vertices.size() / 7),
                                             vertices.data(), &m_vertices));
    EXPECT_TRUE(renderer->CreateIndexBuffer(uint32_t(indices.size()), indices.data(), &m_indices));
    EXPECT_TRUE(renderer->CreateMaterial(&m_material, nullptr));
    RenderState state = *m_material->GetRenderState();
    state.SetLightingMode(3);
    state.SetDoubleSided(true);  // the winding of the rings does not matter here
    m_material->SetRenderState(state);
  }
  ~LitSphere() {
    if (m_vertices) m_vertices->Release();
    if (m_indices) m_indices->Release();
    if (m_material) m_material->Release();
  }

  void Draw(IGraphicsRenderer* renderer) {
    renderer->SetWorldMatrix(Matrix4());
    renderer->SetMaterial(m_material);
    EXPECT_TRUE(renderer->DrawIndexed(m_vertices, m_indices));
    renderer->SetMaterial(nullptr);
  }

 private:
  IVertexBuffer* m_vertices = nullptr;
  IIndexBuffer* m_indices = nullptr;
  IMaterial* m_material = nullptr;
};

class LightGLTest : public testing::Test {
 protected:
  LightGLTest() : m_scene(kWidth, kHeight) {}
  void SetUp() override {
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_scene.started) << "no OpenGL device";
  }

  void Frame(LitSphere* sphere) {
    ASSERT_TRUE(m_scene.renderer->BeginScene());
    ASSERT_TRUE(m_scene.renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, 0xFF000000, 1.0f, 0));
    sphere->Draw(m_scene.renderer);
    ASSERT_TRUE(m_scene.renderer->EndScene());
    m_scene.Read();
  }
  // Brightness of the sphere 50 pixels left and right of the centre of the screen.
  int Left() const { return Green(m_scene.At(kWidth / 2 - 50, kHeight / 2)); }
  int Right() const { return Green(m_scene.At(kWidth / 2 + 50, kHeight / 2)); }

  void SavePng(const char* name) {
    EXPECT_TRUE(testsupport::WritePng(name, m_scene.pixels, int(kWidth), int(kHeight)));
  }

  GLScene m_scene;
};

TEST_F(LightGLTest, TheBrightSideFacesTheLightWhereverTheCameraStands) {
  LitSphere sphere(m_scene.renderer);
  ICamera* camera = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreateCamera(&camera));  // active: at (0, 0, -5) looking along +z
  ILightDirectional* light = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreateDirectionalLight(&light));
  light->SetColor(0xFFFFFFFF);
  light->SetDirection(Vector3(1, 0, 0));  // shining towards +x: the -x side is lit
  m_scene.renderer->AddLight(light);

  Frame(&sphere);
  EXPECT_GT(Left(), 150) << "lit side, seen from -z";
  EXPECT_LT(Right(), 90) << "dark side, ambient only";
  EXPECT_GT(Right(), 30) << "the ambient light reaches the dark side";
  EXPECT_EQ(Green(m_scene.At(5, 5)), 0);
  SavePng(m_scene.OutputPath("objects_lit_sphere.png").c_str());  // for a look at the scene

  // From the other side the lit -x half is on the right of the screen.
  camera->LookAt(Vector3(0, 0, 5), Vector3(0, 0, 0));
  Viewport viewport;
  camera->SetViewport(*camera->GetViewport(&viewport));
  Frame(&sphere);
  EXPECT_LT(Left(), 90);
  EXPECT_GT(Right(), 150);

  // From above, looking down with +z up the screen, the lit side is on the left again.
  Orientation down;
  down.params[0] = 0;
  down.params[1] = HalfPi;  // pitch down
  down.flags = ORIENTATION_YAWPITCHROLL | ORIENTATION_DIRTY;
  camera->SetPosition(Vector3(0, 5, 0));
  camera->SetOrientation(down);
  Frame(&sphere);
  EXPECT_GT(Left(), 150);
  EXPECT_LT(Right(), 90);

  m_scene.renderer->DestroyLight(light);
  m_scene.renderer->DestroyCamera(camera);
}

TEST_F(LightGLTest, AnAmbientLightAloneLightsEveryPointAlike) {
  LitSphere sphere(m_scene.renderer);
  ICamera* camera = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreateCamera(&camera));
  ILightAmbient* ambient = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreateAmbientLight(&ambient));
  ambient->SetColor(0x00808080);
  m_scene.renderer->AddLight(ambient);
  Frame(&sphere);
  EXPECT_NEAR(Left(), 128, 3);
  EXPECT_NEAR(Right(), 128, 3);
  m_scene.renderer->DestroyLight(ambient);
  m_scene.renderer->DestroyCamera(camera);
}

TEST_F(LightGLTest, APointLightBrightensTheSideNearIt) {
  LitSphere sphere(m_scene.renderer);
  ICamera* camera = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreateCamera(&camera));
  ILightPoint* point = nullptr;
  ASSERT_TRUE(m_scene.renderer->CreatePointLight(&point));
  point->SetColor(0xFFFFFFFF);
  point->SetPosition(Vector3(4, 0, -2));  // to the right of the sphere, towards the camera
  point->SetRange(100);
  point->SetAttenuation(1000);  // a linear factor of 0.001: hardly any fall-off
  m_scene.renderer->AddLight(point);
  Frame(&sphere);
  EXPECT_GT(Right(), 150);
  EXPECT_LT(Left(), 90);
  m_scene.renderer->DestroyLight(point);
  m_scene.renderer->DestroyCamera(camera);
}

}  // namespace
