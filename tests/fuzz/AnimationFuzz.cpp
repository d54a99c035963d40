// An animation file added to a model as the game adds one: the same bytes as a binary ".a3d"
// animation and as a text one ("X3DANIMESHANIQUATONLY"), into two slots of a model of two
// objects and one material that has an animation of its own. Each animation that loads is played
// and the model drawn (PlayModel).
#include <cstdint>
#include <string>

#include "FuzzRendering.h"
#include "Graphics/CMeshManager.h"
#include "Graphics/IMesh.h"
#include "support/ModelFixtures.h"

namespace {

std::string Model() {
  fixture::Model model;
  model.objects = {fixture::Triangle("body"), fixture::Triangle("effect_1", 2.0f)};
  model.textures = {"MATERIAL_NOTEXTUREFILE"};
  model.keyframes = fixture::Sliding(2, 2);
  return fixture::Text(model, "X3DMESH KEYFRAMES");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RecordingRenderer();
  fuzzing::Scratch& scratch = fuzzing::Scratch::Get();
  static const std::string model = Model();
  scratch.Write("Models/model.x3d", model);
  const std::string bytes = fuzzing::Bytes(data, size);
  scratch.Write("Models/a.a3d", bytes);
  scratch.Write("Models/a.x3d", bytes);
  fuzzing::Handle([&] {
    IMesh* mesh = nullptr;
    IMeshAnimation* animation = nullptr;
    if (!CMeshManager::GetInstance()->LoadMesh("Models\\model.x3d", &mesh, false) ||
        !mesh->QueryInterface(1, reinterpret_cast<void**>(&animation)))
      abort();
    const struct {
      const char* file;
      uint16_t index;
      float duration;
      bool loop;
    } loads[] = {{"Models\\a.a3d", 1, 1.0f, true}, {"Models\\a.x3d", 3, 0.5f, false}};
    for (const auto& load : loads) {
      if (animation->LoadAnimation(load.file, load.index, load.duration, 0, load.loop) &&
          animation->PlayAnimation(load.index, 0))
        fuzzing::PlayModel(mesh);
    }
    mesh->Release();
  });
  fuzzing::ForgetRendering();
  scratch.Clear();
  return 0;
}
