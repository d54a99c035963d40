// Test hooks: render the mix into memory instead of a sound card, make a call fail, count what
// is still alive.
#pragma once

#include <dsound.h>

// The next DirectSoundCreate opens OpenAL's loopback device with stereo float output at this
// rate (0: the default device again).
void DirectSoundUseLoopback(int frequency);
// Renders frames of interleaved stereo floats from the current loopback device.
bool DirectSoundRenderLoopback(float* out, int frames);

// The next call of the named operation ("DirectSoundCreate", "SetCooperativeLevel",
// "CreateSoundBuffer", "SetFormat") fails with result and changes nothing; null: no fault.
void DirectSoundFailNext(const char* call, HRESULT result);
// Devices and buffers alive now.
int DirectSoundLiveObjectCount();
