/*
 * Works out from the mouse and a rectangle which state a clickable item enters, and counts down
 * the hover delay set by the GUI manager.
 */
#include "V9GUI/GUIButtonState.h"

#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIItem.h"
#include "V9GUI/GUIManager.h"

GUIButtonState TrackMouse(GUIButtonState prev, const int32_t rect[4]) {
  int x = 0, y = 0;
  uint32_t buttons = 0;
  CBaseGame::QueryInputState(&x, &y, &buttons);
  if (!PointInRect(x, y, rect)) return GUIButtonState::Normal;
  if (!(buttons & 1)) return GUIButtonState::Hover;
  const GUIManager* gui = GUIManager::GetInstance();
  // The mouse may have come from elsewhere since the button went down.
  if (gui && gui->LeftPressBegan()) {
    return PointInRect(gui->LeftPressX(), gui->LeftPressY(), rect) ? GUIButtonState::Pressed : GUIButtonState::Normal;
  }
  return prev == GUIButtonState::Hover || prev == GUIButtonState::Pressed ? GUIButtonState::Pressed
                                                                          : GUIButtonState::Normal;
}

void GUIHoverCountdown::Start() {
  GUIManager* gui = GUIManager::GetInstance();
  m_left = gui ? gui->GetHoverDelay() : 0;
}

// With a delay of 0.5 and frames of 0.2 the third call brings m_left to about -0.1 and returns
// true; later calls stop at the first test until Start sets it again.
bool GUIHoverCountdown::Rest(float dt) {
  if (m_left <= 0) return false;
  m_left -= dt;
  return m_left <= 0;
}
