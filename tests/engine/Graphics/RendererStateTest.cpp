/*
 * Calls the renderer's state functions on a recording Direct3D 8 device and compares the journal
 * of device calls, line by line, with the expected text. A test builds a StartedRenderer, makes
 * its calls, then reads D3D8Journal(); tests that make several checks on one renderer empty the
 * journal in between with D3D8ClearJournal(). The comparisons are exact, so the order of the
 * device calls and the absence of extra ones are part of what is checked. D3D8InjectFault() makes
 * a named device call fail, to show which results the renderer passes on and which it swallows.
 */
#include <gtest/gtest.h>

#include "Graphics/ICamera.h"
#include "support/RendererTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

TEST(RendererStateTest, PresentSwitchesStatesAroundThePresent) {
  StartedRenderer fixture;
  EXPECT_TRUE(fixture.renderer->Present());
  // Five states go off before the present, but only three come back on after it: depth writes,
  // depth test and alpha test. Blending and lighting stay off, so code that draws afterwards has
  // to switch them on itself.
  EXPECT_EQ(D3D8Journal(), (Lines{"SetRenderState(ALPHATESTENABLE, 0)", "SetRenderState(ALPHABLENDENABLE, 0)",
                                  "SetRenderState(ZWRITEENABLE, 0)", "SetRenderState(ZENABLE, FALSE)",
                                  "SetRenderState(LIGHTING, 0)", "Present()", "SetRenderState(ZWRITEENABLE, 1)",
                                  "SetRenderState(ZENABLE, TRUE)", "SetRenderState(ALPHATESTENABLE, 1)"}));
}

TEST(RendererStateTest, AFailedPresentStopsAtOnce) {
  StartedRenderer fixture;
  D3D8InjectFault("Present(", D3DERR_DEVICELOST);
  EXPECT_FALSE(fixture.renderer->Present());
  const Lines journal = D3D8Journal();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), "Present() -> 0x88760868");
  // The five state switches and the failed Present() make six lines, so none of the three
  // restoring calls ran.
  EXPECT_EQ(journal.size(), 6u);
}

TEST(RendererStateTest, SceneCallsReportTheDevice) {
  StartedRenderer fixture;
  EXPECT_TRUE(fixture.renderer->BeginScene());
  EXPECT_TRUE(fixture.renderer->EndScene());
  D3D8InjectFault("BeginScene(", D3DERR_INVALIDCALL);
  D3D8InjectFault("EndScene(", D3DERR_INVALIDCALL);
  EXPECT_FALSE(fixture.renderer->BeginScene());
  EXPECT_FALSE(fixture.renderer->EndScene());
}

// One call of Clear(): the flags passed, the depth formats the adapter offers, and the single
// device call expected, which also labels the case in a failure.
struct ClearCase {
  ClearFlags flags;
  std::vector<D3DFORMAT> depthFormats;
  const char* line;
};

TEST(RendererStateTest, ClearFlagsMapToTheDeviceAndStencilNeedsAStencilFormat) {
  // The third and fourth cases pass the same flags and differ only in the depth format. D24X8 has
  // no stencil bits, so STENCIL is dropped and the rest is still cleared, with success reported;
  // D24S8 keeps all three.
  const ClearCase cases[] = {
      {CLEAR_COLOUR, {D3DFMT_D24S8}, "Clear(0, TARGET, 0xFF102030, 1, 0)"},
      {CLEAR_DEPTH, {D3DFMT_D24S8}, "Clear(0, ZBUFFER, 0xFF102030, 1, 0)"},
      {CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, {D3DFMT_D24X8}, "Clear(0, TARGET|ZBUFFER, 0xFF102030, 1, 0)"},
      {CLEAR_COLOUR | CLEAR_DEPTH | CLEAR_STENCIL, {D3DFMT_D24S8}, "Clear(0, TARGET|ZBUFFER|STENCIL, 0xFF102030, 1, 0)"},
      {CLEAR_STENCIL, {D3DFMT_D24S8}, "Clear(0, STENCIL, 0xFF102030, 1, 0)"},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.line);
    D3D8RecordingConfig config;
    // The formats must be in the config before the fixture is built from it, which is why each
    // case starts its own renderer.
    config.adapter.depthFormats = c.depthFormats;
    StartedRenderer fixture(config);
    EXPECT_TRUE(fixture.renderer->Clear(c.flags, 0xFF102030, 1.0f, 0));
    EXPECT_EQ(D3D8Journal(), Lines{c.line});
  }
}

