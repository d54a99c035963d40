// selfplay: the computer against itself at levels 1 to 10 through the rules engine, one game per
// thread, to find the searches a player waits longest for.
//   selfplay [-g games] [-t threads] [-l first-last] [-p plies] [-k keep] [-s seed] [-m movesfile]
// Game g plays at level first + g mod (last - first + 1) with the random picks of seed + g, so a
// run is the same whatever the thread count. Prints the time of the searches, a digest of every
// move played and one of every search's list of best moves (equal digests: the same games, the
// same lists) and the slowest searches as placements for the benchmark's position set.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "rules/CMessage.h"
#include "rules/CheckersEngine.h"
#include "rules/Search.h"

namespace {

struct Options {
  int games = 150;
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int firstLevel = 1, lastLevel = 10;
  int plies = 300;  // a game still going after this many moves counts as drawn
  int keep = 20;
  uint32_t seed = 1;
  const char* movesFile = nullptr;
};

struct SlowSearch {
  double seconds;
  int game, level, ply;
  uint32_t depth;
  BoardNode position;
};

struct GameRecord {
  int level = 0;
  int plies = 0;
  const char* end = "";
  uint64_t digest = 0;         // of the moves played
  uint64_t resultDigest = 0;   // of every search's whole list of best moves, scores included
  std::string moves;  // square numbers, one move per word
  std::vector<SlowSearch> slowest;
  std::vector<double> times;
};

class SettingsHost : public IRulesHost {
 public:
  explicit SettingsHost(int level) : m_level(level) {}
  bool GetRuleSettings(RuleSettings& settings) override {
    settings.mustJump = 1;
    settings.level = m_level;
    settings.secondPlayerType = 2;
    return true;
  }
  void AddMove(int, int, int, char) override {}

