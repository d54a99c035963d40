// A model file, read as the game reads it: the same bytes as a binary ".b3d" model and as a text
// model ("X3DMESH" or a model with keyframes), each played and drawn when it loads (PlayModel).
// "Textures\t.bmp" exists, so a model may name a texture that loads.
#include <cstdint>
#include <string>

#include "FuzzRendering.h"
#include "Graphics/CMeshManager.h"
#include "Graphics/IMesh.h"
#include "support/ObjectsTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RecordingRenderer();
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  std::filesystem::create_directories(scratch.Path("Textures"));
  WriteBmp(scratch.Path("Textures/t.bmp"), 2, 2, std::vector<uint32_t>(4, 0xFF8040C0));
  const std::string bytes = fuzzing::Bytes(data, size);
  scratch.Write("Models/m.b3d", bytes);
  scratch.Write("Models/m.x3d", bytes);
  fuzzing::Handle([&] {
    for (const char* name : {"Models\\m.b3d", "Models\\m.x3d"}) {
      IMesh* mesh = nullptr;
      if (CMeshManager::GetInstance()->LoadMesh(name, &mesh, true)) {
        fuzzing::PlayModel(mesh);
        mesh->Release();
      }
    }
  });
  fuzzing::ForgetRendering();
  scratch.Clear();
  return 0;
}
