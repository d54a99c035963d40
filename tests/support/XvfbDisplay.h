// A display of its own: an Xvfb server of a chosen size that picks a free display number itself,
// for the tests and benchmarks that need the whole screen (a full-screen program, a screenshot).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

class XvfbDisplay {
 public:
  // Empty Name() when no server could be started (no Xvfb installed).
  XvfbDisplay(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipeFds[1]);
    m_pid = fork();
    if (m_pid == 0) {
      close(pipeFds[0]);
      if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    // The server writes its display number once it accepts connections.
    char number[16] = {};
    size_t have = 0;
    ssize_t n;
    while (have < sizeof number - 1 && (n = read(pipeFds[0], number + have, sizeof number - 1 - have)) > 0) {
      have += size_t(n);
      if (number[have - 1] == '\n') break;
    }
    close(pipeFds[0]);
    if (have > 1 && number[have - 1] == '\n') {
      number[have - 1] = '\0';
      m_name = std::string(":") + number;
    }
  }
  ~XvfbDisplay() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& Name() const { return m_name; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
};

}  // namespace testsupport