TEST(RendererStateTest, WholeClearWidensTheViewportAndPutsTheCameraBack) {
  StartedRenderer fixture;
  ICamera* camera = nullptr;
  ASSERT_TRUE(fixture.renderer->CreateCamera(&camera));
  camera->SetViewport(Viewport{10, 20, 100, 50});
  // Drops whatever creating the camera and setting its viewport recorded, so that the next
  // comparison sees only the clear.
  D3D8ClearJournal();

  EXPECT_TRUE(fixture.renderer->Clear(CLEAR_WHOLE | CLEAR_COLOUR, 0xFF000000, 1.0f, 0));
  // Direct3D limits a clear to the current viewport. To reach the whole 800 x 600 target, the
  // viewport must be widened before the clear, and the camera's 100 x 50 area set again after it.
  EXPECT_EQ(D3D8Journal(), (Lines{"SetViewport(0, 0, 800, 600, 0, 1)", "Clear(0, TARGET, 0xFF000000, 1, 0)",
                                  "SetViewport(10, 20, 100, 50, 0, 1)"}));
  D3DVIEWPORT8 viewport;
  fixture.Device()->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 10u);
  EXPECT_EQ(viewport.Width, 100u);

  // A refused clear returns at once and leaves the wide viewport set.
  D3D8ClearJournal();
  D3D8InjectFault("Clear(", D3DERR_INVALIDCALL);
  EXPECT_FALSE(fixture.renderer->Clear(CLEAR_WHOLE | CLEAR_COLOUR, 0xFF000000, 1.0f, 0));
  // The two lines are the wide SetViewport and the failed Clear; the third call, which would
  // restore the camera's area, is not made.
  EXPECT_EQ(D3D8Journal().size(), 2u);
  fixture.Device()->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);
  fixture.renderer->DestroyCamera(camera);
}

// One call of a switch function, shared by the write and the test tables: the arguments, the
// expected return value and the expected device calls. A refused kind has an empty list, since it
// must not touch the device.
struct SwitchCase {
  uint32_t kind;
  bool flag;
  bool result;
  Lines lines;
};

