/*
 * Runs each family's function on one shared list, so the call order sets the catalogue order.
 */
#include "gui/Catalogue.h"

namespace gui {

Assets AllAssets() {
  Assets all;
  for (void (*add)(Assets*) : {AddButtons, AddToggles, AddPanels, AddFields, AddProgress, AddCursor, AddIcons,
                               AddAvatars, AddBadges, AddTitle, AddBackdrop, AddDiagrams})
    add(&all);
  return all;
}

}  // namespace gui
