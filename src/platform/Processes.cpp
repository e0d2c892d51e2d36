// Starting programs beside the station and asking whether they ended.
#include "platform/Processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace velk {

std::optional<int> SystemProcessRunner::Start(const std::vector<std::string>& argv,
                                              const std::filesystem::path& log, std::string& error) {
  if (argv.empty()) {
    error = "no program to start";
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With empty input the program reads end of file at once instead of taking keys from the
  // station's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added, so standard output is already the log when standard error
  // is joined to it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The spawn call wants writable char pointers; this copy supplies them and must outlive the
  // call.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  // Returns the error number itself rather than setting errno, hence strerror(failed).
  const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return std::nullopt;
  }
  return static_cast<int>(pid);
}

std::optional<int> SystemProcessRunner::Finished(int id) {
  // waitpid would take 0 or a negative id as a whole group of children.
  if (id <= 0) return -1;
  int status = 0;
  pid_t got = 0;
  do {
    got = waitpid(static_cast<pid_t>(id), &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return std::nullopt;
  // An exit status can be collected only once, so asking again after the end gives -1.
  if (got < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program killed by signal 9 gives 137, as in a shell.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace velk
