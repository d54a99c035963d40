// The generated board, pieces, markers and fonts drawn through the engine's model and font paths
// on the OpenGL backend; checked at the places that matter and saved as PNG files beside the test
// output: "models_board.png", "models_king.png" and "models_fonts.png".
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Graphics/CMeshManager.h"
#include "Graphics/ICamera.h"
#include "Graphics/ILight.h"
#include "Graphics/IMesh.h"
#include "Graphics/IV9Font.h"
#include "ObjectsGLSupport.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
const Color kBackdrop = 0xFF6C8CB4;

// Square (i, j) of the generated board: see tools/models/Scene.h.
Vector3 Square(int i, int j) { return Vector3(float(i) - 3.5f, 0.0f, float(j) - 3.5f); }

Matrix4 At(const Vector3& p) {
  Matrix4 m;
  m.SetRow(3, p);
  return m;
}

class ModelsGLTest : public testing::Test {
 protected:
  ModelsGLTest() : m_scene(kWidth, kHeight) {}
  void SetUp() override {
    if (!testsupport::HaveDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_scene.started) << "no OpenGL device";
    const std::filesystem::path run(QUORVANE_RUN_DIR);
    for (const char* folder : {"Models", "Textures", "Fonts"}) {
      ASSERT_TRUE(std::filesystem::exists(run / folder)) << "the build makes " << folder;
      std::filesystem::copy(run / folder, m_scene.Path(folder), std::filesystem::copy_options::recursive);
    }
    ASSERT_TRUE(m_scene.renderer->CreateCamera(&m_camera));
    m_camera->SetProjection(1.0f, 1000.0f, 64.0f);  // as the orbit camera sets it
  }
  void TearDown() override {
    for (IMesh* mesh : m_held) mesh->Release();
    delete CMeshManager::GetInstance();
    for (ILight* light : m_lights) m_scene.renderer->DestroyLight(light);
    if (m_camera) m_scene.renderer->DestroyCamera(m_camera);
  }

  IMesh* Load(const char* name) {
    IMesh* mesh = nullptr;
    EXPECT_TRUE(CMeshManager::GetInstance()->LoadMesh((std::string("Models\\") + name).c_str(), &mesh, true)) << name;
    if (mesh) m_held.push_back(mesh);
    return mesh;
  }
  void Look(const Vector3& eye, const Vector3& target) {
    m_camera->LookAt(eye, target);
    Viewport viewport;
    m_camera->SetViewport(*m_camera->GetViewport(&viewport));
  }
  // A key light from above the first side's left shoulder, and a dim fill.
  void Lights(bool key) {
    ILightAmbient* ambient = nullptr;
    m_scene.renderer->CreateAmbientLight(&ambient);
    ambient->SetColor(0xFF383840);
    m_scene.renderer->AddLight(ambient);
    m_lights.push_back(ambient);
    if (!key) return;
    ILightDirectional* sun = nullptr;
    m_scene.renderer->CreateDirectionalLight(&sun);
    sun->SetColor(0xFFFFF4E0);
    sun->SetDirection(Vector3(0.35f, -0.85f, 0.4f));
    sun->SetSpecular(0xFFFFFFFF);
    m_scene.renderer->AddLight(sun);
    m_lights.push_back(sun);
  }
  // Where a world point lands on the screen, through the device's view and projection.
  void Project(const Vector3& p, int* x, int* y) {
    D3DMATRIX view, projection;
    m_scene.Device()->GetTransform(D3DTS_VIEW, &view);
    m_scene.Device()->GetTransform(D3DTS_PROJECTION, &projection);
    Matrix4 v, pr;
    std::memcpy(v.f, &view, sizeof v.f);
    std::memcpy(pr.f, &projection, sizeof pr.f);
    const Matrix4 m = v * pr;
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) out[c] += in[r] * m.m[r][c];
    *x = int((out[0] / out[3] + 1.0f) * 0.5f * float(kWidth));
    *y = int((1.0f - out[1] / out[3]) * 0.5f * float(kHeight));
  }
  void Begin() {
    ASSERT_TRUE(m_scene.renderer->BeginScene());
    ASSERT_TRUE(m_scene.renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, kBackdrop, 1.0f, 0));
  }
  void End() {
    ASSERT_TRUE(m_scene.renderer->EndScene());
    m_scene.Read();
  }
  void Save(const char* name) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : m_scene.pixels) {
      const uint8_t bytes[4] = {uint8_t(Red(p)), uint8_t(Green(p)), uint8_t(Blue(p)), 255};
      rgba.insert(rgba.end(), bytes, bytes + 4);
    }
    EXPECT_NE(stbi_write_png(m_scene.OutputPath(name).c_str(), int(kWidth), int(kHeight), 4, rgba.data(),
                             int(kWidth) * 4),
              0);
  }
  // Mean brightness of a small square of pixels around (x, y).
  int Brightness(int x, int y) const {
    int sum = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const uint32_t p = m_scene.At(x + dx, y + dy);
        sum += Red(p) + Green(p) + Blue(p);
        ++n;
      }
    return sum / (3 * n);
  }

  GLScene m_scene;
  ICamera* m_camera = nullptr;
  std::vector<IMesh*> m_held;
  std::vector<ILight*> m_lights;
};