TEST(RendererStateTest, WriteEnableSwitchesBlendingDepthAndStencil) {
  // Colour writes are switched through blending. Off means source times ZERO plus destination
  // times ONE, which leaves the target as it was; on disables blending and puts the factors back
  // to ONE and ZERO. Kinds 0 and 4 lie just outside the accepted range.
  const SwitchCase cases[] = {
      {WRITE_COLOUR, false, true,
       {"SetRenderState(ALPHABLENDENABLE, 1)", "SetRenderState(SRCBLEND, ZERO)", "SetRenderState(DESTBLEND, ONE)"}},
      {WRITE_COLOUR, true, true,
       {"SetRenderState(ALPHABLENDENABLE, 0)", "SetRenderState(SRCBLEND, ONE)", "SetRenderState(DESTBLEND, ZERO)"}},
      {WRITE_DEPTH, false, true, {"SetRenderState(ZWRITEENABLE, 0)"}},
      {WRITE_DEPTH, true, true, {"SetRenderState(ZWRITEENABLE, 1)"}},
      {WRITE_STENCIL, true, true, {"SetRenderState(STENCILENABLE, 1)"}},
      {0, true, false, {}},
      {4, false, false, {}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flag " << c.flag);
    // A fresh renderer for each case keeps the remembered flags of one case from leaking into the
    // next.
    StartedRenderer fixture;
    EXPECT_EQ(fixture.renderer->SetWriteEnable(c.kind, c.flag), c.result);
    EXPECT_EQ(D3D8Journal(), c.lines);
    D3DDevice* context = fixture.Instance()->GetContext();
    // Only the flag of the kind that was switched may change. The others must still show their
    // starting values: colour and depth writes on, stencil writes off. For the refused kinds all
    // three keep those values.
    EXPECT_EQ(context->GetColourWrites(), c.kind == WRITE_COLOUR ? c.flag : true);
    EXPECT_EQ(context->GetDepthWrites(), c.kind == WRITE_DEPTH ? c.flag : true);
    EXPECT_EQ(context->GetStencilWrites(), c.kind == WRITE_STENCIL ? c.flag : false);
  }
}

TEST(RendererStateTest, TestEnableSetsTheTestOfItsKind) {
  // TEST_STENCIL sets STENCILENABLE, the same device state that WRITE_STENCIL sets, so on the
  // device the later of the two calls wins.
  const SwitchCase cases[] = {
      {TEST_ALPHA, false, true, {"SetRenderState(ALPHATESTENABLE, 0)"}},
      {TEST_DEPTH, false, true, {"SetRenderState(ZENABLE, FALSE)"}},
      {TEST_DEPTH, true, true, {"SetRenderState(ZENABLE, TRUE)"}},
      {TEST_STENCIL, true, true, {"SetRenderState(STENCILENABLE, 1)"}},
      {0, true, false, {}},
      {4, true, false, {}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flag " << c.flag);
    StartedRenderer fixture;
    EXPECT_EQ(fixture.renderer->SetTestEnable(c.kind, c.flag), c.result);
    EXPECT_EQ(D3D8Journal(), c.lines);
  }
}

TEST(RendererStateTest, CompareFunctionsMapByIndex) {
  // The position in this list is the index passed as the compare function, so the order matters: 0
  // is ALWAYS and 6 is NOTEQUAL.
  const char* const kNames[] = {"ALWAYS", "NEVER", "LESS", "LESSEQUAL", "GREATER", "GREATEREQUAL", "NOTEQUAL"};
  // Looked up with kind - 1, which needs the test kinds to run from 1 to 3 in this order. Kind 2
  // with function 3 expects "SetRenderState(ZFUNC, LESSEQUAL)".
  const char* const kStates[] = {"ALPHAFUNC", "ZFUNC", "STENCILFUNC"};
  StartedRenderer fixture;
  for (uint32_t kind = TEST_ALPHA; kind <= TEST_STENCIL; ++kind) {
    for (uint32_t func = 0; func < 7; ++func) {
      D3D8ClearJournal();
      EXPECT_TRUE(fixture.renderer->SetCompareFunc(kind, func));
      EXPECT_EQ(D3D8Journal(),
                Lines{std::string("SetRenderState(") + kStates[kind - 1] + ", " + kNames[func] + ")"});
    }
  }
  // No index for EQUAL: anything else passes 0, which the device refuses.
  for (uint32_t func : {7u, 100u}) {
    D3D8ClearJournal();
    // The call still returns true although the device refuses the value, so the return value says
    // only that the kind was known.
    EXPECT_TRUE(fixture.renderer->SetCompareFunc(TEST_DEPTH, func));
    const Lines journal = D3D8Journal();
    ASSERT_EQ(journal.size(), 1u);
    // Searching backwards from position 0 is a prefix test. It is used because the journal adds
    // the error code to the line of a failed call.
    EXPECT_EQ(journal[0].rfind("SetRenderState(ZFUNC, 0)", 0), 0u) << journal[0];
  }
  D3D8ClearJournal();
  EXPECT_FALSE(fixture.renderer->SetCompareFunc(0, COMPARE_LESS));
  EXPECT_FALSE(fixture.renderer->SetCompareFunc(4, COMPARE_LESS));
  EXPECT_TRUE(D3D8Journal().empty());
}

TEST(RendererStateTest, StencilOpsAreSetPassFailReference) {
  StartedRenderer fixture;
  EXPECT_TRUE(fixture.renderer->SetStencilOps(STENCIL_REPLACE, STENCIL_KEEP, 3));
  EXPECT_TRUE(fixture.renderer->SetStencilOps(STENCIL_INCR, STENCIL_DECR, 0));
  // 9 is no known stencil operation and reaches the device as 0, while the pass operation and the
  // reference around it are valid.
  EXPECT_TRUE(fixture.renderer->SetStencilOps(STENCIL_ZERO, 9, 255));
  const Lines journal = D3D8Journal();
  ASSERT_EQ(journal.size(), 9u);
  EXPECT_EQ(Lines(journal.begin(), journal.begin() + 7),
            (Lines{"SetRenderState(STENCILPASS, REPLACE)", "SetRenderState(STENCILFAIL, KEEP)",
                   "SetRenderState(STENCILREF, 3)", "SetRenderState(STENCILPASS, INCR)",
                   "SetRenderState(STENCILFAIL, DECR)", "SetRenderState(STENCILREF, 0)",
                   "SetRenderState(STENCILPASS, ZERO)"}));
  EXPECT_EQ(journal[7].rfind("SetRenderState(STENCILFAIL, 0)", 0), 0u) << journal[7];
  EXPECT_EQ(journal[8], "SetRenderState(STENCILREF, 255)");
}

TEST(RendererStateTest, DepthBiasIsTheValueTimesPointSixteenTruncated) {
  // The product is cut off, not rounded: 10 gives 1.6 and so 1, 5 gives 0.8 and so 0, and 6.25
  // lands on 1.
  const std::pair<float, const char*> cases[] = {
      {10.0f, "1"}, {5.0f, "0"}, {6.25f, "1"}, {100.0f, "16"}, {0.0f, "0"}};
  StartedRenderer fixture;
  for (const auto& c : cases) {
    D3D8ClearJournal();
    EXPECT_TRUE(fixture.renderer->SetZBias(c.first));
    EXPECT_EQ(D3D8Journal(), Lines{std::string("SetRenderState(ZBIAS, ") + c.second + ")"}) << c.first;
  }
}

TEST(RendererStateTest, CullModesMapAndAreStored) {
  const std::pair<CullMode, const char*> cases[] = {
      {CULL_NONE, "NONE"}, {CULL_CLOCKWISE, "CW"}, {CULL_COUNTERCLOCKWISE, "CCW"}};
  StartedRenderer fixture;
  for (const auto& c : cases) {
    D3D8ClearJournal();
    EXPECT_TRUE(fixture.renderer->SetCullMode(c.first));
    EXPECT_EQ(D3D8Journal(), Lines{std::string("SetRenderState(CULLMODE, ") + c.second + ")"});
    EXPECT_EQ(fixture.renderer->GetCullMode(), c.first);
  }
  D3D8ClearJournal();
  fixture.renderer->SetCullMode(7);
  // The stored mode is the value asked for, even though the device was sent 0 for it.
  EXPECT_EQ(fixture.renderer->GetCullMode(), 7u);
  const Lines journal = D3D8Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].rfind("SetRenderState(CULLMODE, 0)", 0), 0u) << journal[0];
}