 private:
  int m_level;
};

// The engine's callback is a plain function: each thread notes its own game's end.
thread_local const char* t_end = nullptr;
void NoteEnd(CMessage* event) {
  if (event->type == EC_GAMEOVER) t_end = "won";
  if (event->type == EC_DRAW) t_end = "drawn";
  delete event;
}

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

bool SamePosition(const SlowSearch& a, const SlowSearch& b) {
  return a.depth == b.depth && a.position.side == b.position.side &&
         std::memcmp(a.position.squares, b.position.squares, sizeof a.position.squares) == 0;
}

// Each position once, at its slowest.
void KeepSlowest(std::vector<SlowSearch>& list, const SlowSearch& s, int keep) {
  for (SlowSearch& kept : list) {
    if (!SamePosition(kept, s)) continue;
    if (s.seconds > kept.seconds) kept = s;
    return;
  }
  list.push_back(s);
  std::sort(list.begin(), list.end(), [](const SlowSearch& a, const SlowSearch& b) { return a.seconds > b.seconds; });
  if (static_cast<int>(list.size()) > keep) list.resize(keep);
}

// One game as the engine plays it: the search of the side to move at the engine's depth, one of
// its best moves drawn at random, played step by step through MakeMove (slide-count rule included).
GameRecord PlayGame(int game, int level, const Options& options, SearchContext& context, Search& search) {
  GameRecord record;
  record.level = level;
  SettingsHost host(level);
  CCheckersEngine engine;
  engine.SetHost(&host);
  engine.NewGame();
  engine.SetEventCallback(NoteEnd);
  t_end = nullptr;
  std::mt19937 pick(options.seed + static_cast<uint32_t>(game));
  uint64_t digest = 0xCBF29CE484222325ull, results = digest;
  for (int ply = 0; ply < options.plies && t_end == nullptr; ++ply) {
    BoardNode position;
    CopyBoardNode(position, engine.GetSearchPosition());
    uint32_t depth = engine.GetSearchDepth();
    auto t0 = std::chrono::steady_clock::now();
    MoveList* result = search.Run(position, depth);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    record.times.push_back(seconds);
    KeepSlowest(record.slowest, {seconds, game, level, ply, depth, position}, options.keep);
    for (uint32_t i = 0; result != nullptr && i < result->count; ++i) {
      for (int square : BuildMovePath(*result->nodes[i])) results = Mix(results, static_cast<uint64_t>(square));
      results = Mix(results, static_cast<uint64_t>(static_cast<uint32_t>(result->nodes[i]->score)) << 8);
    }
    results = Mix(results, 255);
    if (result == nullptr || result->count == 0) {
      context.FreeMoveList(result);
      t_end = "won";
      break;
    }
    std::deque<int> path = BuildMovePath(*result->nodes[pick() % result->count]);
    context.FreeMoveList(result);
    for (int square : path) {
      digest = Mix(digest, static_cast<uint64_t>(square));
      record.moves += std::to_string(square) + (&square == &path.back() ? " " : "-");
    }
    digest = Mix(digest, 255);
    while (path.size() >= 2) {
      delete engine.MakeMove(static_cast<int8_t>(path[0]), static_cast<int8_t>(path[1]));
      path.pop_front();
    }
    record.plies = ply + 1;
  }
  engine.SetEventCallback(nullptr);
  record.end = t_end != nullptr ? t_end : "unfinished";
  record.digest = digest;
  record.resultDigest = results;
  return record;
}

void PrintPlacement(const BoardNode& node) {
  std::printf("{");
  bool first = true;
  for (int index = 0; index < kBoardSquares; ++index) {
    if (node.squares[index] == PIECE_EMPTY) continue;
    std::printf("%s{%d, %d}", first ? "" : ", ", IndexToSquare(index), node.squares[index]);
    first = false;
  }
  std::printf("}, %s", node.side == SIDE_FIRST ? "SIDE_FIRST" : "SIDE_SECOND");
}

bool ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (v == nullptr) return false;
    ++i;
    if (std::strcmp(a, "-g") == 0) {
      o.games = std::atoi(v);
    } else if (std::strcmp(a, "-t") == 0) {
      o.threads = std::atoi(v);
    } else if (std::strcmp(a, "-l") == 0) {
      if (std::sscanf(v, "%d-%d", &o.firstLevel, &o.lastLevel) != 2) return false;
    } else if (std::strcmp(a, "-p") == 0) {
      o.plies = std::atoi(v);
    } else if (std::strcmp(a, "-k") == 0) {
      o.keep = std::atoi(v);
    } else if (std::strcmp(a, "-s") == 0) {
      o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    } else if (std::strcmp(a, "-m") == 0) {
      o.movesFile = v;
    } else {
      return false;
    }
  }
  return o.games > 0 && o.threads > 0 && o.plies > 0 && o.keep > 0 && o.firstLevel >= 1 &&
         o.lastLevel <= 10 && o.firstLevel <= o.lastLevel;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: selfplay [-g games] [-t threads] [-l first-last] [-p plies] [-k keep] [-s seed] "
                         "[-m movesfile]\n");
    return 2;
  }
  std::vector<GameRecord> records(options.games);
  std::atomic<int> nextGame{0};
  std::mutex progress;
  int finished = 0;
  auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < std::min(options.threads, options.games); ++t) {
    workers.emplace_back([&] {
      // One context and search per thread for all its games, as the engine keeps its own.
      SearchContext context;
      std::atomic<bool> abort{false};
      Search search(context, &abort);
      for (int g; (g = nextGame.fetch_add(1)) < options.games;) {
        int level = options.firstLevel + g % (options.lastLevel - options.firstLevel + 1);
        records[g] = PlayGame(g, level, options, context, search);
        std::lock_guard<std::mutex> lock(progress);
        std::fprintf(stderr, "\r%d/%d games", ++finished, options.games);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fprintf(stderr, "\n");

  uint64_t digest = 0xCBF29CE484222325ull, results = digest;
  std::vector<double> times;
  std::vector<SlowSearch> slowest;
  int ends[3] = {0, 0, 0};
  FILE* moves = options.movesFile != nullptr ? std::fopen(options.movesFile, "w") : nullptr;
  for (size_t g = 0; g < records.size(); ++g) {
    const GameRecord& r = records[g];
    digest = Mix(digest, r.digest);
    results = Mix(results, r.resultDigest);
    times.insert(times.end(), r.times.begin(), r.times.end());
    for (const SlowSearch& s : r.slowest) KeepSlowest(slowest, s, options.keep);
    ends[std::strcmp(r.end, "won") == 0 ? 0 : (std::strcmp(r.end, "drawn") == 0 ? 1 : 2)]++;
    if (moves != nullptr) std::fprintf(moves, "game %zu level %d %s: %s\n", g, r.level, r.end, r.moves.c_str());
  }
  if (moves != nullptr) std::fclose(moves);
  std::sort(times.begin(), times.end());
  double total = 0;
  int over[3] = {0, 0, 0};
  for (double s : times) {
    total += s;
    over[0] += s > 0.1;
    over[1] += s > 0.5;
    over[2] += s > 1.0;
  }
  std::printf("%d games (levels %d-%d, seed %u): %d won, %d drawn, %d unfinished after %d moves\n", options.games,
              options.firstLevel, options.lastLevel, options.seed, ends[0], ends[1], ends[2], options.plies);
  std::printf("%zu searches, %.1f s searching, %.1f s wall on %d threads\n", times.size(), total, wall,
              options.threads);
  if (!times.empty())
    std::printf("median %.2f ms, 99th %.1f ms, slowest %.3f s; over 0.1 s: %d, over 0.5 s: %d, over 1 s: %d\n",
                1e3 * times[times.size() / 2], 1e3 * times[times.size() * 99 / 100], times.back(), over[0], over[1],
                over[2]);
  std::printf("move digest %016llx, result digest %016llx\n", static_cast<unsigned long long>(digest),
              static_cast<unsigned long long>(results));
  std::printf("slowest searches:\n");
  for (const SlowSearch& s : slowest) {
    std::printf("  %.3f s  game %d level %d move %d depth %u  ", s.seconds, s.game, s.level, s.ply, s.depth);
    PrintPlacement(s.position);
    std::printf("\n");
  }
  return 0;
}
