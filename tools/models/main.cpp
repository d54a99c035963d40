// Builds the scene's models into <run>/Models in the engine's binary and text forms.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "models/ModelWriter.h"
#include "models/Scene.h"

// Returns 2 for wrong usage and 1 at the first failure; files written before that stay in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <models folder>\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  // The error code is not examined: if the folder cannot be made, opening the first file fails and
  // is reported there.
  std::filesystem::create_directories(argv[1], ec);
  try {
    for (const models::ModelFile& entry : models::SceneModels()) {
      models::Model model = entry.build();
      // Must come before writing, since WriteBinary takes the bounding sphere from the model as it
      // then stands.
      model.Scale(models::kWorldScale);
      const std::string path = std::string(argv[1]) + "/" + entry.file;
      const bool ok = entry.binary ? models::WriteBinary(model, path) : models::WriteText(model, path);
      if (!ok) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
