// Keyframe animations of a model: one rigid pose per object and frame.
#pragma once

#include <vector>

#include "core/Math3D.h"

struct MeshKeyframe {
  Quaternion rotation;
  Vector3 translation;
};

struct MeshAnimation {
  bool loop = false;
  float secondsPerFrame = 0.0f;
  // frames[f][i]: the keyframe of object i in frame f.
  std::vector<std::vector<MeshKeyframe>> frames;
};
