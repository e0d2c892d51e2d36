// Helpers shared by the end-to-end runs of the real program.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Station.h"
#include "files/Config.h"
#include "stations/Tables.h"

namespace velk::e2e {

// A station directory with the small test map and a configured station
// looking at (lat, lon) at `range`, so no new-user dialogue runs.
inline void MakeConfiguredHome(const std::filesystem::path& home, double lat, double lon, double range) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(VELK_SOURCE_DIR) / "tests/e2e/fixtures/home", home, fs::copy_options::recursive);
  Station s;
  s.dir.SetHome(home);
  LoadConfigDefaults(s, "");
  s.cfg.ownCall = "N0TEST   ";
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0TEST"), s.tables.rxStamp));
  s.tables.Beacons[0].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0TEST"), s.tables.rxStamp, "Test station"));
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  s.map.mapCentreLat = lat;
  s.map.mapCentreLon = lon;
  s.map.viewRange = range;
  std::ofstream(home / "CFIGTK.VLK", std::ios::binary) << ConfigFileText(s);
}

// A simulator program (velk_simtnc) started in the background; its first
// output line names the link. It is stopped when this goes.
struct SimProcess {
  pid_t pid = -1;
  std::string link;

  bool Start(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') link += c;
    close(out[0]);
    return !link.empty();
  }
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  // Ends the simulator now (a link that goes away); the destructor does it otherwise.
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~SimProcess() { Stop(); }
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace velk::e2e
