// Scalar and four-wide trigonometric primitives.
#pragma once

float Fabs(float value);
void SinCos(float angle, float* sine, float* cosine);
// Component-wise over four angles; out may be in.
void Sin4(const float in[4], float out[4]);
void Cos4(const float in[4], float out[4]);
// Sum of the four products.
float Dot4(const float a[4], const float b[4]);
