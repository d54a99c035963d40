// Running a program in a folder of its own, and waiting for what it leaves behind.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string output;  // standard error
};

// Changes to the environment: a value sets the name, nullopt removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

// Starts program with args in dir, with the environment changed by env; its standard error goes
// to stderr.txt there. The process id, or -1.
inline pid_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& dir, const Environment& env) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string var(*e);
    std::string name = var.substr(0, var.find('='));
    if (!env.count(name)) vars.push_back(var);
  }
  for (const auto& [name, value] : env)
    if (value) vars.push_back(name + "=" + *value);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string errPath = (dir / "stderr.txt").string();

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (FILE* err = std::freopen(errPath.c_str(), "w", stderr)) (void)err;
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The exit code of a process StartProcess started; -1 when it did not exit normally, or did not
// exit within timeout (it is killed then).
inline int WaitProcess(pid_t pid, std::chrono::milliseconds timeout) {
  if (pid <= 0) return -1;
  auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs program in dir with the environment changed by env; standard error goes to stderr.txt.
inline ProcessResult RunProcess(const std::string& program, const std::filesystem::path& dir, const Environment& env) {
  pid_t pid = StartProcess(program, {}, dir, env);
  ProcessResult result;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.output = ReadFile((dir / "stderr.txt").string());
  return result;
}

// Polls until test holds or the deadline passes; returns whether it held.
inline bool WaitFor(const std::function<bool()>& test, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (test()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

inline size_t CountLines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Waits until the file holds at least lines lines.
inline bool WaitForLines(const std::string& path, size_t lines) {
  return WaitFor([&] { return CountLines(ReadFile(path)) >= lines; });
}

// A shell script with the execute bit: the stand-in for a program.
inline void WriteProgram(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

}  // namespace testsupport
