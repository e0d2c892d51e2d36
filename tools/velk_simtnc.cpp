// The simulated TNC as a program of its own, on a pseudo-terminal: the
// station opens the slave device like any serial port and talks to the
// simulator through the real serial code.
//
//   velk_simtnc [--log FILE] [--linger SECONDS] [--tcp PORT] CAPTURE
//
// Prints the slave's device name on one line, then replays the capture in
// real time and answers the station until killed, or until the capture has
// ended and SECONDS more (10 by default) have passed. With --tcp it plays a
// serial-to-network bridge instead: it listens on the loopback address
// (port 0 picks a free one), prints "tcp:127.0.0.1:PORT" and serves one
// station at a time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Pty.h"
#include "platform/Serial.h"
#include "tnc/SimTnc.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: velk_simtnc [--log FILE] [--linger SECONDS] [--tcp PORT] CAPTURE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string logName, captureName;
  double lingerSeconds = 10;
  int tcpPort = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) {
      logName = argv[++i];
    } else if (a == "--linger" && i + 1 < argc) {
      char* end = nullptr;
      lingerSeconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(lingerSeconds >= 0)) return Usage();
    } else if (a == "--tcp" && i + 1 < argc) {
      char* end = nullptr;
      const long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return Usage();
      tcpPort = static_cast<int>(port);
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

  auto finished = [&] {
    const double now = clock.WallSeconds();
    return sim.ReplayDone() && now > sim.CaptureEndWall() + lingerSeconds &&
           sim.NextEventWall() > now + lingerSeconds;
  };
  // Moves bytes between the simulator and the station's side until the
  // replay is over or the station hangs up; false when it hung up.
  auto serve = [&](auto& link) {
    while (!finished()) {
      // Sleep on the link until the station writes or the next line is due.
      const double untilNext = std::clamp(sim.NextEventWall() - clock.WallSeconds(), 0.0, 0.5);
      const std::string in = link.Read(untilNext);
      if (!in.empty()) sim.Write(in);
      if (sim.BytesWaiting() > 0 && !link.Write(sim.ReadAll())) {
        // Nobody reads and the buffer is full: the lines are lost, as on a
        // serial line with no one listening.
        if (tcpPort >= 0) return false;
      }
    }
    return true;
  };

  if (tcpPort >= 0) {
    std::unique_ptr<velk::TcpListener> listener = velk::TcpListener::Listen(tcpPort);
    if (!listener) {
      std::fprintf(stderr, "velk_simtnc: cannot listen on port %d\n", tcpPort);
      return 1;
    }
    std::printf("tcp:127.0.0.1:%d\n", listener->Port());
    std::fflush(stdout);
    while (!finished()) {
      std::unique_ptr<velk::FdStream> station = listener->Accept(0.5);
      if (station && serve(*station)) break;
    }
  } else {
    std::unique_ptr<velk::Pty> pty = velk::Pty::Open();
    if (!pty) {
      std::fprintf(stderr, "velk_simtnc: no pseudo-terminal to be had\n");
      return 1;
    }
    std::printf("%s\n", pty->SlaveName().c_str());
    std::fflush(stdout);
    serve(*pty);
  }
  if (log) std::fclose(log);
  return 0;
}
