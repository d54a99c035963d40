/*
 * Checks the triangle fans behind the sky dome and the ground plane: the vertices Create writes,
 * the draw calls Render sends, and what remains when a buffer or texture cannot be had. Vertex
 * data is read back through Lock, while device calls are read as text from the D3D8 journal. Tests
 * clear that journal between building and drawing, so that calls made by Create are not counted as
 * Render's. A buffer that fails makes Create return false, whereas a missing texture throws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"
#include "client/GroundPlane.h"
#include "client/SceneryFan.h"
#include "client/SkyDome.h"
#include "core/CError.h"
#include "support/ModelFixtures.h"

namespace {

using scenery::FanVertex;
using Lines = std::vector<std::string>;

// Apex and rim differ in colour so that a vertex given the wrong one fails the exact comparison in
// ExpectVertex.
const Color kApex = 0xFF2040FF;
const Color kRing = 0xFF80FF10;
const char kIdentity[] = "SetTransform(WORLD, [1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1])";

// Copies the vertices out so that the buffer is unlocked again before anything is compared. The
// buffer must not be null, and Lock must succeed.
std::vector<FanVertex> VerticesOf(IVertexBuffer* buffer) {
  const FanVertex* data = static_cast<const FanVertex*>(buffer->Lock());
  std::vector<FanVertex> out(data, data + buffer->GetCount());
  buffer->Unlock();
  return out;
}

// Colours must match exactly. Positions get a wider tolerance than texture coordinates because the
// rounded sine and cosine below are multiplied by a radius of 10.
void ExpectVertex(const FanVertex& got, const FanVertex& want) {
  EXPECT_NEAR(got.position.x, want.position.x, 1e-4f);
  EXPECT_NEAR(got.position.y, want.position.y, 1e-4f);
  EXPECT_NEAR(got.position.z, want.position.z, 1e-4f);
  EXPECT_EQ(got.colour, want.colour);
  EXPECT_NEAR(got.u, want.u, 1e-5f);
  EXPECT_NEAR(got.v, want.v, 1e-5f);
}

void ExpectVertices(IVertexBuffer* buffer, const std::vector<FanVertex>& want) {
  // A failed ASSERT leaves only this helper, not the calling test, but it does keep VerticesOf
  // from using a null buffer.
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetFormat(), scenery::kFanFormat);
  const std::vector<FanVertex> got = VerticesOf(buffer);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "vertex " << i);
    ExpectVertex(got[i], want[i]);
  }
}

// sin and cos of 0.01, the rim's starting angle.
const float kS = 0.00999983f;
const float kC = 0.99995f;
// Texture coordinates of the rim at 0.01, pi/2 + 0.01, pi + 0.01 and 3 pi/2 + 0.01.
const float kHigh = 0.999975f, kNearHigh = 0.5049999f, kNearLow = 0.4950001f, kLow = 0.000025f;

// Errors are thrown as pointers, so the catcher has to delete them. An exception of another type
// passes through to the test framework.
template <typename F>
bool ThrowsError(F run) {
  try {
    run();
  } catch (CError* error) {
    delete error;
    return true;
  }
  return false;
}

class SceneryTest : public ModelTest {
 protected:
  // The radius is fixed at 10, which the expected vertices rely on. The default centre is a
  // temporary that lives until the call ends, long enough for its address to be passed on.
  bool CreateDome(CSkyDome& dome, bool cap, int32_t segments, const Vector3& centre = Vector3(1, 2, 3)) {
    return dome.Create(cap, "Textures\\sky.bmp", 10.0f, &centre, &kApex, &kRing, segments);
  }
  void SetUp() override { Texture("sky.bmp"); }
};

TEST_F(SceneryTest, DomeOfFourSegmentsRunsFromTheApexBackwardsRoundTheRim) {
  CSkyDome dome;
  ASSERT_TRUE(CreateDome(dome, true, 4));
  // Four segments give 4 + 3 vertices: the apex and six rim points. The fan therefore has one
  // triangle more than it has segments, and that one has no area because vertices 1 and 2
  // coincide.
  EXPECT_EQ(dome.GetVertexCount(), 7u);
  // Rim points at c + (r sin a, -0.01, r cos a), vertex 6 - i for angle i.
  const FanVertex first = {{1 + 10 * kS, 1.99f, 3 + 10 * kC}, kRing, kNearHigh, kHigh};
  // Texture coordinates follow u = 0.5 + 0.5 sin a and v = 0.5 + 0.5 cos a. At a = 0.01 that is
  // 0.505 and 0.999975, the pair held in first.
  ExpectVertices(dome.GetDomeBuffer(), {
                                           {{1, 12, 3}, kApex, 0.5f, 0.5f},
                                           first,
                                           first,  // angle 2 pi + 0.01
                                           {{1 - 10 * kC, 1.99f, 3 + 10 * kS}, kRing, kLow, kNearHigh},
                                           {{1 - 10 * kS, 1.99f, 3 - 10 * kC}, kRing, kNearLow, kLow},
                                           {{1 + 10 * kC, 1.99f, 3 - 10 * kS}, kRing, kHigh, kNearLow},
                                           first,
                                       });
  // The cap about the world origin: apex r below it, rim at (r cos a, 0.01, r sin a).
  const FanVertex capFirst = {{10 * kC, 0.01f, 10 * kS}, kRing, kNearHigh, kHigh};
  // Sine and cosine trade places in x and z compared with the dome, but not in u and v. This
  // mirrors the ring, so its winding is reversed.
  ExpectVertices(dome.GetCapBuffer(), {
                                          {{0, -10, 0}, kApex, 0.5f, 0.5f},
                                          capFirst,
                                          capFirst,
                                          {{10 * kS, 0.01f, -10 * kC}, kRing, kLow, kNearHigh},
                                          {{-10 * kC, 0.01f, -10 * kS}, kRing, kNearLow, kLow},
                                          {{-10 * kS, 0.01f, 10 * kC}, kRing, kHigh, kNearLow},
                                          capFirst,
                                      });
  ASSERT_NE(dome.GetMaterial(), nullptr);
  EXPECT_NE(dome.GetMaterial()->GetTexture(0), nullptr);
}

TEST_F(SceneryTest, DomeOfSixtyFourSegmentsDrawsTwoFansOfSixtyFiveTriangles) {
  CSkyDome dome;
  ASSERT_TRUE(CreateDome(dome, true, 64, Vector3(5, 0, 5)));
  EXPECT_EQ(dome.GetDomeBuffer()->GetCount(), 67u);
  EXPECT_EQ(dome.GetCapBuffer()->GetCount(), 67u);
  EXPECT_NEAR(VerticesOf(dome.GetCapBuffer())[0].position.x, 0.0f, 1e-6f);  // not about (5, 0, 5)
  // Drops the calls made while building, so that the journal's first entry below is Render's own.
  D3D8ClearJournal();
  EXPECT_TRUE(dome.Render());
  const Lines journal = D3D8Journal();
  // 67 vertices in a fan make 65 triangles, since the first triangle takes three vertices and each
  // later one takes one more.
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive("),
            (Lines{"DrawPrimitive(TRIANGLEFAN, 0, 65)", "DrawPrimitive(TRIANGLEFAN, 0, 65)"}));
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), kIdentity);  // the vertices are in world coordinates
  EXPECT_EQ(Renderer()->GetMaterial(), dome.GetMaterial());
  const Lines textures = D3D8JournalMatching("SetTexture(0, ");
  ASSERT_EQ(textures.size(), 2u);  // each fan's pass
  // rfind with position 0 can only match at the start, so this asks whether the entry begins with
  // a real texture's name.
  EXPECT_EQ(textures[0].rfind("SetTexture(0, tex", 0), 0u);
  EXPECT_EQ(textures[1], textures[0]);
}

TEST_F(SceneryTest, DomeWithoutCapDrawsOneFan) {
  CSkyDome dome;
  ASSERT_TRUE(CreateDome(dome, false, 8));
  EXPECT_EQ(dome.GetCapBuffer(), nullptr);
  D3D8ClearJournal();
  dome.Render();
  // Eight segments make 11 vertices and so 9 triangles.
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive("), Lines{"DrawPrimitive(TRIANGLEFAN, 0, 9)"});
}

TEST_F(SceneryTest, SegmentCountsOutsideThreeToTenTwentyFourBuildNothing) {
  struct Case {
    int32_t segments;
    bool built;
  };
  // Both limits are tested from either side. The extremes matter because a vertex count of
  // segments + 3 does not fit an int32_t at INT_MAX, and a negative count turns huge when read as
  // unsigned.
  const Case cases[] = {{INT_MIN, false}, {-1, false}, {0, false}, {1, false}, {2, false},
                        {3, true},        {1024, true}, {1025, false}, {INT_MAX, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.segments << " segments");
    CSkyDome dome;
    D3D8ClearJournal();
    EXPECT_EQ(CreateDome(dome, true, c.segments), c.built);
    EXPECT_EQ(dome.GetDomeBuffer() != nullptr, c.built);
    // A refused count must not reach the device at all, so no buffer is created, not even one that
    // is released again.
    EXPECT_EQ(D3D8JournalMatching("CreateVertexBuffer(").size(), c.built ? 2u : 0u);
    D3D8ClearJournal();
    // Rendering a dome that was never built counts as success and draws nothing.
    EXPECT_TRUE(dome.Render());
    EXPECT_EQ(D3D8JournalMatching("DrawPrimitive(").size(), c.built ? 2u : 0u);
    if (c.built) {
      EXPECT_EQ(dome.GetDomeBuffer()->GetCount(), uint32_t(c.segments) + 3);
    }
  }
}

// Each case has its own scope so that its dome is destroyed before the live objects are counted at
// the end.
TEST_F(SceneryTest, ABufferThatCannotBeMadeEndsTheDomeThere) {
  {
    CSkyDome dome;
    D3D8InjectFault("CreateVertexBuffer(", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_FALSE(CreateDome(dome, true, 8));
    EXPECT_EQ(dome.GetDomeBuffer(), nullptr);
    // The material is still null after a buffer failure, so it is only set once the buffers have
    // been made.
    EXPECT_EQ(dome.GetMaterial(), nullptr);
    D3D8ClearJournal();
    EXPECT_TRUE(dome.Render());
    EXPECT_TRUE(D3D8Journal().empty());
  }
  {
    // Only the cap fails: the dome stays and draws with the default material.
    CSkyDome dome;
    // The trailing arguments let the first buffer through and fail the second, which is the cap's.
    D3D8InjectFault("CreateVertexBuffer(", D3DERR_OUTOFVIDEOMEMORY, 1, 1);
    EXPECT_FALSE(CreateDome(dome, true, 8));
    EXPECT_NE(dome.GetDomeBuffer(), nullptr);
    EXPECT_EQ(dome.GetCapBuffer(), nullptr);
    EXPECT_EQ(dome.GetMaterial(), nullptr);
    D3D8ClearJournal();
    dome.Render();
    EXPECT_EQ(D3D8JournalMatching("DrawPrimitive("), Lines{"DrawPrimitive(TRIANGLEFAN, 0, 9)"});
    EXPECT_EQ(Renderer()->GetMaterial(), Renderer()->GetDefaultMaterial());
  }
  {
    CSkyDome dome;
    // Here the buffer is created but cannot be filled. It must be let go, as an unfilled buffer
    // would otherwise be drawn.
    D3D8InjectFault(".Lock", D3DERR_INVALIDCALL);
    EXPECT_FALSE(CreateDome(dome, false, 8));
    EXPECT_EQ(dome.GetDomeBuffer(), nullptr);
  }
  EXPECT_EQ(Live(), 0);  // every buffer made was given back
}

TEST_F(SceneryTest, AMissingTextureThrowsFromTheLoader) {
  const Vector3 centre;
  CSkyDome dome;
  EXPECT_TRUE(ThrowsError([&] { dome.Create(false, "Textures\\none.bmp", 10.0f, &centre, &kApex, &kRing, 8); }));
  CGroundPlane plane;
  EXPECT_TRUE(ThrowsError([&] { plane.Create(&centre, "Textures\\none.bmp", 10.0f, &kRing); }));
}

TEST_F(SceneryTest, GroundPlaneIsAFlatDiscOfSixtyFourSegments) {
  CGroundPlane plane;
  const Vector3 centre(0, 2, 0);
  const Color colour = 0xFF336633;
  // Rendering before Create is allowed and succeeds.
  EXPECT_TRUE(plane.Render());  // nothing yet
  ASSERT_TRUE(plane.Create(&centre, "Textures\\sky.bmp", 10.0f, &colour));
  EXPECT_EQ(plane.GetVertexCount(), 67u);
  const std::vector<FanVertex> v = VerticesOf(plane.GetBuffer());
  ASSERT_EQ(v.size(), 67u);
  ExpectVertex(v[0], {{0, 2, 0}, colour, 0.5f, 0.5f});
  // Rim points at c + (r cos a, 0, r sin a), vertex 66 - i for angle i.
  const FanVertex first = {{10 * kC, 2, 10 * kS}, colour, kNearHigh, kHigh};
  // Angles 0 and 64 land on vertices 66 and 2, a full turn apart, and vertex 1 repeats the same
  // point.
  for (int k : {1, 2, 66}) {
    SCOPED_TRACE(testing::Message() << "vertex " << k);
    ExpectVertex(v[k], first);
  }
  // A quarter turn is 16 of 64 segments, giving vertex 66 - 16 = 50; half a turn is 32, giving
  // vertex 34.
  ExpectVertex(v[50], {{-10 * kS, 2, 10 * kC}, colour, kHigh, kNearLow});  // a quarter turn on
  ExpectVertex(v[34], {{-10 * kC, 2, -10 * kS}, colour, kNearLow, kLow});  // half a turn
  for (const FanVertex& vertex : v) EXPECT_EQ(vertex.position.y, 2.0f);

  D3D8ClearJournal();
  EXPECT_TRUE(plane.Render());
  const Lines journal = D3D8Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), kIdentity);
  EXPECT_EQ(D3D8JournalMatching("DrawPrimitive("), Lines{"DrawPrimitive(TRIANGLEFAN, 0, 65)"});
  EXPECT_EQ(Renderer()->GetMaterial(), plane.GetMaterial());
}

TEST_F(SceneryTest, GroundPlaneWithoutABufferDrawsNothing) {
  CGroundPlane plane;
  const Vector3 centre;
  D3D8InjectFault("CreateVertexBuffer(", D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_FALSE(plane.Create(&centre, "Textures\\sky.bmp", 10.0f, &kRing));
  EXPECT_EQ(plane.GetMaterial(), nullptr);
  D3D8ClearJournal();
  EXPECT_TRUE(plane.Render());
  // Not even the world transform is sent when there is no buffer.
  EXPECT_TRUE(D3D8Journal().empty());
}

}  // namespace
