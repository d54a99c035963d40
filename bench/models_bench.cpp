// Cost of reading the generated models, of drawing a piece and of drawing a line of text, on
// the recording backend.
#include <benchmark/benchmark.h>
#include <d3d8_recording.h>

#include <filesystem>
#include <string>

#include "Graphics/CMeshManager.h"
#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMesh.h"
#include "Graphics/IV9Font.h"

namespace {

// A started renderer working in the run folder.
class Scene {
 public:
  // The old working folder is saved before the change, and the relative model paths below depend
  // on the new one. The recording member is built before this body runs, so it is in place when
  // Init is called.
  Scene() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(QUORVANE_RUN_DIR);
    DisplaySettings settings;
    settings.width = 800;
    settings.height = 600;
    settings.colourDepth = 2;
    settings.windowed = true;
    WindowInfo window = {nullptr, nullptr};
    renderer = GetRenderer();
    // A failure is only noted here; each benchmark must test started before it uses the renderer.
    started = renderer->Init(&window, &settings);
  }
  // The mesh manager goes first, while the renderer still exists, then the textures, then the
  // renderer. The recording ends after this body, as members are destroyed last.
  ~Scene() {
    delete CMeshManager::GetInstance();
    renderer->ReleaseAllTextures();
    DestroyRenderer();
    std::filesystem::current_path(m_previous);
  }
  IGraphicsRenderer* renderer;
  bool started;

 private:
  D3D8ScopedRecording m_recording;
  std::filesystem::path m_previous;
};

void Load(benchmark::State& state, const char* file) {
  Scene scene;
  if (!scene.started) return state.SkipWithError("no renderer");
  for (auto _ : state) {
    IMesh* mesh = nullptr;
    // SkipWithError does not leave the loop by itself; the return does, and the scene is still
    // torn down.
    if (!CMeshManager::GetInstance()->LoadMesh(file, &mesh, false)) return state.SkipWithError("build game_data");
    mesh->Release();
    D3D8ClearJournal();
  }
}

void BM_LoadBinaryBoard(benchmark::State& state) { Load(state, "Models\\board.b3d"); }
void BM_LoadTextTable(benchmark::State& state) { Load(state, "Models\\table.x3d"); }

void BM_RenderKing(benchmark::State& state) {
  Scene scene;
  IMesh* king = nullptr;
  // The order of the test matters: no mesh is loaded unless the renderer started.
  if (!scene.started || !CMeshManager::GetInstance()->LoadMesh("Models\\king_red.b3d", &king, true))
    return state.SkipWithError("build game_data");
  Matrix4 world;
  for (auto _ : state) {
    king->Render(&world, false, nullptr);
    D3D8ClearJournal();
  }
  // The mesh must be given back before the scene's destructor deletes the mesh manager.
  king->Release();
}

void BM_DrawText64(benchmark::State& state) {
  Scene scene;
  IV9Font* font = nullptr;
  if (!scene.started || !scene.renderer->CreateFont("Arial", &font, 20.0f / 600, 0))
    return state.SkipWithError("build game_data");
  // Built before the loop, so the timing holds no string construction.
  const std::string text(64, 'x');
  for (auto _ : state) {
    font->DrawText(10, 10, 0, 0xFFFFFFFF, text.c_str(), 0);
    D3D8ClearJournal();
  }
  font->Release();
}

BENCHMARK(BM_LoadBinaryBoard);
BENCHMARK(BM_LoadTextTable);
BENCHMARK(BM_RenderKing);
BENCHMARK(BM_DrawText64);

}  // namespace

BENCHMARK_MAIN();
