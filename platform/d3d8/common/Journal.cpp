/*
 * Keeps the journal lines, the injected faults and the name counters in one state behind one
 * mutex. JournalCall adds a line and decides its result, while JournalFailed and JournalAppend
 * amend whatever line is last, so they belong directly after the JournalCall they refer to. The
 * live object count is a separate atomic that neither clearing the journal nor switching the
 * backend resets.
 */
#include "common/Journal.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "d3d8_recording.h"

namespace d3d8 {
namespace {

struct Fault {
  std::string pattern;
  HRESULT result;
  // Failures left to hand out: 0 is spent, and a negative count never runs out.
  int count;
  // Matching calls still to let through before the first failure.
  int skip;
};

struct JournalState {
  std::mutex lock;
  bool recording = false;
  std::vector<std::string> lines;
  std::vector<Fault> faults;
  std::map<std::string, int> names;
};

// Built on first use. The reference comes back unlocked, so callers take the lock themselves.
JournalState& State() {
  static JournalState state;
  return state;
}

std::atomic<int> g_liveObjects{0};

// A pattern starting with a dot matches a method on whichever object: ".Lock(" fits "vb1.Lock(0,
// 64, ...". The line's first dot must precede its first parenthesis, so a dot inside an argument
// does not count. Other patterns must match the start of the line.
bool Matches(const std::string& pattern, const std::string& line) {
  if (pattern.empty()) return false;
  if (pattern[0] == '.') {
    size_t dot = line.find('.');
    size_t paren = line.find('(');
    if (dot == std::string::npos || (paren != std::string::npos && paren < dot)) return false;
    return line.compare(dot, pattern.size(), pattern) == 0;
  }
  return line.compare(0, pattern.size(), pattern) == 0;
}

std::string FailureSuffix(HRESULT hr) {
  char text[24];
  std::snprintf(text, sizeof text, " -> 0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

bool RecordingSelected() {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.recording;
}

HRESULT JournalCall(const std::string& line) {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  HRESULT result = S_OK;
  for (Fault& f : s.faults) {
    if (f.count == 0 || !Matches(f.pattern, line)) continue;
    // A skipped fault does not end the search, so a later fault in the list can still answer this
    // call. With skip 2 and count 1, the third matching call fails.
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    if (f.count > 0) --f.count;
    result = f.result;
    break;
  }
  s.lines.push_back(FAILED(result) ? line + FailureSuffix(result) : line);
  return result;
}

void JournalFailed(HRESULT hr) {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.lines.empty()) return;
  std::string& last = s.lines.back();
  // A line that already carries a result keeps it, so the first failure recorded wins.
  if (last.find(" -> 0x") == std::string::npos) last += FailureSuffix(hr);
}

void JournalAppend(const std::string& text) {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.lines.empty()) s.lines.back() += text;
}

std::string NextResourceName(const char* kind) {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return kind + std::to_string(++s.names[kind]);
}

void CountObjectCreated() { ++g_liveObjects; }
void CountObjectDestroyed() { --g_liveObjects; }

// The recording configuration lives with the backend switch (Direct3DCreate8.cpp).
void SelectRecording(bool on) {
  JournalState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.recording = on;
  s.lines.clear();
  // Faults go too, so they have to be injected after the backend is selected.
  s.faults.clear();
  s.names.clear();
}

}  // namespace d3d8

std::vector<std::string> D3D8Journal() {
  auto& s = d3d8::State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.lines;
}

std::vector<std::string> D3D8JournalMatching(const std::string& prefix) {
  auto& s = d3d8::State();
  std::lock_guard<std::mutex> guard(s.lock);
  std::vector<std::string> out;
  for (const std::string& line : s.lines)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

void D3D8ClearJournal() {
  auto& s = d3d8::State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.lines.clear();
}

void D3D8InjectFault(const std::string& pattern, HRESULT result, int count, int skip) {
  auto& s = d3d8::State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.faults.push_back({pattern, result, count, skip});
}

void D3D8ClearFaults() {
  auto& s = d3d8::State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.faults.clear();
}

int D3D8LiveObjectCount() { return d3d8::g_liveObjects.load(); }
