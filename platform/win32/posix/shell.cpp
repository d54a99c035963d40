#include "win32/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "win32/paths.h"

extern char** environ;

namespace {
std::mutex g_lock;
ShellExecuteHook g_hook;

const intptr_t kStarted = 42;

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

intptr_t SpawnError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return SE_ERR_FNF;
    case EACCES:
    case EPERM:
      return SE_ERR_ACCESSDENIED;
    case ENOEXEC:
      return ERROR_BAD_FORMAT;
    case ENOMEM:
    case EAGAIN:
      return SE_ERR_OOM;
    default:
      return SE_ERR_NOASSOC;
  }
}

// "scheme:..." with a scheme of two or more characters (one letter would be a drive).
bool IsAddress(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Starts argv[0] (searched on PATH when search is set) in a new session, without waiting.
intptr_t Spawn(const std::string& program, const std::string& argument, bool search) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return SE_ERR_OOM;
  // A session of its own, so it outlives the starter and its terminal; blocked signals are not
  // handed on, and a SIGPIPE ignored by the starter is not ignored by the program.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char* argv[3] = {const_cast<char*>(program.c_str()), nullptr, nullptr};
  if (!argument.empty()) argv[1] = const_cast<char*>(argument.c_str());
  pid_t pid;
  int error = search ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ)
                     : posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  return error == 0 ? kStarted : SpawnError(error);
}

intptr_t Open(const std::string& target) {
  const char* opener = std::getenv("QUORVANE_SHELL_OPENER");
  std::string program = opener && *opener ? opener : "xdg-open";
  intptr_t result = Spawn(program, target, true);
  // No opener at all means nothing is associated with the file.
  return result == SE_ERR_FNF ? SE_ERR_NOASSOC : result;
}
}  // namespace

void SetShellExecuteHook(ShellExecuteHook hook) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_hook = std::move(hook);
}

HINSTANCE ShellExecuteA(HWND, const char*, const char* file, const char* parameters, const char* directory, int) {
  if (!file) file = "";
  {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_hook) return Result(g_hook(file));
  }
  if ((parameters && *parameters) || (directory && *directory)) return Result(SE_ERR_NOASSOC);
  if (!*file) return Result(SE_ERR_FNF);

  std::string path = ResolvePath(file);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) {
      // A bare name is taken from the working directory, never searched for on PATH.
      if (path.find('/') == std::string::npos) path = "./" + path;
      return Result(Spawn(path, std::string(), false));
    }
    // A name that starts with '-' must not read as an option of the opener.
    if (path[0] == '-') path = "./" + path;
    return Result(Open(path));
  }
  std::string text(file);
  if (IsAddress(text)) return Result(Open(text));
  return Result(SE_ERR_FNF);
}
