/*
 * Forks the operator's shell onto the station's terminal and blocks until it exits, reporting a
 * failed start as text.
 */
#include "platform/Shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velk {

std::string SystemShell::Run(const std::filesystem::path& directory, const std::string& notice) {
  if (!isatty(STDIN_FILENO)) return "No terminal to run a shell in";
  const char* env = std::getenv("SHELL");
  const std::string shell = env && *env ? env : "/bin/sh";
  std::printf("\n%s\n", notice.c_str());
  // The shell writes to the terminal directly, so a notice still buffered could appear after its
  // prompt.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return std::string("Cannot start a shell: ") + std::strerror(errno);
  if (pid == 0) {
    // _exit skips the exit handlers and stdio buffers the child copied from the station.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "Cannot run " + shell;
  return "";
}

}  // namespace velk
