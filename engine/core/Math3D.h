// The whole math library in one include.
#pragma once

#include "BoundingSphere.h"
#include "Color.h"
#include "MathConstants.h"
#include "MathScalar.h"
#include "Matrix4.h"
#include "Orientation.h"
#include "Plane.h"
#include "Quaternion.h"
#include "Vector3.h"
