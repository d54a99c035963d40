// Paths split the way the platform's path splitter does: "C:" drive, folder up to the last '\' or
// '/', file name, and extension from the last '.' after the folder (with the dot).
#pragma once

#include <string>

struct GUIPath {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;

  explicit GUIPath(const char* path);
  // The file name with its extension.
  std::string FileName() const { return name + extension; }
};
