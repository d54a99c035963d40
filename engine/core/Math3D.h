// The whole math library in one include.
#pragma once

#include "core/BoundingSphere.h"
#include "core/Color.h"
#include "core/MathConstants.h"
#include "core/MathScalar.h"
#include "core/Matrix4.h"
#include "core/Orientation.h"
#include "core/Plane.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
