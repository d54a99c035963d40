// The game's models: board, pieces, markers, shadow and scenery.
//
// The shapes are drawn with a board square 0.5 wide and written kWorldScale times larger, so in
// the files a square is 1.0 wide: the squares' top lies at y = 0, square (i, j) is centred at
// (i - 3.5, 0, j - 3.5) and dark when i + j is even, so (0, 0) at (-3.5, 0, -3.5) is a dark
// corner. A man is 0.8 across and 0.22 high, a king 0.56 high; pieces and markers stand on y = 0
// around their own origin. The board's frame reaches 4.8 from the centre, the table's top lies
// under the board (y = -0.5, radius 10), the room's floor at y = -14 with its walls 60 from the
// centre, so an orbit camera between 3 and 25 away stays inside.
#pragma once

#include <string>
#include <vector>

#include "models/Mesh.h"

namespace models {

struct ModelFile {
  std::string file;  // in the Models folder
  bool binary;       // ".b3d", otherwise the text form
  Model (*build)();
};

constexpr float kWorldScale = 2.0f;

const std::vector<ModelFile>& SceneModels();

}  // namespace models
