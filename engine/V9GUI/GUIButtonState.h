// The pointer state of the clickable kinds, buttons and check boxes: how the mouse moves them from
// state to state (the state is also the index of the look they show) and the hover delay.
#pragma once

#include <cstdint>

enum class GUIButtonState : int32_t {
  Normal = 0,    // the mouse is not over the hit area
  Hover = 1,     // over it, left button up
  Pressed = 2,   // over it, left button down
  Disabled = 3,  // input is not read
};
constexpr int kGUIButtonStateCount = 4;

// The state the mouse gives an item whose hit area is rect, coming from prev (not Disabled).
// A left button that went down in this frame presses the item only when it went down in rect,
// also when the mouse arrived since; one held from before keeps it Pressed, or presses it from
// Hover. A press carried onto the item from elsewhere (a piece dragged from the board and dropped
// on a button, even between two frames) presses nothing, and the item stays Normal until the
// button is let go.
GUIButtonState TrackMouse(GUIButtonState prev, const int32_t rect[4]);

// The hover delay, counted down while the mouse rests on the item.
class GUIHoverCountdown {
 public:
  // From the GUI manager's hover delay.
  void Start();
  // One more frame at rest: true in the frame in which the delay runs out, once per Start.
  bool Rest(float dt);

 private:
  float m_left = 0;
};
