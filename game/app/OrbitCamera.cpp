/*
 * Keeps a view as yaw, pitch and distance around a target and turns it into an eye position for a
 * renderer camera. Update compares the shared mouse state with the values it last saw and hands
 * the differences to Rotate, which applies the limits. Rotate, SetView and Init all end in
 * UpdateEye, the one place where the eye is derived and passed on. Without a renderer camera, the
 * numbers still change but nothing is drawn from them.
 */
#include "app/OrbitCamera.h"

#include <cmath>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "V9GUI/BaseGame.h"
#include "app/InputState.h"

namespace {
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
constexpr float kFieldOfView = 64.0f;  // degrees
constexpr float kStartPitch = QuarterPi;
constexpr float kStartDistance = 10.0f;
// Distance per wheel unit: a notch (120) brings the eye 1.2 nearer.
constexpr float kZoomPerUnit = -0.01f;
}  // namespace

COrbitCamera::~COrbitCamera() {
  if (m_camera && m_renderer) m_renderer->DestroyCamera(m_camera);
}

bool COrbitCamera::Init(IGraphicsRenderer* renderer, float minPitch, float minDistance, float maxDistance) {
  SetLimits(minPitch, minDistance, maxDistance);
  // A repeated Init gives the old camera back to the renderer that made it, so this comes before
  // m_renderer is replaced.
  if (m_camera && m_renderer) m_renderer->DestroyCamera(m_camera);
  m_camera = nullptr;
  m_renderer = renderer;
  if (!m_renderer || !m_renderer->CreateCamera(&m_camera) || !m_camera) return false;
  uint32_t width = 0, height = 0;
  CBaseGame::QueryScreenSize(&width, &height);
  m_camera->SetProjection(kNear, kFar, kFieldOfView);
  m_camera->SetViewport(Viewport{0, 0, int32_t(width), int32_t(height)});
  m_yaw = 0.0f;
  m_target = Vector3(0.0f, 0.0f, 0.0f);
  m_pitch = kStartPitch;
  m_distance = kStartDistance;
  m_lastWheel = 0;
  m_lastX = m_lastY = 0;
  m_dragging = 0;
  UpdateEye();
  return true;
}

void COrbitCamera::SetLimits(float minPitch, float minDistance, float maxDistance) {
  m_minPitch = minPitch;
  m_minDistance = minDistance;
  m_maxDistance = maxDistance;
  m_maxPitch = kMaxPitch;
}

void COrbitCamera::SetView(float yaw, float pitch, float distance) {
  m_yaw = yaw;
  m_pitch = pitch;
  m_distance = distance;
  UpdateEye();
}

void COrbitCamera::Rotate(float dyaw, float dpitch, float ddistance) {
  m_yaw += dyaw;
  if (m_yaw > TwoPi)
    m_yaw -= TwoPi;
  else if (m_yaw < 0.0f)
    m_yaw += TwoPi;

  m_pitch += dpitch;
  if (m_pitch > m_maxPitch)
    m_pitch = m_maxPitch;
  else if (m_pitch < m_minPitch)
    m_pitch = m_minPitch;

  m_distance += ddistance;
  if (m_distance < m_minDistance)
    m_distance = m_minDistance;
  else if (m_distance > m_maxDistance)
    m_distance = m_maxDistance;
  UpdateEye();
}

void COrbitCamera::UpdateEye() {
  const float across = m_distance * std::cos(m_pitch);
  // Yaw 0, pitch pi/4 and distance 10 put the eye at about (7.07, 7.07, 0); growing yaw swings it
  // towards negative z.
  m_eye = Vector3(std::cos(m_yaw) * across, std::sin(m_pitch) * m_distance, -(std::sin(m_yaw) * across));
  if (!m_camera) return;
  m_camera->LookAt(m_eye, m_target);
  if (m_renderer) m_renderer->SetActiveCamera(m_camera);
}

void COrbitCamera::Update() {
  const CInputState* mouse = CInputState::GetInstance();
  if (!mouse) return;
  const bool right = mouse->IsDown(CInputState::kRight);
  if (m_dragging && !right) {
    m_dragging = 0;
  } else if (m_dragging) {
    uint32_t width = 0, height = 0;
    CBaseGame::QueryScreenSize(&width, &height);
    // Dividing by the screen size makes the turn independent of resolution: 200 pixels on an
    // 800-pixel width is 0.25, or 1 radian at speed 4.
    const float dx = width ? float(mouse->x - m_lastX) / float(width) : 0.0f;
    const float dy = height ? float(mouse->y - m_lastY) / float(height) : 0.0f;
    m_lastX = mouse->x;
    m_lastY = mouse->y;
    Rotate(dx * m_speed, dy * m_speed, 0.0f);
  } else if (right) {
    // The first frame of a drag only records the position; otherwise the view would jump by the
    // distance from the previous drag's end.
    m_lastX = mouse->x;
    m_lastY = mouse->y;
    m_dragging = 1;
  }

  if (mouse->wheel != m_lastWheel) {
    Rotate(0.0f, 0.0f, float(int32_t(mouse->wheel) - int32_t(m_lastWheel)) * kZoomPerUnit);
    m_lastWheel = mouse->wheel;
  }
}
