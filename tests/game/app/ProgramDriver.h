// The real program driven through its own screens, for the suites that run it on a display of
// their own. A wrapper of each screen script (a compiled chunk, ".LUB", is found before the source,
// so the run folder's StartGUI.lub runs the installed StartGUI.lua) passes each step of a round to
// the screen: an entry that is a call runs as it stands, any other is the id of an item to press,
// given to the screen's own handler as the GUI gives a click. That exercises the installed screens
// and the game's functions behind them without depending on where the buttons stand, on the speed
// of the software renderer or on a window manager. The wrapper and the test meet through files:
// each time the screen is shown (round 1, 2, ...) the wrapper waits until it has been drawn for a
// second, writes "<name>.<round>.ready", waits for "<name>.<round>.go", runs that round and writes
// "<name>.<round>.done". A wrapper given a watch, a Lua expression, appends each new value of it to
// "<name>.watch" as it handles the screen's events, so that a test can wait for what a click did.
#pragma once

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ProcessSupport.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include "ScreenCapture.h"

namespace programtest {

// The game screen's watch: the side to move (0 the first), the dialog open ("nil" for none) and
// whether the game is over, as "0 nil false".
inline const char kGameWatch[] = "GetCurrentPlayer() .. ' ' .. tostring(Game.dialog) .. ' ' .. tostring(Game.over)";

// `handler` is the screen's handler as the script names it with SetEventHandler.
inline std::string Driver(const std::string& name, const std::string& handler,
                          const std::vector<std::vector<std::string>>& rounds, const std::string& watch) {
  std::string script = "dofile('Scripts/" + name + ".lua')\n";
  script += "local screenEvent = " + handler + "\n";
  script += "local rounds = {";
  for (const std::vector<std::string>& steps : rounds) {
    script += "{";
    for (const std::string& step : steps) {
      if (step.find('(') != std::string::npos)
        script += "function() " + step + " end, ";
      else
        script += "function() screenEvent(" + step + ", 0, 0, 0, 0, 0) end, ";
    }
    script += "}, ";
  }
  script +=
      "}\n"
      "local function Exists(file) local f = io.open(file) if f then f:close() end return f ~= nil end\n"
      "local function Touch(file) local f = io.open(file, 'w') f:write('1') f:close() end\n"
      "local round, ticks = 0, 0\n"
      "local watched\n"
      "local function Watch()\n";
  if (!watch.empty())
    script += "  local ok, value = pcall(function() return tostring(" + watch +
              ") end)\n"
              "  if not ok then value = 'error' end\n"
              "  if value == watched then return end\n"
              "  watched = value\n"
              "  local f = io.open('" +
              name + ".watch', 'a') f:write(value, '\\n') f:close()\n";
  script +=
      "end\n"
      "function " +
      handler +
      "(id, event, a, b, c, d)\n"
      "  screenEvent(id, event, a, b, c, d)\n"
      "  Watch()\n"
      "  if event == 7 or event == 5 then round = round + 1 ticks = 0 StartTimer(0.1) end\n"
      "  if event ~= 6 or not rounds[round] then return end\n"
      "  ticks = ticks + 1\n"
      "  local file = '" +
      name +
      ".' .. round\n"
      "  if ticks == 10 then Touch(file .. '.ready') end\n"
      "  if ticks < 10 or not Exists(file .. '.go') then StartTimer(0.1) return end\n"
      "  local steps = rounds[round]\n"
      "  rounds[round] = false\n"  // a round runs once, also on a screen that keeps its timer going
      "  for i, step in ipairs(steps) do step() end\n"
      "  Touch(file .. '.done')\n"
      "end\n";
  return script;
}

// Where the 800x600 screen shows the centre of the rules engine's square (row, column), with the
// camera as the standard scene starts it: yaw 90 and pitch 47 degrees, 11 from the centre, a field
// of view of 64 degrees across. The scene puts its square (row, 7 - column) at x = 3.5 - column,
// z = row - 3.5.
inline void SquarePixel(int row, int column, int* x, int* y) {
  const double degrees = 0.01745329166667, yaw = 90 * degrees, pitch = 47 * degrees, distance = 11;
  const double eye[3] = {std::cos(yaw) * distance * std::cos(pitch), std::sin(pitch) * distance,
                         -std::sin(yaw) * distance * std::cos(pitch)};
  const double point[3] = {3.5 - column, 0.0, row - 3.5};
  // Left-handed look-at towards the origin with y up.
  double forward[3] = {-eye[0], -eye[1], -eye[2]};
  const double length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
  for (double& f : forward) f /= length;
  double right[3] = {forward[2], 0.0, -forward[0]};  // up x forward
  const double rightLength = std::sqrt(right[0] * right[0] + right[2] * right[2]);
  for (double& r : right) r /= rightLength;
  const double up[3] = {forward[1] * right[2] - forward[2] * right[1], forward[2] * right[0] - forward[0] * right[2],
                        forward[0] * right[1] - forward[1] * right[0]};
  const double d[3] = {point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]};
  const double vx = d[0] * right[0] + d[1] * right[1] + d[2] * right[2];
  const double vy = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
  const double vz = d[0] * forward[0] + d[1] * forward[1] + d[2] * forward[2];
  const double aspect = 800.0 / 600.0, yScale = 1.0 / std::tan(64.0 / aspect * degrees / 2.0), xScale = yScale / aspect;
  *x = int(std::lround((xScale * vx / vz + 1.0) / 2.0 * 800.0));
  *y = int(std::lround((1.0 - yScale * vy / vz) / 2.0 * 600.0));
}