// Every piece of a start position (one red man crowned and moved to the middle) with the markers.
void DrawBoard(IMesh* board, IMesh* white, IMesh* red, IMesh* redKing, IMesh* const markers[6],
               std::vector<Vector3>* whites, std::vector<Vector3>* reds, Vector3* king) {
  Matrix4 identity;
  board->Render(&identity, false, nullptr);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      if ((i + j) % 2 != 0 || (j > 2 && j < 5)) continue;
      const Vector3 p = Square(i, j);
      const Matrix4 world = At(p);
      if (j < 3) {
        white->Render(&world, false, nullptr);
        whites->push_back(p);
      } else if (!(i == 2 && j == 6)) {
        red->Render(&world, false, nullptr);
        reds->push_back(p);
      }
    }
  *king = Square(3, 3);
  const Matrix4 kingAt = At(*king);
  redKing->Render(&kingAt, false, nullptr);
  const Vector3 places[6] = {Square(4, 2), Square(6, 2), Square(2, 4), Square(4, 4), Square(3, 3), Square(5, 3)};
  for (int k = 0; k < 6; ++k) {
    const Matrix4 m = At(places[k]);
    markers[k]->Render(&m, false, nullptr);
  }
}

TEST_F(ModelsGLTest, TheBoardWithItsPiecesAndMarkersIsLit) {
  IMesh* board = Load("board.b3d");
  IMesh* white = Load("man_white.b3d");
  IMesh* red = Load("man_red.b3d");
  IMesh* redKing = Load("king_red.b3d");
  IMesh* markers[6] = {Load("marker_ok.x3d"),     Load("marker_bad.x3d"), Load("marker_legal1.x3d"),
                       Load("marker_legal2.x3d"), Load("marker_selected.x3d"), Load("shadow.x3d")};
  IMesh* table = Load("table.x3d");
  IMesh* room = Load("room.b3d");
  ASSERT_TRUE(board && white && red && redKing && table && room);
  for (IMesh* m : markers) ASSERT_NE(m, nullptr);
  // Where the orbit camera starts, yawed round to the first side: pitch 45 degrees, distance 10.
  Look(Vector3(0.0f, 7.07f, -7.07f), Vector3(0.0f, 0.0f, 0.0f));

  auto frame = [&](bool key, std::vector<Vector3>* whites, std::vector<Vector3>* reds, Vector3* king) {
    Lights(key);
    Begin();
    Matrix4 identity;
    room->Render(&identity, false, nullptr);
    table->Render(&identity, false, nullptr);
    DrawBoard(board, white, red, redKing, markers, whites, reds, king);
    End();
    for (ILight* light : m_lights) m_scene.renderer->DestroyLight(light);
    m_lights.clear();
  };

  std::vector<Vector3> whites, reds;
  Vector3 king;
  frame(false, &whites, &reds, &king);
  std::vector<int> dim;
  for (const Vector3& p : whites) {
    int x, y;
    Project(Vector3(p.x, 0.2f, p.z), &x, &y);
    dim.push_back(Brightness(x, y));
  }

  whites.clear();
  reds.clear();
  frame(true, &whites, &reds, &king);
  Save("models_board.png");
  ASSERT_EQ(whites.size(), 12u);
  ASSERT_EQ(reds.size(), 11u);
  // Each white man's top is pale and clearly brighter under the key light than in the fill alone.
  for (size_t k = 0; k < whites.size(); ++k) {
    int x, y;
    Project(Vector3(whites[k].x, 0.2f, whites[k].z), &x, &y);
    SCOPED_TRACE(k);
    const uint32_t p = m_scene.At(x, y);
    EXPECT_GT(Brightness(x, y), dim[k] + 40);
    EXPECT_GT(Red(p), 150);
    EXPECT_GT(Blue(p), 100);
  }
  // Red men are red: strong red, little green and blue.
  for (const Vector3& r : reds) {
    int x, y;
    Project(Vector3(r.x, 0.2f, r.z), &x, &y);
    const uint32_t p = m_scene.At(x, y);
    EXPECT_GT(Red(p), 90);
    EXPECT_LT(Green(p) * 2, Red(p));
  }
  // The crowned piece's gold star, and an empty dark square of the board between the sides.
  int x, y;
  Project(Vector3(king.x, 0.44f, king.z), &x, &y);
  EXPECT_GT(Red(m_scene.At(x, y)), 120);
  Project(Square(0, 4), &x, &y);
  const uint32_t dark = m_scene.At(x, y);
  Project(Square(1, 4), &x, &y);
  const uint32_t light = m_scene.At(x, y);
  EXPECT_LT(Red(dark) + Green(dark), Red(light) + Green(light));
  // Nothing of the scene is missing: the backdrop shows only through the room's windows or above.
  int backdrop = 0;
  for (uint32_t p : m_scene.pixels) backdrop += (p | 0xFF000000u) == kBackdrop.argb;
  EXPECT_LT(backdrop, int(kWidth * kHeight / 2));
}

