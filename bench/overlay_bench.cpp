// Region marks, the profiler's update over the samples of this program, and one frame of a
// particle emitter of 1000 particles (update and vertex fill on the recording device).
#include <benchmark/benchmark.h>
#include <d3d8_recording.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Graphics/ICamera.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/Profiler.h"
#include "config/ParticleSystem.h"
#include "win32/random.h"

namespace {

// The samples live at namespace scope, so the addresses handed to ProfileEnter stay valid from one
// benchmark to the next.
CProfileSample g_outer("bench_outer");
CProfileSample g_inner("bench_inner");

void BM_ProfileEnterLeave(benchmark::State& state) {
  for (auto _ : state) {
    ProfileEnter(&g_outer);
    ProfileEnter(&g_inner);
    // ProfileLeave takes no sample, so calls must pair up in nested order. One iteration times two
    // pairs.
    ProfileLeave();
    ProfileLeave();
  }
}
BENCHMARK(BM_ProfileEnterLeave);

void BM_ProfilerUpdate(benchmark::State& state) {
  CProfiler profiler;
  for (auto _ : state) {
    ProfileEnter(&g_outer);
    // This pair is timed along with Update.
    ProfileLeave();
    profiler.Update();
  }
}
BENCHMARK(BM_ProfilerUpdate);

void BM_ParticleFrame(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvane-overlay-bench";
  std::filesystem::create_directories(dir / "Scripts");
  std::filesystem::current_path(dir);
  // The stream is a temporary: it closes at the end of this statement, so the script is complete
  // on disk before the emitter is started from it.
  std::ofstream(dir / "Scripts" / "Bench.lua") << "MaxParticles = 1000 EmissionRate = 1000 LifeSpan = 1 "
                                                  "StartSize = 0.1 EndSize = 0.3 Velocity_Y = 1 "
                                                  "Velocity_Range_X = 1 EndColor_A = 255\n";
  // Declared ahead of the renderer's set-up, so it outlasts DestroyRenderer on both ways out.
  D3D8ScopedRecording recording;
  IGraphicsRenderer* renderer = GetRenderer();
  DisplaySettings settings;
  settings.width = 800;
  settings.height = 600;
  settings.colourDepth = 2;
  settings.windowed = true;
  WindowInfo window = {nullptr, nullptr};
  ICamera* camera = nullptr;
  if (!renderer->Init(&window, &settings) || !renderer->CreateCamera(&camera)) {
    state.SkipWithError("no recording renderer");
    DestroyRenderer();
    return;
  }
  renderer->SetActiveCamera(camera);
  {
    // A fixed seed makes the random sequence start alike on each run.
    Win32Srand(1);
    CParticleSystem emitter;
    StartParticleSystem("Bench.lua", &emitter);
    // Sixty steps of 1/60 s make one second, in which a rate of 1000 can fill the limit of 1000
    // before timing starts.
    for (int i = 0; i < 60; ++i) emitter.Update(1.0f / 60.0f, Matrix4());  // a full pool
    for (auto _ : state) {
      emitter.Update(1.0f / 60.0f, Matrix4());
      emitter.Render();
      D3D8ClearJournal();
    }
    state.counters["particles"] = emitter.m_liveCount;
    // Runs while the emitter and the renderer both still exist; the emitter ends with this block,
    // ahead of the camera and renderer.
    ReleaseAllParticles();
  }
  renderer->DestroyCamera(camera);
  DestroyRenderer();
}
BENCHMARK(BM_ParticleFrame);

}  // namespace

BENCHMARK_MAIN();
