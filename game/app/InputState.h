// The mouse as the window procedure last saw it: position, buttons, where the left one last went
// down and the wheel counter that the wheel and the Page Up and Page Down keys share, and the
// buttons as the frames see them. One process-wide instance; main thread only.
#pragma once

#include <cstdint>

#include "core/Singleton.h"

class CInputState : public Singleton<CInputState> {
 public:
  // One wheel notch; a Page Up or Page Down key moves the counter by kPageStep.
  static constexpr int16_t kWheelNotch = 120;
  static constexpr int16_t kPageStep = 150;

  enum Button { kLeft, kRight };

  CInputState() : Singleton<CInputState>(this) {}
  CInputState(const CInputState&) = delete;
  CInputState& operator=(const CInputState&) = delete;
  virtual ~CInputState() = default;

  // The window saw the button go down or up.
  void SetButton(Button button, bool down);
  // Whether the frame under way sees the button down. A press shows in the next frame even when
  // its release came before that frame, and the release in the frame after; a release and a new
  // press between two frames of a held button show as up, then down. Two whole clicks between
  // two frames count as one.
  bool IsDown(Button button) const;
  // The frame has read the buttons; called once at the end of every frame's update.
  void EndFrame();

  int32_t x = 0;  // client pixels
  int32_t y = 0;
  int16_t wheel = 0;  // wraps
  // 1 while the button is down, as the window last saw it.
  uint8_t left = 0;
  uint8_t right = 0;
  // Where the left button last went down, client pixels.
  int32_t leftPressX = 0;
  int32_t leftPressY = 0;

 private:
  // What came of a button since the last frame, and what that frame saw.
  struct Edges {
    uint8_t pressed = 0;
    uint8_t released = 0;
    uint8_t seen = 0;
  };
  uint8_t Level(Button button) const { return button == kLeft ? left : right; }

  Edges m_edges[2];
};
