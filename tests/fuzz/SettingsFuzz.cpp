// The settings file: the bytes as the file of the game's registry key, in the store's folder of
// the scratch folder; then the reads of the application's values and of the game settings, as a
// start of the game makes them (the settings write theirs back when they go).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "core/Registry.h"
#include "records/GameSettings.h"

namespace {

// The key's file as the store names it: the one file a first write makes.
std::string KeyFile() {
  const std::string folder = fuzzing::Scratch::Get().Path("registry");
  std::filesystem::remove_all(folder);
  if (!RegistryWriteInt("VERSION", 1)) abort();
  std::filesystem::directory_iterator files(folder);
  if (files == std::filesystem::directory_iterator()) abort();
  return files->path().string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string key = KeyFile();
  testsupport::WriteFile(key, fuzzing::Bytes(data, size));
  fuzzing::Handle([&] {
    for (const char* name : {"SCREENWIDTH", "SCREENHEIGHT", "DISPBITDEPTH", "SFX", "SOUNDVOL", "MUSICVOL"}) {
      DWORD value = 0;
      RegistryReadInt(name, &value);
    }
    const CGameSettings settings;  // reads its values, and writes them back as it goes
  });
  fuzzing::Scratch::Get().Clear();
  return 0;
}
