// The GUI's cost per frame on a screen of 100 sprites: the update (mouse-over test and the walk
// over the items) and the drawing of the screen and the cursor, on the recording backend and
// through OpenGL (run under a display, e.g. Xvfb with llvmpipe).
#include <benchmark/benchmark.h>
#include <d3d8_recording.h>

#include "Graphics/IGraphicsRenderer.h"
#include "support/GUITestHost.h"
#include "support/TestSupport.h"

namespace {

using testsupport::GUITestHost;

const char kScreen[] =
    "SetCoordTrans(800, 600) SetEventHandler('OnEvent')\n"
    "for i = 1, 100 do\n"
    "  CreateItem(i, 'Sprite', 'tile.png')\n"
    "  SetItemPosition(i, (i % 10) * 80, math.floor(i / 10) * 55, 64, 48)\n"
    "end\n"
    "SetCursorImage('cursor.png') ShowCursor()\n";

// The recording backend journals every call: emptied now and then, so it does not grow without end.
void TrimJournal(int* frames) {
  if ((++*frames & 15) == 0) D3D8ClearJournal();
}

void StartScreen(GUITestHost* host) {
  host->WriteTexture("tile.png", 64, 48, 0xFF8040C0);
  host->WriteTexture("cursor.png", 32, 32, 0xFFFFFFFF);
  host->Start(kScreen);
  host->SetMouse(400, 300);
}

void BM_GUIUpdate_Recording(benchmark::State& state) {
  GUITestHost host;
  StartScreen(&host);
  int frames = 0;
  for (auto _ : state) {
    host.Update(1.0f / 60);
    TrimJournal(&frames);
  }
}
BENCHMARK(BM_GUIUpdate_Recording)->Unit(benchmark::kMicrosecond);

void BM_GUIDraw_Recording(benchmark::State& state) {
  GUITestHost host;
  StartScreen(&host);
  IGraphicsRenderer* renderer = host.Renderer();
  int frames = 0;
  for (auto _ : state) {
    renderer->BeginScene();
    host.Render();
    renderer->EndScene();
    TrimJournal(&frames);
  }
}
BENCHMARK(BM_GUIDraw_Recording)->Unit(benchmark::kMicrosecond);

// A whole frame as the game runs it: update, clear, the GUI and the cursor, present.
void BM_GUIFrame_OpenGL(benchmark::State& state) {
  if (!testsupport::HaveDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  GUITestHost host(GUITestHost::Options{800, 600, true});
  StartScreen(&host);
  IGraphicsRenderer* renderer = host.Renderer();
  for (auto _ : state) {
    host.Update(1.0f / 60);
    renderer->BeginScene();
    renderer->Clear(CLEAR_COLOUR | CLEAR_DEPTH, Color(0xFF000000), 1.0f, 0);
    host.Render();
    renderer->EndScene();
    renderer->Present();
  }
}
BENCHMARK(BM_GUIFrame_OpenGL)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
