// The game's models: board, pieces, markers, shadow and scenery.
//
// Units: a board square is 0.5 wide; the squares' top lies at y = 0, square (i, j) is centred at
// ((i - 3.5) * 0.5, 0, (j - 3.5) * 0.5) and dark when i + j is even, so (0, 0) at (-1.75, -1.75)
// is a dark corner. Pieces and markers stand on y = 0 around their own origin. The table's top is
// under the board (y = -0.25); the room's floor is at y = -7, its walls 30 from the centre.
#pragma once

#include <string>
#include <vector>

#include "Mesh.h"

namespace models {

struct ModelFile {
  std::string file;  // in the Models folder
  bool binary;       // ".b3d", otherwise the text form
  Model (*build)();
};

const std::vector<ModelFile>& SceneModels();

}  // namespace models