TEST(RendererStateTest, FogIsGreyLinearTableFogByDefault) {
  StartedRenderer fixture;
  EXPECT_FALSE(fixture.renderer->GetFogEnable());
  EXPECT_TRUE(fixture.renderer->SetFogEnable(true));
  // The colour, mode and range are sent first and the enable last.
  EXPECT_EQ(D3D8Journal(), (Lines{"SetRenderState(FOGCOLOR, 0xFF808080)", "SetRenderState(FOGTABLEMODE, LINEAR)",
                                  "SetRenderState(FOGSTART, 20)", "SetRenderState(FOGEND, 150)",
                                  "SetRenderState(FOGENABLE, 1)"}));
  D3D8ClearJournal();
  EXPECT_TRUE(fixture.renderer->SetFogEnable(false));
  EXPECT_TRUE(fixture.renderer->SetFog(0xFF0000FF, 1.5f, 9.0f));
  // The first line comes from SetFogEnable(false), the second from SetFog(). With fog off,
  // SetFog() sends no colour or range to the device and only stores them, as GetFog() then shows.
  EXPECT_EQ(D3D8Journal(), (Lines{"SetRenderState(FOGENABLE, 0)", "SetRenderState(FOGENABLE, 0)"}));
  Color colour;
  float start = 0, end = 0;
  EXPECT_TRUE(fixture.renderer->GetFog(&colour, &start, &end));
  EXPECT_EQ(colour, Color(0xFF0000FF));
  EXPECT_EQ(start, 1.5f);
  EXPECT_EQ(end, 9.0f);
}

}  // namespace
