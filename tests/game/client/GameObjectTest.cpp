/*
 * Exercises a scene object's placement, drawing state, model loading and particle effects. The
 * first tests pair a probe object with a recording model, so matrices and draw calls can be read
 * back directly; the fixture writes real model files for the loading tests. Moving or turning an
 * object marks its world matrix as stale, and the next Update or Render rebuilds it, which is why
 * checks follow one of those calls.
 */
#include "client/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "config/ParticleSystem.h"
#include "support/ModelFixtures.h"

namespace {

using clienttest::ProbeObject;
using clienttest::RecordingMesh;
using Lines = std::vector<std::string>;

// Compares within 1e-5 because the sine and cosine of float angles such as HalfPi do not come out
// as exact 0 and 1.
void ExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(GameObjectTest, WorldMatrixTurnsByYawThenPitchThenRollAndTranslatesLast) {
  struct Case {
    const char* name;
    Vector3 rotation, position, point, expected;
  };
  // Matrices act on row vectors, with the translation in the fourth row. The last case shows the
  // order: yaw by Pi takes (1, 1, 1) to (-1, 1, -1), and adding (-1, 4, 2) gives (-2, 5, 1).
  const Case cases[] = {
      {"quarter yaw", {0, HalfPi, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, -1}},
      {"quarter roll", {0, 0, HalfPi}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"quarter pitch", {HalfPi, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      // Pitch after yaw: yaw takes +x to -z, pitch then takes -z up to +y (the other order: -z).
      {"yaw then pitch", {HalfPi, HalfPi, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      // Roll after pitch: pitch takes +y to +z, which roll leaves (the other order: -x).
      {"pitch then roll", {HalfPi, 0, HalfPi}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"translation only", {0, 0, 0}, {3, -2, 5}, {0, 0, 0}, {3, -2, 5}},
      {"turned and moved", {0, Pi, 0}, {-1, 4, 2}, {1, 1, 1}, {-2, 5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeObject object;
    object.SetPosition(&c.position);
    object.SetRotation(c.rotation);
    const Matrix4& world = object.World();
    Vector3 moved;
    TransformPoint(&moved, &c.point, &world);
    ExpectNear(moved, c.expected);
    // Compared exactly: the translation must be the position itself, untouched by the rotation's
    // rounding.
    EXPECT_EQ(world.m[3][0], c.position.x);
    EXPECT_EQ(world.m[3][1], c.position.y);
    EXPECT_EQ(world.m[3][2], c.position.z);
    EXPECT_EQ(world.m[3][3], 1.0f);
  }
}

TEST(GameObjectTest, MovingOrTurningRebuildsTheMatrixAtTheNextDraw) {
  RecordingMesh mesh;
  ProbeObject object;
  object.Use(&mesh);
  object.Render();
  EXPECT_FALSE(object.Dirty());
  const Vector3 at(7, 8, 9);
  object.SetPosition(&at);
  EXPECT_TRUE(object.Dirty());
  object.Render();
  EXPECT_EQ(mesh.lastWorld.m[3][0], 7.0f);
  object.SetRotation(Vector3(0, HalfPi, 0));
  // Update rebuilds the matrix but does not draw, so the model still holds the world matrix of the
  // earlier Render.
  object.Update(0.1f);
  EXPECT_FALSE(object.Dirty());
  EXPECT_NEAR(mesh.lastWorld.m[0][2], 0.0f, 1e-6f);  // the draw before the turn
  object.Render();
  // Element [0][2] is the z that +x is turned to: 0 unturned, -1 after a quarter yaw.
  EXPECT_NEAR(mesh.lastWorld.m[0][2], -1.0f, 1e-6f);
}

TEST(GameObjectTest, OutlineAndHighlightReachTheModelAroundItsDraw) {
  struct Case {
    const char* name;
    void (*set)(ProbeObject&);
    Lines calls;
    bool outlined;
  };
  // Each case lists the exact calls in order. The highlight is set before the draw and cleared
  // after it, so that a model shared with other objects does not stay tinted.
  const Case cases[] = {
      {"plain", [](ProbeObject&) {}, {"Render(0, 0xFFFF00FF)"}, false},
      {"outlined", [](ProbeObject& o) { o.SetOutline(true); }, {"Render(1, 0xFFFF00FF)"}, true},
      {"outline off again",
       [](ProbeObject& o) {
         o.SetOutline(true);
         o.SetOutline(false);
       },
       {"Render(0, 0xFFFF00FF)"},
       false},
      {"highlighted",
       [](ProbeObject& o) { o.SetHighlight(0xFF20C040); },
       {"SetHighlight(0xFF20C040)", "Render(0, 0xFFFF00FF)", "ClearHighlight()"},
       false},
      {"highlighted and outlined",
       [](ProbeObject& o) {
         o.SetHighlight(0x80102030);
         o.SetOutline(true);
       },
       {"SetHighlight(0x80102030)", "Render(1, 0xFFFF00FF)", "ClearHighlight()"},
       true},
      {"highlight cleared",
       [](ProbeObject& o) {
         o.SetHighlight(0xFF20C040);
         o.ClearHighlight();
       },
       {"Render(0, 0xFFFF00FF)"},
       false},
      {"hidden", [](ProbeObject& o) { o.Hide(); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block so that it outlives the object, whose destructor still
    // calls Release on it.
    RecordingMesh mesh;
    {
      ProbeObject object;
      object.Use(&mesh);
      c.set(object);
      object.Render();
      EXPECT_EQ(object.IsOutlined(), c.outlined);
    }
    EXPECT_EQ(mesh.calls, c.calls);
    EXPECT_EQ(mesh.refs, 0);  // the object gave its reference back
  }
}

TEST(GameObjectTest, WithoutAModelNothingIsDrawnAndANullNameLoadsNothing) {
  ProbeObject object;
  object.Render();
  object.Update(0.5f);
  EXPECT_FALSE(object.SetModelName(nullptr));
  EXPECT_EQ(object.GetModel(), nullptr);
  Color outline;
  object.GetOutlineColour(&outline);
  EXPECT_EQ(outline, Color(0xFFFF00FF));
}

class GameObjectModelTest : public ModelTest {
 protected:
  // Particle systems pass to the manager when their object dies, so they are released here before
  // the next test.
  void TearDown() override { ReleaseAllParticles(); }
  std::string Model(const std::string& name) {
    return Write("Models/" + name, fixture::Text(fixture::OneTriangle(), "X3DMESH"));
  }
};

TEST_F(GameObjectModelTest, ModelsComeFromTheModelsFolderSharedByName) {
  Model("board.x3d");
  CGameObject a, b;
  ASSERT_TRUE(a.SetModelName("board.x3d"));
  ASSERT_TRUE(b.SetModelName("board.x3d"));
  EXPECT_EQ(a.GetModel(), b.GetModel());
  // Both objects hold the same cached mesh, so a's failed load must drop one reference and leave
  // b's model usable.
  EXPECT_FALSE(a.SetModelName("missing.x3d"));
  EXPECT_EQ(a.GetModel(), nullptr);           // the old model was given back first
  EXPECT_EQ(b.GetModel()->GetRefCount(), 2);  // b's and the cache's
}

TEST_F(GameObjectModelTest, AModelNameOfAnyLengthLoads) {
  // Folders make the name long without any one file name passing the file system's limit.
  const std::string folder(120, 'f');
  // Three folders of 120 characters, three separators and the 8 of king.x3d make 371. The name
  // uses backslashes while the file is written with forward slashes, so loading must cope with the
  // separators too.
  const std::string name = folder + "\\" + folder + "\\" + folder + "\\king.x3d";
  ASSERT_GT(name.size(), 256u);
  Model(folder + "/" + folder + "/" + folder + "/king.x3d");
  CGameObject object;
  EXPECT_TRUE(object.SetModelName(name.c_str()));
  EXPECT_NE(object.GetModel(), nullptr);
}

TEST_F(GameObjectModelTest, EffectsFollowTheObjectAndOutliveItInTheParticleManager) {
  testsupport::WriteFile(m_renderer.Path("Scripts/Smoke.lua"), "MaxParticles = 4\nEmissionRate = 10\nLifeSpan = 1\n");
  RecordingMesh mesh;
  mesh.effectPoint = 2;
  mesh.effectPosition = Vector3(0, 1, 0);
  auto* object = new ProbeObject;
  object->Use(&mesh);
  const Vector3 at(5, 0, 0);
  object->SetPosition(&at);
  object->SetRotation(Vector3(0, 0, HalfPi));

  // The recording model answers only for point 2, so success at -1 shows that this index is not
  // looked up in the model; it stands for the object's own position.
  EXPECT_TRUE(object->AddEffect(-1, "Smoke.lua"));
  EXPECT_FALSE(object->AddEffect(-1, "Smoke.lua"));  // one effect per point
  EXPECT_FALSE(object->AddEffect(3, "Smoke.lua"));   // the model has no such point
  EXPECT_TRUE(object->AddEffect(2, "Smoke.lua"));
  ASSERT_EQ(object->Effects().size(), 2u);
  // The model's point (0, 1, 0) rolled a quarter turn lies at -x of the object.
  ExpectNear(object->Effects().at(2)->m_position, Vector3(4, 0, 0));

  const Vector3 moved(0, 3, 0);
  object->SetPosition(&moved);
  object->Update(0.1f);
  ExpectNear(object->Effects().at(-1)->m_position, Vector3(0, 3, 0));
  // The rolled offset (-1, 0, 0) is added to the new position (0, 3, 0).
  ExpectNear(object->Effects().at(2)->m_position, Vector3(-1, 3, 0));
  EXPECT_GT(object->Effects().at(-1)->m_liveCount, 0);

  delete object;  // the running effects are handed over, not freed
  EXPECT_EQ(mesh.refs, 0);
  EXPECT_TRUE(ReleaseAllParticles());  // frees them; the sanitizer would see a leak or a double free
}

}  // namespace
