/*
 * Cuts drive, folder and extension off in turn and keeps the rest as the name: "C:ui\menu.lua"
 * gives "C:", "ui\", ".lua" and "menu".
 */
#include "V9GUI/GUIPath.h"

GUIPath::GUIPath(const char* path) {
  std::string rest(path ? path : "");
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  size_t slash = rest.find_last_of("\\/");
  if (slash != std::string::npos) {
    folder = rest.substr(0, slash + 1);
    rest.erase(0, slash + 1);
  }
  // The folder is already gone, so a dot in a folder name is not taken for an extension.
  size_t dot = rest.find_last_of('.');
  if (dot != std::string::npos) {
    extension = rest.substr(dot);
    rest.erase(dot);
  }
  name = rest;
}
