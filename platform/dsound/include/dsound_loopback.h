// Test hooks: render the mix into memory instead of a sound card.
#pragma once

// The next DirectSoundCreate opens OpenAL's loopback device with stereo float output at this
// rate (0: the default device again).
void DirectSoundUseLoopback(int frequency);
// Renders frames of interleaved stereo floats from the current loopback device.
bool DirectSoundRenderLoopback(float* out, int frames);
