// A game in progress on the board, as the player meets it: through OpenGL on an 800x600 Xvfb of
// the program's own (Mesa's software renderer) with the installed screens and data. From StartGame
// to the first frame of the board; and the frames of a game against the computer (the scene, the
// pieces and their moves, the markers, the game screen's strip and the console), its first side's
// moves played as they come, the computer thinking on its own thread: the median and the longest
// frame, the longest while the computer thinks, and the process's memory in the game.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "players/Player.h"
#include "rules/RulesEngine.h"
#include "support/AppTestHost.h"

#include "DisplayBench.h"

namespace {

using testsupport::AppTestHost;

std::unique_ptr<AppTestHost> StartedHost() {
  AppTestHost::Options options;
  options.openGL = true;
  options.runData = true;
  auto host = std::make_unique<AppTestHost>(options);
  if (!host->StartInstalled()) return nullptr;
  host->Run("SetPlayerName('Ann') SetPlayerType(0, 1) SetPlayerType(1, 2)");
  return host;
}

// The game screen and a new game against the computer at that level.
void NewGame(AppTestHost& host, int level) {
  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 2) SetDifficultyLevel(" + std::to_string(level) +
           ", 1) StartGame() RunGUI('Game.lua')");
}

void BM_StartGameToFirstFrame(benchmark::State& state) {
  auto host = StartedHost();
  if (!host) {
    state.SkipWithError("the program did not start");
    return;
  }
  for (int i = 0; i < 30; ++i) host->Frame();  // the title screen settled
  for (auto _ : state) {
    NewGame(*host, 1);
    host->Frame();
  }
}
BENCHMARK(BM_StartGameToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// When the first side may move and nothing moves: its first legal step, as a person would play
// it, and the turn handed on as the client does after a person's move.
void PlayFirstSide(CCheckersClient& client, CRulesEngine& engine) {
  if (engine.GetSideToMove() != 0 || engine.IsThinking() || client.GetMovingPiece() || client.IsGameOver()) return;
  for (int8_t square = 0; square < 64; ++square) {
    MoveTargetList* targets = engine.GetLegalMoves(square);
    if (!targets || targets->empty()) {
      delete targets;
      continue;
    }
    const int8_t to = int8_t(targets->front().square);
    delete targets;
    delete client.GetPlayer(0)->MakeMove(square, to);
    client.ResetSelection();
    return;
  }
}

void BM_GameFrame(benchmark::State& state) {
  const int level = int(state.range(0));
  auto host = StartedHost();
  if (!host) {
    state.SkipWithError("the program did not start");
    return;
  }
  NewGame(*host, level);
  for (int i = 0; i < 30; ++i) host->Frame();
  std::vector<double> frames, thinking;
  for (auto _ : state) {
    CCheckersClient* client = host->App()->GetClient();
    CRulesEngine& engine = *host->App()->GetEngine();
    if (client->IsGameOver()) {
      state.PauseTiming();
      NewGame(*host, level);
      state.ResumeTiming();
      continue;
    }
    PlayFirstSide(*client, engine);
    const bool searching = engine.IsThinking();
    const auto start = std::chrono::steady_clock::now();
    host->Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    frames.push_back(ms);
    if (searching) thinking.push_back(ms);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["max_ms"] = frames.back();
  }
  state.counters["thinking_frames"] = double(thinking.size());
  state.counters["max_thinking_ms"] = thinking.empty() ? 0.0 : *std::max_element(thinking.begin(), thinking.end());
  displaybench::CountMemory(state);
}
// Level 6 thinks for a good part of the frames; 10 searches deepest.
BENCHMARK(BM_GameFrame)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1500);

}  // namespace

int main(int argc, char** argv) { return displaybench::RunOnDisplay(argc, argv, "game_bench"); }
