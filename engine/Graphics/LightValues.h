// Conversions shared by the hardware lights on their way to the device.
#pragma once

#include <d3d8.h>

#include "core/Math3D.h"

// Channels divided by 255; alpha 0 unless it is wanted.
D3DCOLORVALUE ColorValue(const Color& color, bool withAlpha);
D3DVECTOR ToD3DVector(const Vector3& v);
// 1 / the attenuation value; a value of 0 (an infinite factor) sends the largest float instead,
// which darkens the light just the same without handing the device an infinity.
float LinearAttenuation(float attenuation);
// Sets the light at its slot and enables it; a light without a slot (-1) never reaches the device.
void SendLight(IDirect3DDevice8* device, int32_t index, const D3DLIGHT8& light);
