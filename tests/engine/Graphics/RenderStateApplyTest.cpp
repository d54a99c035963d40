/*
 * Applies D3DRenderState objects to a recording device and compares the journal of calls, so both
 * the states sent and their order are fixed. A full Apply sends blend factors, fog, alpha
 * reference, lighting, blending and depth writes, then the filters of three stages, then fill,
 * cull and depth bias. Settings of the renderer, such as fog, cull mode and write enables, feed
 * into the result. The journal is cleared after such settings so that it holds only what Apply
 * sent.
 */
#include <gtest/gtest.h>

#include "Graphics/D3DRenderState.h"
#include "support/RendererTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Expected filter lines in the order Apply sends them, stage by stage. Point filtering passes
// withMip as false because it leaves MIPFILTER as it was.
Lines Filters(const char* filter, bool withMip) {
  Lines lines;
  for (int stage = 0; stage < 3; ++stage) {
    const std::string s = "SetTextureStageState(" + std::to_string(stage) + ", ";
    lines.push_back(s + "MAGFILTER, " + filter + ")");
    lines.push_back(s + "MINFILTER, " + filter + ")");
    if (withMip) lines.push_back(s + "MIPFILTER, " + filter + ")");
  }
  return lines;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The closing lines for a single-sided state under the renderer's starting cull mode. Double-sided
// states or another cull mode change the middle one.
const Lines kTail = {"SetRenderState(FILLMODE, SOLID)", "SetRenderState(CULLMODE, CCW)", "SetRenderState(ZBIAS, 0)"};

struct BlendCase {
  uint32_t mode;
  bool fog;
  Lines blend;  // up to and with ALPHAREF
  const char* depthWrite;
};

TEST(RenderStateApplyTest, EachBlendModeSetsItsBlendFogAndDepthStates) {
  const Lines alpha = {"SetRenderState(SRCBLEND, SRCALPHA)", "SetRenderState(DESTBLEND, INVSRCALPHA)"};
  const Lines additive = {"SetRenderState(SRCBLEND, SRCALPHA)", "SetRenderState(DESTBLEND, ONE)"};
  // Fog is set to 10 and 40 below. Mode 1 sends all of it, mode 3 only the enable and the colour,
  // mode 0 nothing. Mode 2 sends black and twice the end distance, 80: in additive blending black
  // adds no light, so distant surfaces fade out and do not take on the fog colour. Modes 2 and 3
  // also turn depth writes off, so they do not hide what is drawn behind them later.
  const BlendCase cases[] = {
      {0, false, Concat({alpha, {"SetRenderState(ALPHAREF, 8)"}}), "SetRenderState(ZWRITEENABLE, 1)"},
      {0, true, Concat({alpha, {"SetRenderState(ALPHAREF, 8)"}}), "SetRenderState(ZWRITEENABLE, 1)"},
      {1, false, Concat({alpha, {"SetRenderState(ALPHAREF, 224)"}}), "SetRenderState(ZWRITEENABLE, 1)"},
      {1, true,
       Concat({alpha,
               {"SetRenderState(FOGENABLE, 1)", "SetRenderState(FOGCOLOR, 0xFF336699)", "SetRenderState(FOGSTART, 10)",
                "SetRenderState(FOGEND, 40)", "SetRenderState(ALPHAREF, 224)"}}),
       "SetRenderState(ZWRITEENABLE, 1)"},
      {2, false, Concat({additive, {"SetRenderState(ALPHAREF, 8)"}}), "SetRenderState(ZWRITEENABLE, 0)"},
      {2, true,
       Concat({additive,
               {"SetRenderState(FOGCOLOR, 0x00000000)", "SetRenderState(FOGEND, 80)", "SetRenderState(ALPHAREF, 8)"}}),
       "SetRenderState(ZWRITEENABLE, 0)"},
      {3, false, Concat({alpha, {"SetRenderState(ALPHAREF, 8)"}}), "SetRenderState(ZWRITEENABLE, 0)"},
      {3, true,
       Concat({alpha, {"SetRenderState(FOGENABLE, 1)", "SetRenderState(FOGCOLOR, 0xFF336699)",
                       "SetRenderState(ALPHAREF, 8)"}}),
       "SetRenderState(ZWRITEENABLE, 0)"},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "blend " << c.mode << " fog " << c.fog);
    // Each case gets its own renderer, so fog states left by an earlier mode cannot influence it.
    StartedRenderer fixture;
    fixture.renderer->SetFog(0xFF336699, 10.0f, 40.0f);
    fixture.renderer->SetFogEnable(c.fog);
    D3D8ClearJournal();
    D3DRenderState state;
    state.SetBlendMode(c.mode);
    EXPECT_TRUE(state.Apply(fixture.Device()));
    EXPECT_EQ(D3D8Journal(), Concat({c.blend, {"SetRenderState(ALPHABLENDENABLE, 1)", c.depthWrite},
                                     Filters("LINEAR", true), kTail}));
  }
}

