// The orbit camera: the scene's start view and limits, and the speed of a drag.
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "scripting/Bindings.h"

namespace bindings {

namespace {
// Degrees to radians, as the scenes have always been placed with it (a little over pi / 180).
constexpr double kDegrees = 0.01745329166667;

float Radians(double degrees) { return float(degrees * kDegrees); }
}  // namespace

// yaw, pitch (degrees), distance, minimum pitch (degrees), minimum distance, maximum distance.
int w_StartCamera(lua_State* L) {
  const double yaw = LuaCheckNumber(L, 1);
  const double pitch = LuaCheckNumber(L, 2);
  const float distance = LuaCheckFloat(L, 3);
  const double minPitch = LuaCheckNumber(L, 4);
  const float minDistance = LuaCheckFloat(L, 5);
  const float maxDistance = LuaCheckFloat(L, 6);
  if (COrbitCamera* camera = App(L).GetCamera()) {
    camera->SetLimits(Radians(minPitch), minDistance, maxDistance);
    camera->SetView(Radians(yaw), Radians(pitch), distance);
  }
  return 0;
}

int w_GetCameraSpeed(lua_State* L) {
  const COrbitCamera* camera = App(L).GetCamera();
  lua_pushnumber(L, camera ? camera->m_speed : 0.0f);
  return 1;
}

int w_SetCameraSpeed(lua_State* L) {
  const float speed = LuaCheckFloat(L, 1);
  if (COrbitCamera* camera = App(L).GetCamera()) camera->m_speed = speed;
  return 0;
}

}  // namespace bindings
