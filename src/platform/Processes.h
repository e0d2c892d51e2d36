// Programs the station starts to run beside it (the map generator making the
// maps of the operator's own area): started without a shell between, their
// output to a log file, and asked now and then whether they have ended, so
// the station never waits for one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velk {

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts argv[0] (a path, or a name looked up on PATH) with the arguments
  // as they are; its standard output and error go to `log`, its input is
  // empty. Returns an id, or nullopt with `error` set.
  virtual std::optional<int> Start(const std::vector<std::string>& argv, const std::filesystem::path& log,
                                   std::string& error) = 0;
  // Never waits: nullopt while the program runs, else its exit status (a
  // program ended by a signal gives 128 + the signal). An id already
  // answered, or unknown, gives -1.
  virtual std::optional<int> Finished(int id) = 0;
};

// The real one, on posix_spawn and waitpid. Programs still running when it
// is destroyed are left to finish on their own.
class SystemProcessRunner : public ProcessRunner {
 public:
  std::optional<int> Start(const std::vector<std::string>& argv, const std::filesystem::path& log,
                           std::string& error) override;
  std::optional<int> Finished(int id) override;
};

// Records the requests and answers with `exitStatus` on the first question;
// the default of a Station and of tests.
class RecordingProcessRunner : public ProcessRunner {
 public:
  std::optional<int> Start(const std::vector<std::string>& argv, const std::filesystem::path& log,
                           std::string& error) override {
    if (!startError.empty()) {
      error = startError;
      return std::nullopt;
    }
    starts.push_back({argv, log});
    return static_cast<int>(starts.size());
  }
  std::optional<int> Finished(int id) override {
    if (stillRunning) return std::nullopt;
    (void)id;
    return exitStatus;
  }
  struct Request {
    std::vector<std::string> argv;
    std::filesystem::path log;
  };
  std::vector<Request> starts;
  std::string startError;  // when set, Start fails with it
  bool stillRunning = false;
  int exitStatus = 0;
};

}  // namespace velk
