// Every GUI image the build makes, by family. The files, their sizes and what each is for are
// listed in README.md beside this file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/Raster.h"

namespace gui {

struct Asset {
  std::string file;  // in the run folder's Textures/GUI
  std::function<Image()> paint;
};
using Assets = std::vector<Asset>;

void AddButtons(Assets* out);
void AddToggles(Assets* out);
void AddPanels(Assets* out);
void AddFields(Assets* out);
void AddProgress(Assets* out);
void AddCursor(Assets* out);
void AddIcons(Assets* out);
void AddAvatars(Assets* out);
void AddBadges(Assets* out);
void AddTitle(Assets* out);
void AddBackdrop(Assets* out);
void AddDiagrams(Assets* out);

// All of them, family by family.
Assets AllAssets();

}  // namespace gui
