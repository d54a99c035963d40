// The float constants of the math library. Angles everywhere in the engine are radians.
#pragma once

// constexpr: every source file sees the same values, fixed before any code runs.
inline constexpr float Pi = 3.1415927f;
inline constexpr float TwoPi = Pi + Pi;
inline constexpr float HalfPi = Pi * 0.5f;
inline constexpr float QuarterPi = Pi * 0.25f;
inline constexpr float InvPi = 1.0f / Pi;
inline constexpr float DegToRad = TwoPi * 0.0027777778f;
inline constexpr float RadToDeg = 360.0f / TwoPi;
