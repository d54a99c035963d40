#include "app/InputState.h"

#include <initializer_list>

void CInputState::SetButton(Button button, bool down) {
  (button == kLeft ? left : right) = down ? 1 : 0;
  (down ? m_edges[button].pressed : m_edges[button].released) = 1;
}

bool CInputState::IsDown(Button button) const {
  const Edges& edges = m_edges[button];
  // Each frame moves a button by one step at most, so a tap that came and went between two
  // frames is still one frame down.
  if (edges.seen) return Level(button) && !edges.released;
  return Level(button) || edges.pressed;
}

void CInputState::EndFrame() {
  for (Button button : {kLeft, kRight}) {
    Edges& edges = m_edges[button];
    edges.seen = IsDown(button) ? 1 : 0;
    edges.pressed = edges.released = 0;
  }
}
