// The engine's two model forms: binary ".b3d" and the text form headed "X3DMESH".
#pragma once

#include <string>

#include "models/Mesh.h"

namespace models {

bool WriteBinary(const Model& model, const std::string& path);
bool WriteText(const Model& model, const std::string& path);

}  // namespace models
