// The operating system's command interpreter, which the operator can enter
// from the FILE menu and leave again with "exit". It runs in the terminal the
// station was started from, in the station directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velk {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the interpreter until it exits. Returns an error text, empty when
  // it ran.
  virtual std::string Run(const std::filesystem::path& directory, const std::string& notice) = 0;
};

// The real one: $SHELL (or /bin/sh) on the terminal of standard input; it
// refuses when there is no terminal to type into.
class SystemShell : public Shell {
 public:
  std::string Run(const std::filesystem::path& directory, const std::string& notice) override;
};

// Records the requests; the default of a Station and of tests.
class RecordingShell : public Shell {
 public:
  std::string Run(const std::filesystem::path& directory, const std::string& notice) override {
    runs.push_back({directory, notice});
    return reply;
  }
  struct Request {
    std::filesystem::path directory;
    std::string notice;
  };
  std::vector<Request> runs;
  std::string reply;  // what Run returns
};

}  // namespace velk