TEST(RenderStateApplyTest, LightingModesSetShadingAndLighting) {
  const std::pair<uint32_t, Lines> cases[] = {
      {0, {}},
      {1, {"SetRenderState(SHADEMODE, GOURAUD)", "SetRenderState(LIGHTING, 0)"}},
      {2, {"SetRenderState(SHADEMODE, FLAT)", "SetRenderState(LIGHTING, 1)"}},
      {3, {"SetRenderState(SHADEMODE, GOURAUD)", "SetRenderState(LIGHTING, 1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    StartedRenderer fixture;
    D3DRenderState state;
    state.SetLightingMode(c.first);
    state.Apply(fixture.Device());
    const Lines journal = D3D8Journal();
    ASSERT_GE(journal.size(), 3u + c.second.size());
    // The first three lines are SRCBLEND, DESTBLEND and ALPHAREF, as fog is off. Lighting lines
    // follow, and ALPHABLENDENABLE comes right after them: at index 5 for mode 1, at index 3 for
    // mode 0, which sends none.
    EXPECT_EQ(Lines(journal.begin() + 3, journal.begin() + 3 + long(c.second.size())), c.second);
    EXPECT_EQ(journal[3 + c.second.size()], "SetRenderState(ALPHABLENDENABLE, 1)");
  }
}

TEST(RenderStateApplyTest, PointFilteringLeavesTheMipFilterAndDoubleSidedTurnsCullingOff) {
  StartedRenderer fixture;
  fixture.renderer->SetCullMode(CULL_CLOCKWISE);
  D3D8ClearJournal();
  D3DRenderState state;
  state.SetLinearFiltering(false);
  state.Apply(fixture.Device());
  EXPECT_EQ(D3D8Journal(),
            Concat({{"SetRenderState(SRCBLEND, SRCALPHA)", "SetRenderState(DESTBLEND, INVSRCALPHA)",
                     "SetRenderState(ALPHAREF, 8)", "SetRenderState(ALPHABLENDENABLE, 1)",
                     "SetRenderState(ZWRITEENABLE, 1)"},
                    Filters("POINT", false),
                    {"SetRenderState(FILLMODE, SOLID)", "SetRenderState(CULLMODE, CW)", "SetRenderState(ZBIAS, 0)"}}));

  D3D8ClearJournal();
  state.SetDoubleSided(true);
  state.Apply(fixture.Device());
  const Lines journal = D3D8Journal();
  ASSERT_GE(journal.size(), 2u);
  // CULLMODE is the last line but one, before ZBIAS. Double-sidedness overrides culling for this
  // state only; the renderer's own cull mode must survive for later draws.
  EXPECT_EQ(journal[journal.size() - 2], "SetRenderState(CULLMODE, NONE)");
  EXPECT_EQ(fixture.renderer->GetCullMode(), CULL_CLOCKWISE);
}

TEST(RenderStateApplyTest, ColourWritesOffLeavesEveryStateAlone) {
  StartedRenderer fixture;
  fixture.renderer->SetFogEnable(true);
  fixture.renderer->SetWriteEnable(WRITE_COLOUR, false);
  D3D8ClearJournal();
  for (uint32_t mode = 0; mode < 4; ++mode) {
    D3DRenderState state;
    state.SetBlendMode(mode);
    state.SetLightingMode(3);
    state.SetDoubleSided(true);
    // Apply still reports success, so a caller goes on to draw. Fog, lighting and double-sidedness
    // are set because each would otherwise leave lines in the journal.
    EXPECT_TRUE(state.Apply(fixture.Device()));
  }
  EXPECT_TRUE(D3D8Journal().empty());
}

TEST(RenderStateApplyTest, DepthWritesOffAreNeverTurnedOnByADraw) {
  StartedRenderer fixture;
  fixture.renderer->SetWriteEnable(WRITE_DEPTH, false);
  for (uint32_t mode = 0; mode < 4; ++mode) {
    D3D8ClearJournal();
    D3DRenderState state;
    state.SetBlendMode(mode);
    state.Apply(fixture.Device());
    const Lines writes = D3D8JournalMatching("SetRenderState(ZWRITEENABLE");
    // Modes 0 and 1 would send ZWRITEENABLE 1 and undo the renderer's setting, so they send
    // nothing. Modes 2 and 3 ask for 0, which agrees with it.
    if (mode < 2)
      EXPECT_TRUE(writes.empty()) << mode;
    else
      EXPECT_EQ(writes, Lines{"SetRenderState(ZWRITEENABLE, 0)"}) << mode;
  }
}

TEST(RenderStateApplyTest, AdditiveFogStaysUntilBlendModeOneRestoresIt) {
  StartedRenderer fixture;
  fixture.renderer->SetFogEnable(true);
  auto apply = [&](uint32_t mode) {
    D3DRenderState state;
    state.SetBlendMode(mode);
    state.Apply(fixture.Device());
  };
  auto deviceState = [&](D3DRENDERSTATETYPE type) {
    DWORD value = 0;
    fixture.Device()->GetRenderState(type, &value);
    return value;
  };
  // One device is used throughout, so each mode starts from what the last one left. No fog was set
  // here, so the renderer's starting end of 150 is doubled to 300.
  apply(2);
  EXPECT_EQ(deviceState(D3DRS_FOGCOLOR), 0u);
  EXPECT_EQ(deviceState(D3DRS_FOGEND), FloatBits(300.0f));
  apply(0);  // mode 0 does not touch fog
  EXPECT_EQ(deviceState(D3DRS_FOGCOLOR), 0u);
  apply(3);  // the colour only
  EXPECT_EQ(deviceState(D3DRS_FOGCOLOR), 0xFF808080u);
  EXPECT_EQ(deviceState(D3DRS_FOGEND), FloatBits(300.0f));
  apply(1);
  // Direct3D 8 takes float states as the bits of a DWORD, hence FloatBits.
  EXPECT_EQ(deviceState(D3DRS_FOGEND), FloatBits(150.0f));
  EXPECT_EQ(deviceState(D3DRS_FOGSTART), FloatBits(20.0f));
}

}  // namespace
