// The mouse as the window procedure last saw it: position, buttons and the wheel counter that the
// wheel and the Page Up and Page Down keys share. One process-wide instance; main thread only.
#pragma once

#include <cstdint>

#include "core/Singleton.h"

class CInputState : public Singleton<CInputState> {
 public:
  // One wheel notch; a Page Up or Page Down key moves the counter by kPageStep.
  static constexpr int16_t kWheelNotch = 120;
  static constexpr int16_t kPageStep = 150;

  CInputState() : Singleton<CInputState>(this) {}
  CInputState(const CInputState&) = delete;
  CInputState& operator=(const CInputState&) = delete;
  virtual ~CInputState() = default;

  int32_t x = 0;  // client pixels
  int32_t y = 0;
  int16_t wheel = 0;  // wraps
  uint8_t left = 0;
  uint8_t right = 0;
};
