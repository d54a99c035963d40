/*
 * Drives a D3DCamera against a recording device and compares the calls it makes, kept as lines of
 * text in a journal, with matrices worked out here. The camera sends nothing until it is
 * activated; from then on a setter sends view, projection and viewport in that order, though
 * LookAt waits for the next setter. Where earlier calls would be matched first, a test clears the
 * journal before the step it examines. The later tests check the picking rays and frustum planes
 * that follow from the same state.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/D3DCamera.h"
#include "support/ObjectsTestSupport.h"

namespace {

constexpr float kEps = 1e-4f;

Viewport FullScreen() { return Viewport{0, 0, 800, 600}; }

// Reads only the part from the bracket on, which must hold sixteen numbers, row by row. The line
// needs a bracket: without one, find gives npos and substr throws.
void ExpectMatrixLine(const std::string& line, const Matrix4& expected) {
  std::vector<float> numbers = NumbersIn(line.substr(line.find('[')));
  ASSERT_EQ(numbers.size(), 16u) << line;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(numbers[size_t(i)], expected.f[i], kEps) << line << " element " << i;
}

void ExpectVector(const Vector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, kEps);
  EXPECT_NEAR(v.y, y, kEps);
  EXPECT_NEAR(v.z, z, kEps);
}

// Left-handed perspective with a vertical field of view, written out independently of D3DX.
Matrix4 Perspective(float verticalFovDegrees, float aspect, float zn, float zf) {
  // The scale is the cotangent of half the angle: 90 degrees gives 1, 48 degrees about 2.25.
  float yScale = 1.0f / std::tan(verticalFovDegrees * 0.5f * DegToRad);
  // After the division by w, depth runs from 0 at zn to 1 at zf: with 1 and 200, z = 1 gives
  // 200/199 - 200/199 = 0.
  Matrix4 m(yScale / aspect, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return m;
}

// Vectors are rows here, so the offset sits in the last row.
Matrix4 Translation(float x, float y, float z) { return Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1); }

// Takes radians; HalfPi turns the viewing direction from +z to +x.
Orientation Yaw(float yaw) {
  Orientation o;
  o.params[0] = yaw;
  o.flags = ORIENTATION_YAWPITCHROLL | ORIENTATION_DIRTY;
  return o;
}

TEST(CameraTest, ANewCameraActivatedWritesItsDefaults) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  EXPECT_TRUE(D3D8Journal().empty());
  EXPECT_TRUE(camera.SetActive(true));

  std::vector<std::string> journal = D3D8Journal();
  ASSERT_EQ(journal.size(), 3u) << JoinLines(journal);
  EXPECT_EQ(journal[0].rfind("SetTransform(VIEW, [", 0), 0u);
  // The view undoes the camera's position: standing at z = -5 shifts the world by +5.
  ExpectMatrixLine(journal[0], Translation(0, 0, 5));
  EXPECT_EQ(journal[1].rfind("SetTransform(PROJECTION, [", 0), 0u);
  // The stored 64 degrees are the horizontal angle; dividing by the aspect, 64 / (800 / 600),
  // gives the vertical 48.
  ExpectMatrixLine(journal[1], Perspective(48.0f, 800.0f / 600.0f, 1.0f, 200.0f));
  EXPECT_EQ(journal[2], "SetViewport(0, 0, 800, 600, 0, 1)");

  float zn, zf, fov;
  camera.GetProjection(&zn, &zf, &fov);
  EXPECT_EQ(zn, 1.0f);
  EXPECT_EQ(zf, 200.0f);
  EXPECT_EQ(fov, 64.0f);
  Vector3 position;
  ExpectVector(*camera.GetPosition(&position), 0, 0, -5);
  Vector3 direction;
  ExpectVector(*camera.GetDirection(&direction), 0, 0, 1);
}

TEST(CameraTest, AnInactiveCameraOnlyStores) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  EXPECT_TRUE(camera.SetPosition(Vector3(1, 2, 3)));
  EXPECT_TRUE(camera.SetOrientation(Yaw(1.0f)));
  EXPECT_TRUE(camera.SetProjection(2.0f, 50.0f, 90.0f));
  EXPECT_TRUE(camera.SetViewport(Viewport{10, 20, 300, 200}));
  EXPECT_TRUE(camera.SetViewMatrix(Matrix4()));
  camera.LookAt(Vector3(0, 0, -1), Vector3(0, 0, 0));
  camera.SetOrthographic(800, 600, 0, 1);
  EXPECT_TRUE(D3D8Journal().empty());
  Viewport viewport;
  EXPECT_EQ(camera.GetViewport(&viewport)->width, 300);
}

TEST(CameraTest, EverySetterOfAnActiveCameraAppliesIt) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  D3D8ClearJournal();
  camera.SetPosition(Vector3(1, 2, 3));
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], Translation(-1, -2, -3));
  D3D8ClearJournal();
  camera.SetProjection(0.5f, 100.0f, 90.0f);
  // The vertical angle is 90 / (4 / 3) = 67.5 degrees.
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(PROJECTION")[0], Perspective(67.5f, 800.0f / 600.0f, 0.5f, 100.0f));
  D3D8ClearJournal();
  camera.SetViewport(Viewport{100, 50, 400, 400});
  // A square viewport has aspect 1, so the vertical angle grows to the full 90 degrees although
  // only the viewport was set.
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(PROJECTION")[0], Perspective(90.0f, 1.0f, 0.5f, 100.0f));
  EXPECT_EQ(D3D8JournalMatching("SetViewport"), std::vector<std::string>{"SetViewport(100, 50, 400, 400, 0, 1)"});
  // Setting the viewport alone still sends the view and the projection too.
  EXPECT_EQ(D3D8Journal().size(), 3u);
}

TEST(CameraTest, TheViewFollowsTheOrientationAndPosition) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  camera.SetPosition(Vector3(2, 0, 0));
  D3D8ClearJournal();
  camera.SetOrientation(Yaw(HalfPi));  // looking along +x
  Matrix4 view;
  camera.GetViewMatrix(&view);
  Vector3 direction;
  ExpectVector(*camera.GetDirection(&direction), 1, 0, 0);
  // A point in front of the camera ends up on the view's +z axis.
  Vector3 ahead(5, 0, 0);
  TransformPointInPlace(&ahead, &view);
  // The camera stands at x = 2 and looks along +x, so x = 5 is 3 units ahead.
  ExpectVector(ahead, 0, 0, 3);
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], view);
}

TEST(CameraTest, AStoredViewStaysUntilPositionOrOrientationChange) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  Matrix4 explicitView = Translation(7, 8, 9);
  camera.SetViewMatrix(explicitView);
  D3D8ClearJournal();
  camera.SetProjection(1.0f, 200.0f, 64.0f);
  // The setter sends the stored view again instead of rebuilding it from position and orientation.
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], explicitView);
  D3D8ClearJournal();
  // The camera already has this position, yet setting it rebuilds the view and drops the explicit
  // one.
  camera.SetPosition(Vector3(0, 0, -5));
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], Translation(0, 0, 5));
}

TEST(CameraTest, LookAtIsAppliedByTheNextSetterAndMovesThePosition) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  D3D8ClearJournal();
  Vector3 eye(0, 10, -10);
  camera.LookAt(eye, Vector3(0, 0, 0));
  EXPECT_TRUE(D3D8Journal().empty());
  Vector3 position;
  ExpectVector(*camera.GetPosition(&position), 0, 10, -10);

  camera.SetViewport(Viewport{0, 0, 640, 480});
  // Looking down at 45 degrees from (0, 10, -10): the origin lies straight ahead.
  float s = std::sqrt(0.5f);
  // The columns hold the camera's right (1, 0, 0), up (0, s, s) and forward (0, -s, s) axes. The
  // last row puts the world's origin at its distance ahead, 10 / s, about 14.14.
  Matrix4 expected(1, 0, 0, 0, 0, s, -s, 0, 0, s, s, 0, 0, 0, 10 / s, 1);
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], expected);
  Vector3 direction;
  ExpectVector(*camera.GetDirection(&direction), 0, -s, s);
}

TEST(CameraTest, AnOrthographicCameraSendsTheOrthoViewAndAnIdentityProjection) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetOrthographic(800, 600, 0, 1);
  camera.SetActive(true);
  // Off-centre orthographic from (0, 0) to (800, 600), depth 0 to 1.
  Matrix4 ortho(2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1);
  // The view slot carries the whole orthographic mapping, hence the identity projection: x = 800
  // becomes 800 * 2 / 800 - 1 = 1, and x = 0 becomes -1.
  ExpectMatrixLine(D3D8JournalMatching("SetTransform(VIEW")[0], ortho);
  EXPECT_EQ(D3D8JournalMatching("SetTransform(PROJECTION"),
            std::vector<std::string>{"SetTransform(PROJECTION, [1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1])"});
}

TEST(CameraTest, ARefusedViewShowsAMessageAndARefusedProjectionDoesNot) {
  RecordingDevice device;
  std::vector<std::string> boxes;
  // The hook refers to the local boxes, so it must be taken out before the test ends.
  SetMessageBoxHook([&](const char* text, const char* caption, UINT) {
    boxes.push_back(std::string(caption) + ": " + text);
    return IDOK;
  });
  D3DCamera camera(device.get(), FullScreen());
  D3D8InjectFault("SetTransform(VIEW", D3DERR_INVALIDCALL);
  EXPECT_FALSE(camera.SetActive(true));
  EXPECT_EQ(boxes, std::vector<std::string>{"Graphics Error!: Couldn't set view matrix"});
  // A refused view ends the update at once, before the projection is sent.
  EXPECT_TRUE(D3D8JournalMatching("SetTransform(PROJECTION").empty());

  D3D8ClearJournal();
  D3D8InjectFault("SetTransform(PROJECTION", D3DERR_INVALIDCALL);
  // The failed activation still left the camera active; otherwise this setter would only store the
  // position and succeed.
  EXPECT_FALSE(camera.SetPosition(Vector3(0, 0, -5)));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(D3D8JournalMatching("SetViewport").empty());

  D3D8InjectFault("SetViewport", D3DERR_INVALIDCALL);
  EXPECT_FALSE(camera.SetPosition(Vector3(0, 0, -5)));
  // An injected fault is used up by one refusal, so the same call works the second time.
  EXPECT_TRUE(camera.SetPosition(Vector3(0, 0, -5)));
  SetMessageBoxHook(nullptr);
}

TEST(CameraTest, PickingGivesRaysThroughThePixelInsideTheViewportOnly) {
  RecordingDevice device;
  D3DCamera camera(device.get(), Viewport{100, 50, 400, 300});
  camera.SetActive(true);
  float aspect = 400.0f / 300.0f;
  // Half the vertical angle is 64 / (4 / 3) / 2 = 24 degrees, so ty is about 0.445. The horizontal
  // extent is ty * aspect, about 0.594, and not tan(32 degrees), about 0.625, because the
  // projection scales tangents, not angles.
  float ty = std::tan(0.5f * (64.0f / aspect) * DegToRad);
  float tx = ty * aspect;

  const struct {
    float x, y;
    bool inside;
    Vector3 towards;  // camera space, before normalising
  } cases[] = {
      {300, 200, true, {0, 0, 1}},       // centre: the viewing direction
      {100, 50, true, {-tx, ty, 1}},      // top-left corner
      {500, 350, true, {tx, -ty, 1}},     // x0 + width, y0 + height: edges count
      {500, 200, true, {tx, 0, 1}},
      {501, 200, false, {}},
      {99, 200, false, {}},
      {300, 351, false, {}},
      {300, 49, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Ray ray;
    ASSERT_EQ(camera.Pick(c.x, c.y, &ray), c.inside);
    if (!c.inside) continue;
    ExpectVector(ray.origin, 0, 0, -5);
    float length = c.towards.Length();
    ExpectVector(ray.direction, c.towards.x / length, c.towards.y / length, c.towards.z / length);
  }
}

TEST(CameraTest, PickingFollowsTheCamerasRotation) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  camera.SetPosition(Vector3(0, 10, -10));
  camera.LookAt(Vector3(0, 10, -10), Vector3(0, 0, 0));
  // Setting the unchanged viewport applies the pending LookAt before the pick.
  camera.SetViewport(FullScreen());
  Ray ray;
  // The pixel is the centre of the screen, so the ray must run along the viewing direction.
  ASSERT_TRUE(camera.Pick(400, 300, &ray));
  float s = std::sqrt(0.5f);
  ExpectVector(ray.origin, 0, 10, -10);
  ExpectVector(ray.direction, 0, -s, s);
}

TEST(CameraTest, TheDefaultFrustum) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  Frustum frustum;
  ASSERT_TRUE(camera.GetFrustum(&frustum));
  ExpectVector(frustum.position, 0, 0, -5);
  // Half angles: 32 degrees to the left and right, and 48 / 2 = 24 up and down.
  float h = 32.0f * DegToRad, v = 24.0f * DegToRad;
  // Normals point out of the frustum. Near and far lie 1 and 200 units ahead of z = -5, at -4 and
  // 195, and the four side planes pass through the camera's position.
  const struct {
    int plane;
    Vector3 point, normal;
  } cases[] = {
      {Frustum::NEAR_PLANE, {0, 0, -4}, {0, 0, -1}},
      {Frustum::FAR_PLANE, {0, 0, 195}, {0, 0, 1}},
      {Frustum::LEFT_PLANE, {0, 0, -5}, {-std::cos(h), 0, -std::sin(h)}},
      {Frustum::RIGHT_PLANE, {0, 0, -5}, {std::cos(h), 0, -std::sin(h)}},
      {Frustum::TOP_PLANE, {0, 0, -5}, {0, std::cos(v), -std::sin(v)}},
      {Frustum::BOTTOM_PLANE, {0, 0, -5}, {0, -std::cos(v), -std::sin(v)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane);
    const Plane& p = frustum.planes[c.plane];
    ExpectVector(p.point, c.point.x, c.point.y, c.point.z);
    ExpectVector(p.normal, c.normal.x, c.normal.y, c.normal.z);
    // With d defined this way, normal * point + d is zero on the plane; for the near plane d =
    // -(-1 * -4) = -4.
    EXPECT_NEAR(p.d, -Dot3(&c.normal, &c.point), kEps);
  }
  // The camera's own position is inside every plane; a point far behind it is not.
  Vector3 ahead(0, 0, 10), behind(0, 0, -50);
  // A negative result means inside: at z = 10 the near plane gives -10 - 4 = -14. At z = -50 it
  // gives 50 - 4 = 46, which is outside.
  for (const Plane& p : frustum.planes) EXPECT_LT(Dot3(&p.normal, &ahead) + p.d, 0.0f);
  EXPECT_GT(Dot3(&frustum.planes[Frustum::NEAR_PLANE].normal, &behind) + frustum.planes[Frustum::NEAR_PLANE].d, 0.0f);
}

TEST(CameraTest, TheFrustumTurnsWithTheCamera) {
  RecordingDevice device;
  D3DCamera camera(device.get(), FullScreen());
  camera.SetActive(true);
  camera.SetPosition(Vector3(0, 0, 0));
  camera.SetOrientation(Yaw(HalfPi));  // looking along +x
  Frustum frustum;
  camera.GetFrustum(&frustum);
  // From the origin, looking along +x, the distances 1 and 200 become x coordinates.
  ExpectVector(frustum.planes[Frustum::NEAR_PLANE].point, 1, 0, 0);
  ExpectVector(frustum.planes[Frustum::NEAR_PLANE].normal, -1, 0, 0);
  ExpectVector(frustum.planes[Frustum::FAR_PLANE].point, 200, 0, 0);
}

}  // namespace
