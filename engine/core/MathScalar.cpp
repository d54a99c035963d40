/*
 * Gives the math library one place for absolute value, sine, cosine and the four-element dot
 * product, forwarding the trigonometry to the standard library in radians.
 */
#include "core/MathScalar.h"

#include <cmath>

float Fabs(float value) { return std::fabs(value); }

// angle is a copy, so either output may point at the caller's own angle variable.
void SinCos(float angle, float* sine, float* cosine) {
  *sine = std::sin(angle);
  *cosine = std::cos(angle);
}

void Sin4(const float in[4], float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = std::sin(in[i]);
}

void Cos4(const float in[4], float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = std::cos(in[i]);
}

float Dot4(const float a[4], const float b[4]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }
