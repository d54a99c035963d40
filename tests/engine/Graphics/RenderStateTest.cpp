/*
 * Checks how RenderState packs its settings into one word, without any device. Setters must change
 * only their own bits, and values too large for a field are cut down and not refused. A word of 0
 * is the starting state and means linear filtering on and double-sided off.
 */
#include <gtest/gtest.h>

#include "Graphics/RenderState.h"

namespace {

// Value passed to a setter and value read back, used for both modes.
struct BlendCase {
  uint32_t set;
  uint32_t read;
};

TEST(RenderStateTest, BlendModeKeepsThreeBitsAndReadsTwo) {
  // Only the low two bits come back: 5 is binary 101 and reads as 1, 9 is 1001 and also reads as
  // 1.
  const BlendCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 1}, {7, 3}, {9, 1}};
  for (const BlendCase& c : cases) {
    RenderState state;
    EXPECT_TRUE(state.SetBlendMode(c.set));
    EXPECT_EQ(state.GetBlendMode(), c.read) << "set " << c.set;
    EXPECT_EQ(state.GetLightingMode(), 0u) << "set " << c.set;
    EXPECT_TRUE(state.GetLinearFiltering());
    EXPECT_FALSE(state.GetDoubleSided());
  }
}

TEST(RenderStateTest, LightingModeKeepsTheLowTwoBits) {
  const BlendCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {6, 2}, {0xFFFFFFFF, 3}};
  for (const BlendCase& c : cases) {
    RenderState state;
    state.SetBlendMode(2);
    state.SetLightingMode(c.set);
    EXPECT_EQ(state.GetLightingMode(), c.read) << "set " << c.set;
    EXPECT_EQ(state.GetBlendMode(), 2u) << "set " << c.set;
  }
}

TEST(RenderStateTest, FieldsLieInTheirBitsOfTheWord) {
  RenderState state;
  EXPECT_EQ(state.GetStateWord(), 0u);
  state.SetLinearFiltering(false);  // stored inverted
  EXPECT_EQ(state.GetStateWord(), 0x100u);
  EXPECT_FALSE(state.GetLinearFiltering());
  state.SetDoubleSided(true);
  EXPECT_EQ(state.GetStateWord(), 0x300u);
  state.SetLightingMode(3);
  state.SetBlendMode(3);
  // The two modes of 3 fill the low four bits, 0x00F, beside 0x100 for point filtering and 0x200
  // for double-sided.
  EXPECT_EQ(state.GetStateWord(), 0x30Fu);
  state.SetLinearFiltering(true);
  state.SetDoubleSided(false);
  EXPECT_EQ(state.GetStateWord(), 0x00Fu);
  state.Reset();
  EXPECT_EQ(state.GetStateWord(), 0u);
}

TEST(RenderStateTest, CopiesCarryTheWholeWord) {
  RenderState a;
  a.SetLightingMode(2);
  a.SetBlendMode(1);
  a.SetDoubleSided(true);
  RenderState b(a);
  EXPECT_EQ(b.GetStateWord(), a.GetStateWord());
  RenderState c;
  c = a;
  EXPECT_EQ(c.GetStateWord(), a.GetStateWord());
}

}  // namespace
