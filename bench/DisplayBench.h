// What the benchmarks of the game program share: a display of their own at 800x600 (the game's
// default resolution), and the memory the process holds.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/XvfbDisplay.h"

namespace displaybench {

// A line "<field>: <n> kB" of a /proc/self file, in megabytes.
inline double Megabytes(const char* file, const std::string& field) {
  std::ifstream status(file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0.0;
}

// All resident pages, and those the process holds alone (its heap, buffers and textures; not the
// code of the libraries, Mesa's software renderer among them, which processes share).
inline void CountMemory(benchmark::State& state) {
  state.counters["resident_MB"] = Megabytes("/proc/self/status", "VmRSS");
  state.counters["anonymous_MB"] = Megabytes("/proc/self/smaps_rollup", "Anonymous");
}

// Runs the registered benchmarks on an Xvfb of their own, through Mesa's software renderer.
inline int RunOnDisplay(int argc, char** argv, const char* program) {
  testsupport::XvfbDisplay display(800, 600);
  if (display.Name().empty()) {
    std::fprintf(stderr, "%s: no Xvfb to run on\n", program);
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

}  // namespace displaybench
