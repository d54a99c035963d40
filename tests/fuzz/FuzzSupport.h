// What the fuzz targets share: a working folder of the process's own with a registry in it, quiet
// boxes and debugger output, and the input cut into parts. Process-wide services (here, in
// FuzzRendering.h and FuzzSound.h) are made once and never destroyed: each input cleans up after
// itself instead.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/CError.h"
#include "support/TestSupport.h"
#include "win32/debug.h"

namespace fuzzing {

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The first part of *rest, taken from it: a 32-bit little-endian length, then that many bytes
// (fewer when the input ends first).
inline std::string TakePart(std::string* rest) {
  uint32_t length = 0;
  const size_t header = std::min<size_t>(4, rest->size());
  std::memcpy(&length, rest->data(), header);
  std::string part = rest->substr(header, length);
  rest->erase(0, header + part.size());
  return part;
}

// The product's own handling of one input: a CError* that comes out is its report of a file it
// refuses, the defined way of failing, not a finding.
inline void Handle(const std::function<void()>& input) {
  try {
    input();
  } catch (CError* error) {
    delete error;
  }
}

// Boxes answer at once and debugger output goes nowhere: an input may provoke many.
inline void QuietBoxes() {
  SetMessageBoxHook([](const char*, const char*, UINT) { return IDOK; });
  SetDebugOutputHook([](const char*) {});
}

// Every file the product writes lands here: a temporary folder as the working directory, with
// the registry store in its "registry" folder, never the user's. Removed when the process ends.
class Scratch {
 public:
  static Scratch& Get() {
    static Scratch scratch;
    return scratch;
  }
  std::string Path(const std::string& name) const { return m_dir / name; }
  void Write(const std::string& name, const std::string& bytes) const { testsupport::WriteFile(Path(name), bytes); }
  // Removes what the last input left.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
      std::filesystem::remove_all(entry.path());
  }

 private:
  Scratch() : m_cwd(m_dir.path()) {
    setenv("QUORVANE_REGISTRY_DIR", Path("registry").c_str(), 1);
    QuietBoxes();
  }
  testsupport::TempDir m_dir;
  testsupport::ScopedWorkingDir m_cwd;
};

}  // namespace fuzzing