TEST_F(ModelsGLTest, AKingIsShadedAcrossItsRoundSide) {
  IMesh* king = Load("king_white.b3d");
  IMesh* shadow = Load("shadow.x3d");
  ASSERT_TRUE(king && shadow);
  Look(Vector3(0.0f, 0.9f, -1.8f), Vector3(0.0f, 0.2f, 0.0f));
  Lights(true);
  Begin();
  Matrix4 identity;
  shadow->Render(&identity, false, nullptr);
  king->Render(&identity, false, nullptr);
  End();
  Save("models_king.png");
  // The side facing the light (-x) is brighter than the side turned away; both are the piece.
  int left, right, y;
  Project(Vector3(-0.34f, 0.1f, -0.16f), &left, &y);
  Project(Vector3(0.34f, 0.1f, -0.16f), &right, &y);
  EXPECT_GT(Brightness(left, y), Brightness(right, y) + 20);
  EXPECT_NE(m_scene.At(right, y) | 0xFF000000u, kBackdrop.argb);
  // The gold crown on top.
  int cx, cy;
  Project(Vector3(0.0f, 0.52f, -0.2f), &cx, &cy);
  const uint32_t crown = m_scene.At(cx, cy);
  EXPECT_GT(Red(crown), Blue(crown) + 30);
  // Far from the piece only the backdrop.
  EXPECT_EQ(m_scene.At(5, 5) | 0xFF000000u, kBackdrop.argb);
}

TEST_F(ModelsGLTest, ALineOfTextInEachFontStandsWhereItIsAsked) {
  const struct {
    const char* name;
    float size;
    int x, y;
    const char* text;
  } lines[] = {
      {"Title", 56.0f / 600, 40, 40, "Quorvane"},
      {"Arial", 24.0f / 600, 60, 200, "Red to move \x96 caf\xE9 na\xEFve \xA9 2026"},
      {"System", 20.0f / 600, 60, 300, "Level 7: 12 men, 0 kings"},
  };
  std::vector<IV9Font*> fonts;
  for (const auto& line : lines) {
    IV9Font* font = nullptr;
    ASSERT_TRUE(m_scene.renderer->CreateFont(line.name, &font, line.size, 0)) << line.name;
    fonts.push_back(font);
  }
  Begin();
  for (size_t i = 0; i < fonts.size(); ++i)
    EXPECT_TRUE(fonts[i]->DrawText(lines[i].x, lines[i].y, 0.0f, 0xFFFFFFFF, lines[i].text, 0));
  End();
  Save("models_fonts.png");

  auto ink = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(int(kHeight), bottom); ++y)
      for (int x = std::max(0, left); x < std::min(int(kWidth), right); ++x) {
        const uint32_t p = m_scene.At(x, y);
        n += Red(p) > 200 && Green(p) > 200 && Blue(p) > 200;
      }
    return n;
  };
  for (size_t i = 0; i < fonts.size(); ++i) {
    SCOPED_TRACE(lines[i].name);
    int width = 0, height = 0;
    fonts[i]->MeasureText(lines[i].text, &width, &height);
    EXPECT_EQ(height, int(600 * lines[i].size));
    EXPECT_GT(width, height * 3);
    const int x = lines[i].x, y = lines[i].y;
    // Ink fills the measured box, in its left and right halves alike, and stays inside it.
    EXPECT_GT(ink(x, y, x + width / 2, y + height), width * height / 40);
    EXPECT_GT(ink(x + width / 2, y, x + width, y + height), width * height / 40);
    EXPECT_EQ(ink(x - 20, y - 12, x + width + 20, y), 0);
    EXPECT_EQ(ink(x + width + 2, y, x + width + 40, y + height), 0);
    EXPECT_EQ(ink(x - 20, y + height + 1, x + width + 20, y + height + 10), 0);
  }
  for (IV9Font* font : fonts) font->Release();
}

}  // namespace
