// The game program on its title screen, as the player meets it: start-up to the first drawn frame,
// then one frame of the title screen, through OpenGL on an 800x600 Xvfb of the program's own
// (Mesa's software renderer), with the run folder's installed screens and data. The frame
// benchmark also reports the memory of the process on the title screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/CheckersApp.h"
#include "support/AppTestHost.h"

#include "DisplayBench.h"

namespace {

using testsupport::AppTestHost;

std::unique_ptr<AppTestHost> MakeHost() {
  AppTestHost::Options options;
  options.openGL = true;
  options.runData = true;
  return std::make_unique<AppTestHost>(options);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  auto host = MakeHost();
  for (auto _ : state) {
    if (!host->StartInstalled() || !host->Frame()) {
      state.SkipWithError("the program did not start");
      break;
    }
    state.PauseTiming();
    host->End();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TitleScreenFrame(benchmark::State& state) {
  auto host = MakeHost();
  if (!host->StartInstalled()) {
    state.SkipWithError("the program did not start");
    return;
  }
  for (int i = 0; i < 60; ++i) host->Frame();  // textures made, music streaming
  for (auto _ : state) host->Frame();
  displaybench::CountMemory(state);
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return displaybench::RunOnDisplay(argc, argv, "app_bench"); }
