/*
 * Each setter clears its own bits of m_state before setting them, so settings can be made in any
 * order without disturbing one another.
 */
#include "Graphics/RenderState.h"

void RenderState::SetLightingMode(uint32_t mode) {
  m_state = (m_state & ~kLightingMask) | (mode & kLightingMask);
}

bool RenderState::SetBlendMode(uint32_t mode) {
  m_state = (m_state & ~kBlendStoreMask) | ((mode & 0x7u) << kBlendShift);
  return true;
}

// The bit means point filtering, so a zero word filters linearly.
bool RenderState::SetLinearFiltering(bool linear) {
  if (linear)
    m_state &= ~kPointFilterBit;
  else
    m_state |= kPointFilterBit;
  return true;
}

bool RenderState::SetDoubleSided(bool doubleSided) {
  if (doubleSided)
    m_state |= kDoubleSidedBit;
  else
    m_state &= ~kDoubleSidedBit;
  return true;
}
