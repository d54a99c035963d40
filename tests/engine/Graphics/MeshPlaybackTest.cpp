/*
 * Steps animated meshes through time and checks the frames, fraction and matrices that result,
 * then added animations, effect points, outlines, highlights and clones. Advance moves a pair of
 * current and next frame with a fraction between them, and Render blends the two poses and sets
 * the result as the world transform. A new mesh stands at frames 0 and 0, so its first whole step
 * only enters frame 0. Steps are scaled by 25 before being measured against the seconds per frame,
 * hence the divisions by 25.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "support/ModelFixtures.h"

namespace {

using fixture::Binary;
using fixture::Model;
using fixture::OneTriangle;
using fixture::Triangle;

class MeshPlaybackTest : public ModelTest {
 protected:
  // A model of `objects` triangles whose file holds a looping 3-frame animation.
  CMesh* Animated(size_t objects = 1, size_t frames = 3) {
    Model model;
    for (size_t i = 0; i < objects; ++i) model.objects.push_back(Triangle("o" + std::to_string(i)));
    model.textures = {"MATERIAL_NOTEXTUREFILE"};
    model.keyframes = fixture::Sliding(objects, frames);
    // The counter gives each model its own file, so two meshes in one test do not share a name.
    return LoadOwn(Write("Models/anim" + std::to_string(n++) + ".b3d", Binary(model)));
  }
  // Groups the playback position so that one comparison covers it. The fraction is compared
  // exactly, which suits tests whose steps end right on a frame.
  struct State {
    uint32_t currentFrame, nextFrame;
    float fraction;
    bool operator==(const State& o) const {
      return currentFrame == o.currentFrame && nextFrame == o.nextFrame && fraction == o.fraction;
    }
  };
  static State Of(const CMesh* m) { return {m->GetCurrentFrame(), m->GetNextFrame(), m->GetFraction()}; }
  // The world matrix of the last draw.
  Matrix4 LastWorld() {
    D3DMATRIX m;
    m_renderer.Device()->GetTransform(D3DTS_WORLD, &m);
    Matrix4 out;
    // Copies the floats as they lie in memory, so Matrix4 must use the same element order as
    // D3DMATRIX.
    std::memcpy(out.f, &m, sizeof out.f);
    return out;
  }
  int n = 0;
};

TEST_F(MeshPlaybackTest, OneWholeFramePerStepThroughALoop) {
  CMesh* mesh = Animated();
  ASSERT_NE(mesh, nullptr);
  const float dt = 0.1f / 25.0f;  // dt * 25 = seconds per frame
  // Leaves the starting pair 0, 0 for 0, 1: the mesh is now at frame 0, on its way to frame 1.
  EXPECT_FALSE(mesh->Advance(dt));
  EXPECT_EQ(Of(mesh), (State{0, 1, 0.0f}));
  EXPECT_FALSE(mesh->Advance(dt));
  EXPECT_EQ(Of(mesh), (State{1, 2, 0.0f}));
  // True reports that the last frame was reached. The next frame has already wrapped to 0.
  EXPECT_TRUE(mesh->Advance(dt));
  EXPECT_EQ(Of(mesh), (State{2, 0, 0.0f}));
  EXPECT_FALSE(mesh->Advance(dt));
  EXPECT_EQ(Of(mesh), (State{0, 1, 0.0f}));
  mesh->Release();
}

TEST_F(MeshPlaybackTest, AnAnimationWithoutLoopHoldsItsLastFrame) {
  CMesh* mesh = Animated();
  ASSERT_NE(mesh, nullptr);
  Model keys;
  keys.keyframes = fixture::Sliding(1, 3);
  Write("Models/once.a3d", fixture::BinaryAnimation(keys, 1));
  // Goes into slot 1 without looping. The duration is for the whole animation: 0.3 seconds over 3
  // frames gives the 0.1 that dt is built on.
  ASSERT_TRUE(mesh->LoadAnimation("Models\\once.a3d", 1, 0.3f, 0, false));
  // Only names the animation to follow; the switch happens in the next Advance.
  ASSERT_TRUE(mesh->PlayAnimation(1, 0));
  const float dt = 0.1f / 25.0f;
  EXPECT_FALSE(mesh->Advance(dt));  // into frame 0 of animation 1
  EXPECT_EQ(mesh->GetCurrentAnimation(), 1u);
  EXPECT_FALSE(mesh->Advance(dt));
  EXPECT_TRUE(mesh->Advance(dt));
  // Without a loop the next frame stays at 2, so blending keeps the final pose. Further whole
  // steps go on returning true.
  EXPECT_EQ(Of(mesh), (State{2, 2, 0.0f}));
  EXPECT_TRUE(mesh->Advance(dt));
  EXPECT_EQ(Of(mesh), (State{2, 2, 0.0f}));
  EXPECT_FALSE(mesh->Advance(dt / 2));  // half a step passes nothing
  mesh->Release();
}

TEST_F(MeshPlaybackTest, ZeroStepsAndModelsWithoutAnimationStandStill) {
  CMesh* mesh = Animated();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->Advance(0.0f));
  // A zero step does not even enter frame 0; the pair is still the starting one.
  EXPECT_EQ(Of(mesh), (State{0, 0, 0.0f}));
  mesh->Release();
  CMesh* still = LoadOwn(Write("Models/still.b3d", Binary(OneTriangle())));
  ASSERT_NE(still, nullptr);
  EXPECT_FALSE(still->Advance(10.0f));
  // Any non-null address will do, to show that the failed query sets null.
  void* out = &n;
  EXPECT_FALSE(still->QueryInterface(1, &out));
  EXPECT_EQ(out, nullptr);
  // The mesh answers interface number 1 at most when it is animated, and number 2 not at all.
  EXPECT_FALSE(still->QueryInterface(2, &out));
  still->Release();
}

// A huge, infinite or NaN step ends at once and leaves a pose that can be drawn.
TEST_F(MeshPlaybackTest, StepsOfAnySizeEnd) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float dt : {1e30f, inf, 3.3e5f, std::nanf(""), -inf}) {
    SCOPED_TRACE(dt);
    CMesh* mesh = Animated();
    ASSERT_NE(mesh, nullptr);
    const auto start = std::chrono::steady_clock::now();
    mesh->Advance(dt);
    // The second step starts from whatever the first one left, so a fraction spoiled by infinity
    // or NaN would be carried into it.
    mesh->Advance(dt);
    // Walking through such a step frame by frame would take far too long or never finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_LT(mesh->GetCurrentFrame(), 3u);
    EXPECT_LT(mesh->GetNextFrame(), 3u);
    Matrix4 world;
    EXPECT_TRUE(mesh->Render(&world, false, nullptr));
    // Read after Render, because drawing is what resets a fraction outside 0..1.
    EXPECT_TRUE(mesh->GetFraction() >= 0.0f && mesh->GetFraction() <= 1.0f);
    mesh->Release();
  }
}

TEST_F(MeshPlaybackTest, ALongStepLandsWhereSingleStepsWould) {
  CMesh* stepped = Animated(1, 5);
  CMesh* jumped = Animated(1, 5);
  ASSERT_TRUE(stepped && jumped);
  const float dt = 0.1f / 25.0f;
  bool passed = false;
  for (int i = 0; i < 23; ++i) passed |= stepped->Advance(dt);
  // The first step enters frame 0, so 23 steps over 5 frames end at frame (23 - 1) % 5 = 2 with
  // frame 3 next. The extra quarter step remains as the fraction.
  EXPECT_TRUE(jumped->Advance(dt * 23.25f));
  EXPECT_TRUE(passed);
  EXPECT_EQ(jumped->GetCurrentFrame(), stepped->GetCurrentFrame());
  EXPECT_EQ(jumped->GetNextFrame(), stepped->GetNextFrame());
  EXPECT_NEAR(jumped->GetFraction(), 0.25f, 1e-3);
  stepped->Release();
  jumped->Release();
}

TEST_F(MeshPlaybackTest, PlayAnimationRefusesSlotsThatHoldNothing) {
  CMesh* mesh = Animated();
  ASSERT_NE(mesh, nullptr);
  Model keys;
  keys.keyframes = fixture::Sliding(1, 2);
  Write("Models/extra.txt", fixture::TextAnimation(keys, 1, "\r\n"));
  ASSERT_TRUE(mesh->LoadAnimation("Models\\extra.txt", 5, 1.0f, 0, true));
  // Filling slot 5 makes the list one longer than needed: slots 0 to 6. Those between the old and
  // new animations are null, so readers must check for that.
  ASSERT_EQ(mesh->GetAnimations().size(), 7u);
  EXPECT_EQ(mesh->GetAnimations()[4], nullptr);
  // One second shared by two frames.
  EXPECT_FLOAT_EQ(mesh->GetAnimations()[5]->secondsPerFrame, 0.5f);
  EXPECT_FALSE(mesh->LoadAnimation("Models\\extra.txt", 5, 1.0f, 0, true));  // occupied
  // Slot 3 exists but is empty, and slot 7 lies past the end. Both are refused, and the animation
  // already chosen stays.
  EXPECT_FALSE(mesh->PlayAnimation(3, 0));
  EXPECT_FALSE(mesh->PlayAnimation(7, 0));
  EXPECT_EQ(mesh->GetNextAnimation(), 0u);
  EXPECT_TRUE(mesh->PlayAnimation(5, 0));
  EXPECT_EQ(mesh->GetNextAnimation(), 5u);
  mesh->Release();
}

TEST_F(MeshPlaybackTest, AnimationFilesMustFitTheModel) {
  CMesh* mesh = LoadOwn(Write("Models/still.b3d", Binary(OneTriangle())));
  ASSERT_NE(mesh, nullptr);
  Model keys;
  keys.keyframes = fixture::Sliding(1, 2);
  Write("Models/fits.a3d", fixture::BinaryAnimation(keys, 1));
  Write("Models/fits.txt", fixture::TextAnimation(keys, 1));
  Write("Models/upper.A3D", fixture::BinaryAnimation(keys, 1));
  // The second argument is the material count, which does not match the model's single material.
  Write("Models/materials.a3d", fixture::BinaryAnimation(keys, 2));
  Write("Models/badheader.txt", "X3DANIMESH\n1 1 2\n");
  Model two;
  two.keyframes = fixture::Sliding(2, 2);
  Write("Models/objects.txt", fixture::TextAnimation(two, 1));
  Model none;
  // One object with an empty list of frames.
  none.keyframes.assign(1, {});
  Write("Models/none.a3d", fixture::BinaryAnimation(none, 1));
  std::string cut = fixture::BinaryAnimation(keys, 1);
  // Lacks just the final byte.
  Write("Models/cut.a3d", cut.substr(0, cut.size() - 1));

  const struct {
    const char* file;
    float duration;
    bool ok;
  } cases[] = {
      {"Models\\upper.A3D", 1, false},      // letter case counts: read as text
      {"Models\\materials.a3d", 1, false},  // material count differs
      {"Models\\objects.txt", 1, false},    // object count differs
      {"Models\\badheader.txt", 1, false},
      {"Models\\cut.a3d", 1, false},
      {"Models\\missing.a3d", 1, false},
      {"Models\\fits.a3d", 0, false},   // a frame time of 0 would stall playback
      {"Models\\fits.a3d", -1, false},
      {"Models\\fits.txt", std::nanf(""), false},
      {"Models\\none.a3d", 1, true},  // no frames: nothing added
      {"Models\\fits.a3d", 1, true},
  };
  // All cases aim at slot 0. A failed load, or the one without frames, has to leave it free, or
  // the last case would find it occupied.
  uint16_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(mesh->LoadAnimation(c.file, index, c.duration, 0, true), c.ok);
  }
  EXPECT_FALSE(mesh->LoadAnimation(nullptr, 0, 1, 0, true));
  // Slot 0 and the one spare entry behind it.
  ASSERT_EQ(mesh->GetAnimations().size(), 2u);  // only the last filled slot 0
  void* animation = nullptr;
  EXPECT_TRUE(mesh->QueryInterface(1, &animation));
  // The pointer handed out is that of the IMeshAnimation base, whose address may differ from the
  // mesh's own. The cast makes the same adjustment before comparing.
  EXPECT_EQ(animation, static_cast<IMeshAnimation*>(mesh));
  mesh->Release();
}

TEST_F(MeshPlaybackTest, DrawingBlendsPosesAndResetsAFractionOutOfRange) {
  CMesh* mesh = Animated();
  ASSERT_NE(mesh, nullptr);
  Matrix4 world;
  // Row 3 holds the translation.
  world.m[3][1] = 10;  // the model stands 10 up
  mesh->Advance(0.1f / 25.0f);  // frame 0 towards frame 1
  // Frame 0 has x = 0 and frame 1 has x = 1, so a quarter of the way is 0.25. The model's own
  // height of 10 is added on top.
  mesh->SetFraction(0.25f);
  ASSERT_TRUE(mesh->Render(&world, false, nullptr));
  EXPECT_NEAR(LastWorld().m[3][0], 0.25f, 1e-6);
  EXPECT_NEAR(LastWorld().m[3][1], 10.0f, 1e-6);
  // NaN is the awkward case: every ordered comparison with it is false, so a test for "below 0 or
  // above 1" would let it through.
  for (float bad : {-0.5f, 1.5f, std::nanf("")}) {
    SCOPED_TRACE(bad);
    mesh->SetFraction(bad);
    ASSERT_TRUE(mesh->Render(&world, false, nullptr));
    EXPECT_EQ(mesh->GetFraction(), 0.0f);
    EXPECT_NEAR(LastWorld().m[3][0], 0.0f, 1e-6);
  }
  mesh->Release();
}

TEST_F(MeshPlaybackTest, EffectPointsFollowThePoseAndTheFirstNameWins) {
  Model model;
  model.objects = {Triangle("body"), Triangle("effect_1", 0, 2, 0), Triangle("effect_2", 0, 4, 0),
                   Triangle("effect_2", 0, 8, 0)};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  model.keyframes = fixture::Sliding(4, 2, 3.0f);
  // Moves each object by 1 along z in frame 0, the pose a mesh holds before its first step.
  for (auto& object : model.keyframes) object[0].tz = 1;
  CMesh* mesh = LoadOwn(Write("Models/points.b3d", Binary(model)));
  ASSERT_NE(mesh, nullptr);
  Vector3 p;
  Matrix4 t;
  ASSERT_TRUE(mesh->GetEffectPoint(2, &p, &t));
  // Two objects are called effect_2, at heights 4 and 8. The first in file order wins, and the
  // point is its centre, 1/3 above its base.
  EXPECT_NEAR(p.y, 4.0f + 1.0f / 3, 1e-5);
  EXPECT_NEAR(p.z, 1.0f, 1e-6);  // frame 0 of the pose
  EXPECT_NEAR(t.m[3][2], 1.0f, 1e-6);
  // Neither number has an object; "body" does not stand in for 0.
  EXPECT_FALSE(mesh->GetEffectPoint(0, &p, &t));
  EXPECT_FALSE(mesh->GetEffectPoint(3, &p, &t));
  mesh->Release();
}

TEST_F(MeshPlaybackTest, OutlineDrawsShellsOfVisibleObjectsThenRestoresDepth) {
  Model model;
  model.objects = {Triangle("body"), Triangle("effect_1")};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  CMesh* mesh = LoadOwn(Write("Models/outlined.b3d", Binary(model)));
  ASSERT_NE(mesh, nullptr);
  IDirect3DDevice8* device = m_renderer.Device();
  // Switched off beforehand, so finding it on afterwards proves that Render set it and did not
  // merely leave it alone.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  D3D8ClearJournal();
  const Color magenta(0xFFFF00FF);
  Matrix4 world;
  ASSERT_TRUE(mesh->Render(&world, true, &magenta));
  // Shell and body of the visible object only; the shell first, through its position-only buffer.
  const std::vector<std::string> journal = D3D8Journal();
  std::vector<std::string> draws, streams;
  for (const std::string& line : journal) {
    // Searching backwards from position 0 can only match at the start of the line.
    if (line.rfind("DrawIndexedPrimitive(", 0) == 0) draws.push_back(line);
    if (line.rfind("SetVertexShader(", 0) == 0) streams.push_back(line);
  }
  // The hidden effect object adds neither a shell nor a body.
  EXPECT_EQ(draws.size(), 2u);
  ASSERT_GE(streams.size(), 2u);
  EXPECT_EQ(streams.front(), "SetVertexShader(XYZ)");
  DWORD z = 0, write = 0;
  device->GetRenderState(D3DRS_ZENABLE, &z);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &write);
  EXPECT_NE(z, 0u);
  EXPECT_EQ(write, 1u);
  // Drawing the outline must not leave its own material behind for whoever draws next.
  EXPECT_EQ(Renderer()->GetMaterial(), Renderer()->GetDefaultMaterial());
  mesh->Release();
}

TEST_F(MeshPlaybackTest, HighlightAndUnlitSwitchEveryMaterial) {
  Texture("a.bmp");
  Texture("b.bmp");
  Model model = OneTriangle("a.bmp");
  // Puts a null material between two real ones, so the switches have to step over it.
  model.textures.push_back("MATERIAL_NOTEXTUREFILE");
  model.textures.push_back("b.bmp");
  CMesh* mesh = LoadOwn(Write("Models/lit.b3d", Binary(model)));
  ASSERT_NE(mesh, nullptr);
  const Color red(0xFFFF0000);
  mesh->SetHighlight(red);
  for (uint16_t i : {0, 2}) {
    IMaterial* m = nullptr;
    mesh->GetMaterial(i, &m);
    MaterialColors c;
    m->GetColors(&c);
    EXPECT_TRUE(c.colourFromFactor);
    EXPECT_EQ(c.diffuse, red);
    // Mode 3 is what textured materials load with; highlighted or unlit they use mode 1.
    EXPECT_EQ(m->GetRenderState()->GetLightingMode(), 1u);
  }
  mesh->ClearHighlight();
  IMaterial* m = nullptr;
  mesh->GetMaterial(2, &m);
  MaterialColors c;
  m->GetColors(&c);
  EXPECT_FALSE(c.colourFromFactor);
  EXPECT_EQ(c.diffuse, red);  // the colour stays as the highlight left it
  EXPECT_EQ(m->GetRenderState()->GetLightingMode(), 3u);
  // Changes the same lighting mode as the highlight but needs no colour, and switching it off
  // brings mode 3 back.
  mesh->SetUnlit(true);
  EXPECT_EQ(m->GetRenderState()->GetLightingMode(), 1u);
  mesh->SetUnlit(false);
  EXPECT_EQ(m->GetRenderState()->GetLightingMode(), 3u);
  mesh->Release();
}

TEST_F(MeshPlaybackTest, ACloneSharesGeometryButHasItsOwnMaterialsAndPlayback) {
  Texture("a.bmp");
  Model model = OneTriangle("a.bmp");
  model.objects.push_back(Triangle("effect_1", 0, 3));
  model.keyframes = fixture::Sliding(2, 3);
  CMesh* mesh = LoadOwn(Write("Models/source.b3d", Binary(model)));
  ASSERT_NE(mesh, nullptr);
  // Moves the source to next frame 1. The clone still reports 0, so it starts playback afresh.
  mesh->Advance(0.1f / 25.0f);
  IMesh* copy = nullptr;
  ASSERT_TRUE(mesh->Clone(&copy));
  CMesh* clone = dynamic_cast<CMesh*>(copy);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetRefCount(), 1);
  EXPECT_EQ(clone->GetNextFrame(), 0u);
  ASSERT_EQ(clone->GetObjects().size(), 2u);
  EXPECT_EQ(clone->GetObjects()[0]->GetVertexBuffer(), mesh->GetObjects()[0]->GetVertexBuffer());
  // One reference from each mesh, since the buffer is shared and not copied.
  EXPECT_EQ(mesh->GetObjects()[0]->GetVertexBuffer()->GetRefCount(), 2);
  // Visibility is carried over, so effect objects stay hidden in the copy.
  EXPECT_FALSE(clone->GetObjects()[1]->IsVisible());
  // Separate materials let one mesh be highlighted without the other, while the texture behind
  // them is shared.
  EXPECT_NE(clone->GetMaterials()[0], mesh->GetMaterials()[0]);
  EXPECT_EQ(clone->GetMaterials()[0]->GetTexture(0), mesh->GetMaterials()[0]->GetTexture(0));
  EXPECT_EQ(clone->GetMaterials()[0]->GetRenderState()->GetLightingMode(), 3u);
  ASSERT_EQ(clone->GetAnimations().size(), 1u);
  EXPECT_NE(clone->GetAnimations()[0], mesh->GetAnimations()[0]);
  // Releases the source first, so the draw below works on the clone's references alone.
  mesh->Release();
  Matrix4 world;
  EXPECT_TRUE(clone->Render(&world, false, nullptr));  // the geometry outlives its first owner
  EXPECT_EQ(clone->Release(), 0);
  // The texture cache still holds a.bmp, so it has to be emptied before the count can reach zero.
  ReleaseAllTextures();
  EXPECT_EQ(Live(), 0);
}

}  // namespace