// A run folder of its own with the installed program, its data and a copy of its scripts, and the
// program running there on the display until it ends.
class ProgramRun {
 public:
  explicit ProgramRun(const std::string& display) : m_display(display) {
    namespace fs = std::filesystem;
    const fs::path installed(QUORVANE_RUN_DIR);
    for (const char* folder : {"Textures", "Fonts", "Sounds", "Music", "Models"})
      fs::create_directory_symlink(installed / folder, m_run.path() / folder);
    fs::copy(installed / "Scripts", m_run.path() / "Scripts", fs::copy_options::recursive);
    fs::copy_file(installed / "Quorvane", m_run.path() / "Quorvane");
  }
  ~ProgramRun() {
    if (m_program.joinable()) m_program.join();
  }

  const std::filesystem::path& Path() const { return m_run.path(); }
  std::string operator/(const std::string& name) const { return m_run / name; }
  // The wrapper of Scripts/<name>.lua, with its watch when one is given.
  void Wrap(const std::string& name, const std::string& handler, const std::vector<std::vector<std::string>>& rounds,
            const std::string& watch = "") {
    testsupport::WriteFile(m_run / ("Scripts/" + name + ".lub"), Driver(name, handler, rounds, watch));
  }

  // Starts the program; one that has not ended within the deadline is killed, so a walk that
  // goes wrong fails instead of hanging.
  void Start(std::chrono::seconds deadline = std::chrono::seconds(300)) {
    m_program = std::thread([this, deadline] {
      const pid_t pid = testsupport::StartProcess((m_run.path() / "Quorvane").string(), {}, m_run.path(),
                                                  {{"DISPLAY", m_display},
                                                   {"QUORVANE_REGISTRY_DIR", (m_run.path() / "registry").string()},
                                                   {"QUORVANE_TEST", "1"},
                                                   {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                                   {"ALSOFT_DRIVERS", "null"},
                                                   {"SDL_VIDEODRIVER", std::nullopt}});
      m_result.exitCode = testsupport::WaitProcess(pid, deadline);
      m_result.output = testsupport::ReadFile((m_run.path() / "stderr.txt").string());
    });
  }
  // "<screen>.<round>" ready within the time; false when it never comes.
  bool AwaitReady(const std::string& step, std::chrono::seconds deadline = std::chrono::seconds(60)) {
    return testsupport::WaitFor([&] { return std::filesystem::exists(m_run.path() / (step + ".ready")); }, deadline);
  }
  void Go(const std::string& step) { testsupport::WriteFile(m_run / (step + ".go"), "1"); }
  // "<screen>.<round>" has run all its steps within the time.
  bool AwaitDone(const std::string& step, std::chrono::seconds deadline = std::chrono::seconds(60)) {
    return testsupport::WaitFor([&] { return std::filesystem::exists(m_run.path() / (step + ".done")); }, deadline);
  }
  // The values the watch of the screen has taken so far, oldest first.
  std::vector<std::string> Watched(const std::string& name) const {
    std::istringstream lines(testsupport::ReadFile(m_run / (name + ".watch")));
    std::vector<std::string> values;
    for (std::string line; std::getline(lines, line);) values.push_back(line);
    return values;
  }
  // Until the watch of the screen shows value, or the deadline.
  bool AwaitWatched(const std::string& name, const std::string& value,
                    std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    return testsupport::WaitFor(
        [&] {
          const std::vector<std::string> values = Watched(name);
          return !values.empty() && values.back() == value;
        },
        deadline);
  }
  // Waits for the program's end.
  const testsupport::ProcessResult& Join() {
    if (m_program.joinable()) m_program.join();
    return m_result;
  }

 private:
  std::string m_display;
  testsupport::TempDir m_run;
  std::thread m_program;
  testsupport::ProcessResult m_result;
};

// A move with the mouse on the board of the game screen watched with kGameWatch: a click on each
// square of (row, column) in turn, made again while the watch shows no change a while after the
// last (a click the program was not ready for is lost: a piece still moving, a slow frame), until
// it changes or the deadline passes.
inline bool PlayMove(ProgramRun& run, const std::string& display, const std::vector<std::pair<int, int>>& squares,
                     std::chrono::seconds deadline = std::chrono::seconds(60)) {
  if (!testsupport::WaitFor([&] { return !run.Watched("Game").empty(); }, deadline)) return false;
  const size_t before = run.Watched("Game").size();
  const auto end = std::chrono::steady_clock::now() + deadline;
  do {
    for (const auto& square : squares) {
      int x = 0, y = 0;
      SquarePixel(square.first, square.second, &x, &y);
      if (!ClickPointer(display, x, y)) return false;
    }
    if (testsupport::WaitFor([&] { return run.Watched("Game").size() > before; }, std::chrono::seconds(5))) return true;
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace programtest
