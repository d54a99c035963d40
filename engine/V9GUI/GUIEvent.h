// The codes with which GUI events reach a screen's Lua handler, as (id, event, f1, f2, f3, f4).
#pragma once

namespace GUIEvent {
enum : int {
  Click = 0,           // a pressed button or check box was let go
  Press = 1,           // a press on a button
  ListSelect = 2,      // a row of a list was selected
  TextFieldClick = 3,  // a click on a text field
  Key = 4,             // id: a character no item took, or one typed into a text field (f1: its id)
  ScreenShown = 5,     // a known screen was made current again
  Timer = 6,           // the screen's timer ran out
  ScreenLoaded = 7,    // a screen's script has just been run
  TextFieldEnter = 9,  // Enter in a text field
  Hover = 10,          // the mouse rested on a button or check box for the hover delay
  MouseLeave = 11,     // the mouse left it again
  // The game's own codes start at 101.
};
}  // namespace GUIEvent
