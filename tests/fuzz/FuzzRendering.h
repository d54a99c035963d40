// The renderer the unit tests use, on the recording device, for the targets of graphics files.
#pragma once

#include <d3d8_recording.h>

#include <cstdlib>

#include "FuzzSupport.h"
#include "Graphics/CMeshManager.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMesh.h"
#include "Graphics/TextureCache.h"
#include "support/RendererTestSupport.h"

namespace fuzzing {

// The renderer on the recording device, started windowed at 800 x 600 in the scratch folder.
inline IGraphicsRenderer* RecordingRenderer() {
  static IGraphicsRenderer* renderer = [] {
    Scratch::Get();
    D3D8UseRecordingBackend();
    IGraphicsRenderer* made = GetRenderer();
    const DisplaySettings settings = WindowedSettings();
    WindowInfo window = {nullptr, nullptr};
    if (!made->Init(&window, &settings)) abort();
    return made;
  }();
  return renderer;
}

// What an input left in the renderer: the model cache, the texture cache and the device's journal.
inline void ForgetRendering() {
  delete CMeshManager::GetInstance();
  ReleaseAllTextures();
  D3D8ClearJournal();
}

// A loaded model played for a while, drawn plainly and outlined, its attachment points looked up
// and a copy of it drawn.
inline void PlayModel(IMesh* mesh) {
  const Matrix4 world;
  const Color outline(0xFF00FF00);
  for (float dt : {0.01f, 0.1f, 1.0f}) {
    mesh->Advance(dt);
    mesh->Render(&world, false, nullptr);
    mesh->Render(&world, true, &outline);
  }
  BoundingSphere sphere;
  mesh->GetBoundingSphere(&sphere);
  for (int index = 0; index < 3; ++index) {
    Vector3 position;
    Matrix4 transform;
    mesh->GetEffectPoint(index, &position, &transform);
  }
  IMesh* copy = nullptr;
  if (mesh->Clone(&copy)) {
    copy->Render(&world, false, nullptr);
    copy->Release();
  }
}

}  // namespace fuzzing
