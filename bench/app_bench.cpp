// The game program on its title screen, as the player meets it: start-up to the first drawn frame,
// then one frame of the title screen, through OpenGL on an 800x600 Xvfb of the program's own
// (Mesa's software renderer), with the run folder's installed screens and data. The frame
// benchmark also reports the memory of the process on the title screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/CheckersApp.h"
#include "support/AppTestHost.h"
#include "support/XvfbDisplay.h"

namespace {

using testsupport::AppTestHost;

std::unique_ptr<AppTestHost> MakeHost() {
  AppTestHost::Options options;
  options.openGL = true;
  options.runData = true;
  return std::make_unique<AppTestHost>(options);
}

// A line "<field>: <n> kB" of a /proc/self file, in megabytes.
double Megabytes(const char* file, const std::string& field) {
  std::ifstream status(file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0.0;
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
  // All resident pages, and those the process holds alone (its heap, buffers and textures; not
  // the code of the libraries, Mesa's software renderer among them, which processes share).
  state.counters["resident_MB"] = Megabytes("/proc/self/status", "VmRSS");
  state.counters["anonymous_MB"] = Megabytes("/proc/self/smaps_rollup", "Anonymous");
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The display is the program's own, 800x600 as the game's default resolution.
  testsupport::XvfbDisplay display(800, 600);
  if (display.Name().empty()) {
    std::fprintf(stderr, "app_bench: no Xvfb to run on\n");
    return 1;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("QUORVANE_TEST", "1", 1);  // an error box must not wait for a user
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
