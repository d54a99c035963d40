// The orbit camera: its start, the eye on its sphere, the wrap and the limits, drags, the wheel
// and its speed, on an 800 x 600 screen with the recording renderer.
#include "app/OrbitCamera.h"

#include <gtest/gtest.h>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "app/InputState.h"
#include "support/GUITestHost.h"

namespace {

// Init and SetLimits take a lower pitch limit but no upper one. The camera supplies the upper
// limit itself, 1.5676548, a little short of straight overhead (pi/2, about 1.5708).
constexpr float kMinPitch = 0.1f;
constexpr float kMinDistance = 3.0f;
constexpr float kMaxDistance = 25.0f;

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(camera.Init(GetRenderer(), kMinPitch, kMinDistance, kMaxDistance)); }

  // One frame's drag or zoom with the mouse as given, the right button pressed or let go as the
  // window procedure does it.
  void Mouse(int x, int y, bool right, int16_t wheel = 0) {
    mouse.x = x;
    mouse.y = y;
    if (right != (mouse.right != 0)) mouse.SetButton(CInputState::kRight, right);
    mouse.wheel = wheel;
    Frame();
  }
  void Frame() {
    camera.Update();
    mouse.EndFrame();
  }

  testsupport::GUITestHost screen;  // 800 x 600
  // Update takes no mouse argument; the camera finds this object by itself, so writing its fields
  // is enough to steer it.
  CInputState mouse;
  COrbitCamera camera;
};

TEST_F(OrbitCameraTest, StartsBehindTheFirstSideLookingAtTheCentre) {
  EXPECT_FLOAT_EQ(0.0f, camera.GetYaw());
  EXPECT_FLOAT_EQ(QuarterPi, camera.GetPitch());
  EXPECT_FLOAT_EQ(10.0f, camera.GetDistance());
  // At yaw 0 the eye lies over the x axis. With pitch pi/4 and distance 10, both x and height are
  // 10 * 0.70710678.
  EXPECT_FLOAT_EQ(7.0710678f, camera.GetEye().x);
  EXPECT_FLOAT_EQ(7.0710678f, camera.GetEye().y);
  // EXPECT_FLOAT_EQ allows only a few units in the last place, which is next to nothing around
  // zero, so z needs an absolute tolerance.
  EXPECT_NEAR(0.0f, camera.GetEye().z, 1e-6f);
  EXPECT_FLOAT_EQ(1.5676548f, camera.GetMaxPitch());

  ICamera* view = camera.GetCamera();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(view, GetRenderer()->GetActiveCamera());
  Viewport viewport;
  view->GetViewport(&viewport);
  EXPECT_EQ(800, viewport.width);
  EXPECT_EQ(600, viewport.height);
  float nearPlane = 0, farPlane = 0, fieldOfView = 0;
  view->GetProjection(&nearPlane, &farPlane, &fieldOfView);
  EXPECT_FLOAT_EQ(1.0f, nearPlane);
  EXPECT_FLOAT_EQ(1000.0f, farPlane);
  EXPECT_FLOAT_EQ(64.0f, fieldOfView);
  Vector3 direction;
  view->GetDirection(&direction);  // towards the origin, down at 45 degrees
  EXPECT_NEAR(-0.7071068f, direction.x, 1e-5f);
  EXPECT_NEAR(-0.7071068f, direction.y, 1e-5f);
}

