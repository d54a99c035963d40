// Reading pixels back from a device of the OpenGL backend, for rendering tests.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d8.h"

// The back buffer as drawn so far (resolved when multisampled): A8R8G8B8 words, top row first.
// E_NOTIMPL on a device of the recording backend.
HRESULT D3D8ReadBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>* pixels, UINT* width, UINT* height);

// What Present would show in the window now: the back buffer scaled into the drawable with its
// aspect kept and black bars, A8R8G8B8 words, top row first.
HRESULT D3D8ReadPresentedImage(IDirect3DDevice8* device, std::vector<uint32_t>* pixels, UINT* width,
                               UINT* height);
