// The packed render-state word of a material: lighting, blending, filtering and sidedness.
#pragma once

#include <cstdint>

class RenderState {
 public:
  RenderState() = default;
  RenderState(const RenderState&) = default;
  RenderState& operator=(const RenderState&) = default;
  virtual ~RenderState() = default;

  void Reset() { m_state = 0; }

  // 0 leave the device, 1 unlit smooth, 2 lit flat, 3 lit smooth.
  void SetLightingMode(uint32_t mode);
  // 0 alpha blend, 1 alpha blend with a high alpha threshold, 2 additive, 3 blend without depth writes.
  bool SetBlendMode(uint32_t mode);
  bool SetLinearFiltering(bool linear);
  bool SetDoubleSided(bool doubleSided);

  uint32_t GetLightingMode() const { return m_state & kLightingMask; }
  uint32_t GetBlendMode() const { return (m_state >> kBlendShift) & 0x3u; }
  bool GetLinearFiltering() const { return (m_state & kPointFilterBit) == 0; }
  bool GetDoubleSided() const { return (m_state & kDoubleSidedBit) != 0; }

  uint32_t GetStateWord() const { return m_state; }

 private:
  static constexpr uint32_t kLightingMask = 0x3u;
  static constexpr uint32_t kBlendShift = 2;
  static constexpr uint32_t kBlendStoreMask = 0x7u << kBlendShift;  // three bits kept, two read
  static constexpr uint32_t kPointFilterBit = 1u << 8;
  static constexpr uint32_t kDoubleSidedBit = 1u << 9;

  uint32_t m_state = 0;
};