TEST_F(OrbitCameraTest, RotateWrapsTheYawOnceAndHoldsPitchAndDistance) {
  struct Case {
    const char* name;
    float yaw, pitch, distance;  // the view before
    float dyaw, dpitch, ddistance;
    float yawAfter, pitchAfter, distanceAfter;
  };
  // Worked rows: 6 + 1 = 7, less one turn of 6.2831853, gives 0.71681; 0.5 - 1 = -0.5, plus one
  // turn, gives 5.78319. A sum of 16 loses a single turn and stays at 9.7168, still above a whole
  // one. Distance 10 - 12 = -2 is raised to 3, and 10 + 40 = 50 is cut to 25.
  const Case cases[] = {
      {"past a whole turn", 6.0f, 0.5f, 10.0f, 1.0f, 0.0f, 0.0f, 0.7168145f, 0.5f, 10.0f},
      {"below zero", 0.5f, 0.5f, 10.0f, -1.0f, 0.0f, 0.0f, 5.7831855f, 0.5f, 10.0f},
      {"exactly a whole turn stays", 6.0f, 0.5f, 10.0f, TwoPi - 6.0f, 0.0f, 0.0f, TwoPi, 0.5f, 10.0f},
      {"one correction only", 1.0f, 0.5f, 10.0f, 15.0f, 0.0f, 0.0f, 16.0f - TwoPi, 0.5f, 10.0f},
      {"pitch over the top", 0.0f, 1.5f, 10.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.5676548f, 10.0f},
      {"pitch under the minimum", 0.0f, 0.3f, 10.0f, 0.0f, -1.0f, 0.0f, 0.0f, kMinPitch, 10.0f},
      {"too near", 0.0f, 0.5f, 10.0f, 0.0f, 0.0f, -12.0f, 0.0f, 0.5f, kMinDistance},
      {"too far", 0.0f, 0.5f, 10.0f, 0.0f, 0.0f, 40.0f, 0.0f, 0.5f, kMaxDistance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.SetView(c.yaw, c.pitch, c.distance);
    camera.Rotate(c.dyaw, c.dpitch, c.ddistance);
    EXPECT_NEAR(c.yawAfter, camera.GetYaw(), 1e-5f);
    EXPECT_FLOAT_EQ(c.pitchAfter, camera.GetPitch());
    EXPECT_FLOAT_EQ(c.distanceAfter, camera.GetDistance());
    // The eye stays on its sphere and the renderer camera follows it.
    EXPECT_NEAR(camera.GetDistance(), camera.GetEye().Length(), 1e-4f);
    Vector3 position;
    // No Update runs between Rotate and this read, so Rotate itself must have moved the renderer
    // camera.
    camera.GetCamera()->GetPosition(&position);
    EXPECT_FLOAT_EQ(camera.GetEye().x, position.x);
    EXPECT_FLOAT_EQ(camera.GetEye().y, position.y);
    EXPECT_FLOAT_EQ(camera.GetEye().z, position.z);
  }
}

// SetView and SetLimits take what they are given; only the next Rotate clamps.
TEST_F(OrbitCameraTest, ViewOutsideTheLimitsStaysUntilTheNextTurn) {
  camera.SetView(1.0f, 1.6f, 40.0f);
  EXPECT_FLOAT_EQ(1.6f, camera.GetPitch());
  EXPECT_FLOAT_EQ(40.0f, camera.GetDistance());
  camera.SetLimits(0.2f, 4.0f, 20.0f);
  EXPECT_FLOAT_EQ(40.0f, camera.GetDistance());
  EXPECT_FLOAT_EQ(0.2f, camera.GetMinPitch());
  EXPECT_FLOAT_EQ(1.5676548f, camera.GetMaxPitch());
  // A turn of zero is enough to clamp. The distance falls to 20, the limit just set, not to the 25
  // given to Init.
  camera.Rotate(0.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(1.5676548f, camera.GetPitch());
  EXPECT_FLOAT_EQ(20.0f, camera.GetDistance());
}

TEST_F(OrbitCameraTest, RightButtonDragsTurnByTheScreenFractionTimesTheSpeed) {
  struct Case {
    const char* name;
    float speed;
    int fromX, fromY, toX, toY;
    float dyaw, dpitch;
    // After the turn, let go and pressed again back at the start, both between two frames.
    bool pressedAgain = false;
  };
  const Case cases[] = {
      {"half the width to the right", 4.0f, 100, 300, 500, 300, 2.0f, 0.0f},
      {"down raises the eye", 4.0f, 400, 100, 400, 160, 0.0f, 0.4f},
      {"up lowers it", 4.0f, 400, 160, 400, 100, 0.0f, -0.4f},
      {"slower camera", 1.0f, 100, 300, 500, 300, 0.5f, 0.0f},
      {"let go and pressed again at the start", 4.0f, 100, 300, 500, 300, 2.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.SetView(1.0f, 0.5f, 10.0f);
    camera.m_speed = c.speed;
    Mouse(c.fromX, c.fromY, true);  // the first frame only records the start
    EXPECT_TRUE(camera.IsDragging());
    EXPECT_FLOAT_EQ(1.0f, camera.GetYaw());
    Mouse(c.toX, c.toY, true);
    EXPECT_NEAR(1.0f + c.dyaw, camera.GetYaw(), 1e-5f);
    EXPECT_NEAR(0.5f + c.dpitch, camera.GetPitch(), 1e-5f);
    float yaw = 1.0f + c.dyaw, pitch = 0.5f + c.dpitch;
    if (c.pressedAgain) {
      // Up, then down: the drag ends and the next one starts there, never turning by the jump.
      mouse.SetButton(CInputState::kRight, false);
      mouse.x = c.fromX;
      mouse.y = c.fromY;
      mouse.SetButton(CInputState::kRight, true);
      Frame();
      EXPECT_FALSE(camera.IsDragging());
      Frame();
      EXPECT_TRUE(camera.IsDragging());
      EXPECT_NEAR(yaw, camera.GetYaw(), 1e-5f);
      EXPECT_NEAR(pitch, camera.GetPitch(), 1e-5f);
      Mouse(c.toX, c.toY, true);
      yaw += c.dyaw;
      pitch += c.dpitch;
      EXPECT_NEAR(yaw, camera.GetYaw(), 1e-5f);
      EXPECT_NEAR(pitch, camera.GetPitch(), 1e-5f);
    }
    // Letting go ends the drag without a turn, even after a move.
    Mouse(c.fromX, c.fromY, false);
    EXPECT_FALSE(camera.IsDragging());
    EXPECT_NEAR(yaw, camera.GetYaw(), 1e-5f);
  }
}

TEST_F(OrbitCameraTest, DragsStopAtThePitchLimits) {
  camera.SetView(0.0f, 1.4f, 10.0f);
  Mouse(0, 0, true);
  Mouse(0, 600, true);  // four radians up
  EXPECT_FLOAT_EQ(1.5676548f, camera.GetPitch());
  // Each frame turns by the move since the previous frame, not since the press. Measured from the
  // press at y = 0, this frame would turn by nothing and the pitch would stay at the top.
  Mouse(0, 0, true);
  EXPECT_FLOAT_EQ(kMinPitch, camera.GetPitch());
}

TEST_F(OrbitCameraTest, TheWheelZoomsByItsChangeSinceTheLastZoom) {
  struct Case {
    const char* name;
    int16_t from, to;  // the counter at the last zoom and now
    float distanceBefore;
    float distanceAfter;
  };
  // One count is a hundredth of a unit: 120 counts bring 10 to 8.8, and 1200 would give -2, held
  // at 3. In the last row 32820 becomes -32716 as int16_t, a change of -65416, which pushes the
  // distance far past 25.
  const Case cases[] = {
      {"a notch forward", 0, 120, 10.0f, 8.8f},
      {"Page Up", 0, 150, 10.0f, 8.5f},
      {"Page Down", 150, 0, 10.0f, 11.5f},
      {"ten notches stop at the minimum", 0, 1200, 10.0f, kMinDistance},
      {"no change, no zoom", 120, 120, 10.0f, 10.0f},
      // The counter wrapped between two frames: the difference of the wrapped values.
      {"a wrapped counter jumps to the far limit", 32700, int16_t(32700 + 120), 10.0f, kMaxDistance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This frame makes the camera take in the starting counter and may zoom while doing so.
    // SetView therefore comes after it, to restore the distance before the measured change.
    Mouse(0, 0, false, c.from);
    camera.SetView(0.0f, 0.5f, c.distanceBefore);
    Mouse(0, 0, false, c.to);
    EXPECT_NEAR(c.distanceAfter, camera.GetDistance(), 1e-5f);
  }
}

// A plain TEST, because the fixture would bring its own CInputState. The screen is still needed,
// and first, for the renderer.
TEST(OrbitCamera, WithoutAMouseStateNothingMoves) {
  testsupport::GUITestHost screen;
  COrbitCamera camera;
  ASSERT_TRUE(camera.Init(GetRenderer(), kMinPitch, kMinDistance, kMaxDistance));
  camera.Update();
  EXPECT_FLOAT_EQ(10.0f, camera.GetDistance());
  EXPECT_FALSE(camera.IsDragging());
}

}  // namespace
