// The run folder's generated models and fonts, as the engine reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "Graphics/D3DFont.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/V9FFont.h"
#include "support/ModelFixtures.h"

namespace {

const std::filesystem::path kRun(QUORVANE_RUN_DIR);

// Runs each test with the run folder as the working directory, since the tests load models by
// paths relative to it, such as "Models\board.b3d".
class GeneratedDataTest : public ModelTest {
 protected:
  void SetUp() override {
    // This check comes before the directory change, because changing to a missing folder would
    // throw instead of giving the message. When it fails, m_cwd stays null and the reset in
    // TearDown does nothing.
    ASSERT_TRUE(std::filesystem::exists(kRun / "Models")) << "build game_data first";
    m_cwd.reset(new testsupport::ScopedWorkingDir(kRun));
  }
  void TearDown() override { m_cwd.reset(); }
  std::unique_ptr<testsupport::ScopedWorkingDir> m_cwd;
};

std::vector<std::string> ModelFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kRun / "Models")) files.push_back(entry.path().filename());
  // A directory iterator gives its entries in no fixed order, so sorting keeps the order of the
  // loads and of any failure messages the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(GeneratedDataTest, TheSceneHasEveryModelTheGameNeedsInBothForms) {
  const std::vector<std::string> files = ModelFiles();
  for (const char* name : {"board.b3d", "man_white.b3d", "man_red.b3d", "king_white.b3d", "king_red.b3d",
                           "marker_ok.x3d", "marker_bad.x3d", "marker_legal1.x3d", "marker_legal2.x3d",
                           "marker_selected.x3d", "shadow.x3d", "table.x3d", "room.b3d"})
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
}

// Each model loads; its sphere holds every vertex; every triangle faces the way its normals do,
// so the default culling keeps the outside; normals are unit length.
TEST_F(GeneratedDataTest, EveryModelLoadsWithASaneSphereAndOutwardFaces) {
  for (const std::string& name : ModelFiles()) {
    SCOPED_TRACE(name);
    CMesh* mesh = LoadOwn("Models\\" + name);
    ASSERT_NE(mesh, nullptr);
    BoundingSphere sphere;
    mesh->GetBoundingSphere(&sphere);
    EXPECT_TRUE(std::isfinite(sphere.radius));
    EXPECT_GT(sphere.radius, 0.1f);
    EXPECT_LT(sphere.radius, 100.0f);
    size_t triangles = 0, wrong = 0;
    for (const CMeshObject* object : mesh->GetObjects()) {
      const std::vector<MeshVertex> v = VerticesOf(object);
      // The index lists below refer to this array, so it is fetched once per object and shared by
      // all of that object's lists.
      for (const MeshVertex& p : v) {
        // Nested hypot calls give the length in three dimensions: offsets 3, 4 and 12 give 5, then
        // 13.
        const float d = std::hypot(std::hypot(p.x - sphere.centre.x, p.y - sphere.centre.y), p.z - sphere.centre.z);
        // The slack is relative plus absolute, to absorb float rounding: a sphere of radius 2
        // accepts distances up to 2.0021.
        EXPECT_LE(d, sphere.radius * 1.001f + 1e-4f);
        EXPECT_NEAR(std::hypot(std::hypot(p.nx, p.ny), p.nz), 1.0f, 2e-3f);
      }
      for (IIndexBuffer* list : object->GetIndexBuffers()) {
        if (!list) continue;
        const uint16_t* index = list->Lock();
        // Adding 2 to t, rather than subtracting from the unsigned count, keeps an empty list from
        // wrapping around. A leftover of one or two indices is passed over: a count of 7 gives t =
        // 0 and 3 only.
        for (uint32_t t = 0; t + 2 < list->GetCount(); t += 3) {
          const MeshVertex &a = v[index[t]], &b = v[index[t + 1]], &c = v[index[t + 2]];
          const Vector3 ab(b.x - a.x, b.y - a.y, b.z - a.z), ac(c.x - a.x, c.y - a.y, c.z - a.z);
          Vector3 face;
          Cross3(&face, &ab, &ac);
          // Dot product of the face normal with the sum of the three corner normals. The sum
          // stands in for their average, as only the sign matters.
          const float facing = face.x * (a.nx + b.nx + c.nx) + face.y * (a.ny + b.ny + c.ny) + face.z * (a.nz + b.nz + c.nz);
          // The comparison adds 0 or 1. A triangle without area has a zero cross product, so it
          // counts as wrong too.
          wrong += facing <= 0.0f;
          ++triangles;
        }
        list->Unlock();
      }
    }
    // Without this a model with no triangles would pass, as the count of wrong ones would be 0.
    EXPECT_GT(triangles, 0u);
    EXPECT_EQ(wrong, 0u) << "of " << triangles << " triangles";
    mesh->Release();
  }
}

