// The simulated TNC as a program of its own, on a pseudo-terminal: the
// station opens the slave device like any serial port and talks to the
// simulator through the real serial code.
//
//   velk_simtnc [--log FILE] [--linger SECONDS] CAPTURE
//
// Prints the slave's device name on one line, then replays the capture in
// real time and answers the station until killed, or until the capture has
// ended and SECONDS more (10 by default) have passed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Pty.h"
#include "tnc/SimTnc.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: velk_simtnc [--log FILE] [--linger SECONDS] CAPTURE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string logName, captureName;
  double lingerSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) {
      logName = argv[++i];
    } else if (a == "--linger" && i + 1 < argc) {
      char* end = nullptr;
      lingerSeconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(lingerSeconds >= 0)) return Usage();
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (captureName.empty()) {
      captureName = a;
    } else {
      return Usage();
    }
  }
  if (captureName.empty()) return Usage();

  velk::SystemClock clock;
  std::string error;
  std::unique_ptr<velk::SerialPort> port = velk::OpenSimTnc(captureName, &clock, &error);
  if (!port) {
    std::fprintf(stderr, "velk_simtnc: %s\n", error.c_str());
    return 1;
  }
  auto& sim = static_cast<velk::SimTnc&>(*port);

  std::FILE* log = nullptr;
  if (!logName.empty()) {
    log = std::fopen(logName.c_str(), "w");
    if (!log) {
      std::fprintf(stderr, "velk_simtnc: cannot write %s\n", logName.c_str());
      return 1;
    }
    sim.SetLogFile(log);
  }

  std::unique_ptr<velk::Pty> pty = velk::Pty::Open();
  if (!pty) {
    std::fprintf(stderr, "velk_simtnc: no pseudo-terminal to be had\n");
    return 1;
  }
  std::printf("%s\n", pty->SlaveName().c_str());
  std::fflush(stdout);

  for (;;) {
    const double now = clock.WallSeconds();
    if (sim.ReplayDone() && now > sim.CaptureEndWall() + lingerSeconds &&
        sim.NextEventWall() > now + lingerSeconds) {
      break;
    }
    // Sleep on the master until the station writes or the next line is due.
    const double untilNext = std::clamp(sim.NextEventWall() - now, 0.0, 0.5);
    const std::string in = pty->Read(untilNext);
    if (!in.empty()) sim.Write(in);
    if (sim.BytesWaiting() > 0 && !pty->Write(sim.ReadAll())) {
      // Nobody reads the slave and its buffer is full: the lines are lost,
      // as on a serial line with no one listening.
    }
  }
  if (log) std::fclose(log);
  return 0;
}
