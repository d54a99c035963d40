// The camera that circles the centre of the board: a right-button drag turns it, the wheel (and
// Page Up, Page Down) moves it nearer or farther, within the limits the scene sets. It drives a
// renderer camera, which is also the 3D sound listener. Main thread only.
#pragma once

#include <cstdint>

#include "core/MathConstants.h"
#include "core/Vector3.h"

class ICamera;
class IGraphicsRenderer;

class COrbitCamera {
 public:
  // Just under a right angle, so the eye never passes over the top.
  static constexpr float kMaxPitch = 0.499f * Pi;

  COrbitCamera() = default;
  COrbitCamera(const COrbitCamera&) = delete;
  COrbitCamera& operator=(const COrbitCamera&) = delete;
  // Gives the renderer camera back.
  virtual ~COrbitCamera();

  // Makes the renderer camera (projection, a viewport of the screen) and starts behind the first
  // side: yaw 0, pitch pi/4, distance 10, whatever the limits.
  bool Init(IGraphicsRenderer* renderer, float minPitch, float minDistance, float maxDistance);
  // Stores the limits; the current view is neither clamped nor rebuilt.
  void SetLimits(float minPitch, float minDistance, float maxDistance);
  // Unclamped: the next Rotate brings the values inside the limits.
  void SetView(float yaw, float pitch, float distance);
  // The yaw wraps once into [0, 2 pi], the pitch and distance are held at their limits.
  void Rotate(float dyaw, float dpitch, float ddistance);
  void UpdateEye();
  // Once per frame of a game: the right-button drag and the wheel of the mouse state.
  void Update();

  ICamera* GetCamera() const { return m_camera; }
  float GetYaw() const { return m_yaw; }
  float GetPitch() const { return m_pitch; }
  float GetDistance() const { return m_distance; }
  float GetMinPitch() const { return m_minPitch; }
  float GetMaxPitch() const { return m_maxPitch; }
  float GetMinDistance() const { return m_minDistance; }
  float GetMaxDistance() const { return m_maxDistance; }
  const Vector3& GetEye() const { return m_eye; }
  bool IsDragging() const { return m_dragging != 0; }

  // Radians of turn for a drag across the whole screen; only the scripts change it.
  float m_speed = 4.0f;

 private:
  IGraphicsRenderer* m_renderer = nullptr;
  ICamera* m_camera = nullptr;
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
  float m_distance = 0.0f;
  float m_minPitch = 0.0f;
  float m_maxPitch = 0.0f;
  float m_minDistance = 0.0f;
  float m_maxDistance = 0.0f;
  Vector3 m_eye;
  Vector3 m_target;
  int16_t m_lastWheel = 0;
  int32_t m_lastX = 0;
  int32_t m_lastY = 0;
  uint8_t m_dragging = 0;
};