TEST_F(GeneratedDataTest, PiecesFitTheirSquaresAndKingsStandTaller) {
  BoundingSphere man, king;
  for (const char* side : {"white", "red"}) {
    SCOPED_TRACE(side);
    CMesh* m = LoadOwn(std::string("Models\\man_") + side + ".b3d");
    CMesh* k = LoadOwn(std::string("Models\\king_") + side + ".b3d");
    ASSERT_TRUE(m && k);
    m->GetBoundingSphere(&man);
    k->GetBoundingSphere(&king);
    // A radius below 0.5 means a diameter below 1.0, so men on neighbouring squares cannot touch.
    EXPECT_LT(man.radius, 0.5f);  // inside a square of 1.0
    EXPECT_GT(king.centre.y, man.centre.y);
    // The king's attachment point is hidden and sits above its crown.
    Vector3 point;
    Matrix4 transform;
    EXPECT_TRUE(k->GetEffectPoint(0, &point, &transform));
    EXPECT_GT(point.y, 0.56f);
    m->Release();
    k->Release();
  }
}

TEST_F(GeneratedDataTest, EveryFontLoadsCoversItsCodePageAndSystemIsMonospaced) {
  for (const char* name : {"Arial", "System", "Title"}) {
    SCOPED_TRACE(name);
    // The size is one float for the cell height, 256 widths and 256 sets of eight coordinates: 4 +
    // 1024 + 8192 = 9220 bytes.
    EXPECT_EQ(std::filesystem::file_size(kRun / "Fonts" / (std::string(name) + ".V9F")), 9220u);
    IV9Font* font = nullptr;
    ASSERT_TRUE(Renderer()->CreateFont(name, &font, 20.0f / 600, 0));
    EXPECT_EQ(font->GetHeight(), 20);
    const std::string table = testsupport::ReadFile((kRun / "Fonts" / (std::string(name) + ".V9F")).string());
    V9FFont glyphs;
    std::memcpy(&glyphs, table.data(), sizeof glyphs);
    // Bytes below 32 are control codes, which get no glyph and so must have no width.
    for (int c = 0; c < 32; ++c) EXPECT_EQ(glyphs.widths[c], 0.0f) << c;
    for (int c = 32; c < 256; ++c) {
      EXPECT_GT(glyphs.widths[c], 0.0f) << c;
      // The eight coordinates are four u, v pairs, from the top left corner to the bottom right
      // one, so index 1 is the top edge and index 7 the bottom. V grows downwards.
      EXPECT_GT(glyphs.coords[c][7], glyphs.coords[c][1]) << c;  // bottom below top
    }
    int w = 0, i = 0;
    font->MeasureText("W", &w, nullptr);
    font->MeasureText("i", &i, nullptr);
    // A wide and a narrow letter tell the two kinds of font apart: equal widths in the monospaced
    // face, different ones in the others.
    if (std::string(name) == "System")
      EXPECT_EQ(w, i);
    else
      EXPECT_GT(w, i);
    font->Release();
  }
}

}  // namespace
