// A sheet for looking at the whole set: every image at its stored size on neutral grey, then
// mock screens built from them as the game shows them at 800x600 and at 1600x1200.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/Raster.h"

namespace gui {

// The images by file name, in catalogue order.
using Painted = std::vector<std::pair<std::string, Image>>;

Image ContactSheet(const Painted& images);

}  // namespace gui
