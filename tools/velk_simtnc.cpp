// The simulated TNC as a program of its own, on a pseudo-terminal: the
// station opens the slave device like any serial port and talks to the
// simulator through the real serial code.
//
//   velk_simtnc [--log FILE] [--linger SECONDS] [--tcp PORT] [--kiss] [--feed PORT]
//               [--passcode N] [--cue FILE] CAPTURE
//
// Prints the slave's device name on one line, then replays the capture in
// real time and answers the station until killed, or until the capture has
// ended and SECONDS more (10 by default) have passed. With --tcp it plays a
// serial-to-network bridge instead: it listens on the loopback address
// (port 0 picks a free one), prints "tcp:127.0.0.1:PORT" and serves one
// station at a time. With --kiss it is a KISS TNC instead of a text one
// (on the pseudo-terminal, or on TCP with --tcp): the capture comes as AX.25
// UI frames in KISS framing, and the station's frames are logged and heard
// back digipeated. With --feed PORT it is a server of the position network
// on 127.0.0.1: it sends a "#" banner, checks the login line, answers it,
// replays the capture as text lines with "#" keepalives between, and logs
// the lines the station sends; it prints "net:127.0.0.1:PORT". With
// --passcode N only that passcode is verified (otherwise any but -1 is); with
// --cue FILE every line appended to FILE is sent to the station as soon as it
// is written, so a test can send a message at the moment it wants.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Pty.h"
#include "platform/Serial.h"
#include "tnc/Ax25.h"
#include "tnc/Kiss.h"
#include "tnc/SimTnc.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: velk_simtnc [--log FILE] [--linger SECONDS] [--tcp PORT] [--kiss] [--feed PORT]\n"
               "                   [--passcode N] [--cue FILE] CAPTURE\n");
  return 2;
}

constexpr double kFeedKeepaliveSeconds = 20;

// The lines appended to a file since the last look; a partial last line
// waits for its end.
class CueFile {
 public:
  explicit CueFile(std::string path) : path_(std::move(path)) {}
  std::string TakeNewLines() {
    if (path_.empty()) return "";
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return "";
    std::string text;
    if (std::fseek(f, static_cast<long>(offset_), SEEK_SET) == 0) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    }
    std::fclose(f);
    const std::size_t end = text.find_last_of('\n');
    if (end == std::string::npos) return "";
    offset_ += end + 1;
    std::string out;
    for (std::size_t start = 0; start <= end;) {
      std::size_t e = text.find('\n', start);
      std::string line = text.substr(start, e - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) out += line + "\r\n";
      start = e + 1;
    }
    return out;
  }

 private:
  std::string path_;
  std::size_t offset_ = 0;
};

// The text simulator behind a KISS face: its monitored lines leave as UI
// frames, and each frame of the station's is handed to it as the converse
// line of a TNC set to that frame's call and path, so it is logged and
// digipeated as the text simulator does it.
class KissFace {
 public:
  explicit KissFace(velk::SimTnc& sim) : sim_(sim) {
    sim_.Write("\x03" "ECHO OFF\rconv\r");
    sim_.ReadAll();
  }
  void FromStation(const std::string& bytes) {
    decoder_.Feed(bytes);
    while (decoder_.HasFrame()) {
      const velk::KissFrame frame = decoder_.TakeFrame();
      const velk::Ax25Decoded ui = velk::DecodeUiFrame(frame.data);
      if (!ui.ok()) continue;
      std::string path;
      for (const velk::Ax25Address& d : ui.frame.digipeaters) path += (path.empty() ? " VIA " : ",") + d.Text();
      sim_.Write("\x03MYCALL " + ui.frame.source.Text() + "\rUN " + ui.frame.destination.Text() + path + "\rconv\r" +
                 ui.frame.info + "\r");
    }
  }
  // The simulator's output as KISS frames; lines that are no frame (its
  // command replies) stay on this side.
  std::string ToStation() {
    text_ += sim_.ReadAll();
    std::string out;
    for (std::size_t end; (end = text_.find_first_of("\r\n")) != std::string::npos;) {
      std::string line = text_.substr(0, end);
      text_.erase(0, end + 1);
      // The prompts of the station's command excursions run into the next
      // monitored line; they are no part of the frame.
      while (line.rfind("cmd:", 0) == 0) line.erase(0, 4);
      if (const std::optional<velk::UiFrame> frame = velk::ParseMonitorLine(line)) {
        out += velk::KissEncode(0, velk::kiss::kData, velk::EncodeUiFrame(*frame));
      }
    }
    return out;
  }

 private:
  velk::SimTnc& sim_;
  velk::KissDecoder decoder_;
  std::string text_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string logName, captureName;
  double lingerSeconds = 10;
  int tcpPort = -1;
  int feedPort = -1;
  bool kiss = false;
  std::string passcode, cueName;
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
    } else if (a == "--feed" && i + 1 < argc) {
      char* end = nullptr;
      const long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return Usage();
      feedPort = static_cast<int>(port);
    } else if (a == "--passcode" && i + 1 < argc) {
      passcode = argv[++i];
    } else if (a == "--cue" && i + 1 < argc) {
      cueName = argv[++i];
    } else if (a == "--kiss") {
      kiss = true;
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
  std::unique_ptr<KissFace> kissFace;
  if (kiss) kissFace = std::make_unique<KissFace>(sim);
  // Moves bytes between the simulator and the station's side until the
  // replay is over or the station hangs up; false when it hung up.
  auto serve = [&](auto& link) {
    while (!finished()) {
      // Sleep on the link until the station writes or the next line is due.
      const double untilNext = std::clamp(sim.NextEventWall() - clock.WallSeconds(), 0.0, 0.5);
      const std::string in = link.Read(untilNext);
      if (!in.empty()) {
        if (kissFace) {
          kissFace->FromStation(in);
        } else {
          sim.Write(in);
        }
      }
      const std::string out = kissFace ? kissFace->ToStation() : (sim.BytesWaiting() > 0 ? sim.ReadAll() : "");
      if (!out.empty() && !link.Write(out)) {
        // Nobody reads and the buffer is full: the lines are lost, as on a
        // serial line with no one listening.
        if (tcpPort >= 0) return false;
      }
    }
    return true;
  };

  // The network server: banner, login, its answer, then the capture as text
  // with keepalive comments; the station's lines are logged.
  CueFile cue(cueName);
  auto serveFeed = [&](velk::FdStream& station) {
    if (!station.Write("# velk_simtnc feed\r\n")) return false;
    std::string got;
    for (int tries = 0; tries < 50 && got.find('\n') == std::string::npos; ++tries) got += station.Read(0.1);
    const std::size_t end = got.find_first_of("\r\n");
    const std::string login = got.substr(0, end);
    got.erase(0, end == std::string::npos ? got.size() : end);
    char call[16] = {}, pass[16] = {};
    if (std::sscanf(login.c_str(), "user %15s pass %15s vers ", call, pass) != 2) {
      station.Write("# bad login\r\n");
      if (log) std::fprintf(log, "bad login: %s\n", login.c_str()), std::fflush(log);
      return false;
    }
    const bool verified = std::string(pass) != "-1" && (passcode.empty() || passcode == pass);
    if (log) {
      // The passcode is the station's secret; the log keeps only whether one came.
      std::fprintf(log, "login: %s %s\n", call,
                   verified ? "with passcode" : std::string(pass) == "-1" ? "receive only" : "wrong passcode");
      std::fflush(log);
    }
    station.Write(std::string("# logresp ") + call + (verified ? " verified" : " unverified") + ", server VELKSIM\r\n");
    double nextKeepalive = clock.WallSeconds() + kFeedKeepaliveSeconds;
    while (!finished()) {
      const double untilNext = std::clamp(
          std::min(sim.NextEventWall(), nextKeepalive) - clock.WallSeconds(), 0.0, 0.5);
      const std::string in = station.Read(untilNext);
      if (station.PeerClosed()) return false;
      got += in;
      for (std::size_t e; (e = got.find_first_of("\r\n")) != std::string::npos;) {
        const std::string line = got.substr(0, e);
        got.erase(0, e + 1);
        if (!line.empty() && log) std::fprintf(log, "tx: %s\n", line.c_str()), std::fflush(log);
      }
      if (clock.WallSeconds() >= nextKeepalive) {
        nextKeepalive = clock.WallSeconds() + kFeedKeepaliveSeconds;
        if (!station.Write("# velk_simtnc keepalive\r\n")) return false;
      }
      if (sim.BytesWaiting() > 0 && !station.Write(sim.ReadAll())) return false;
      if (const std::string cued = cue.TakeNewLines(); !cued.empty()) {
        if (log) std::fprintf(log, "cue: %zu bytes\n", cued.size()), std::fflush(log);
        if (!station.Write(cued)) return false;
      }
    }
    return true;
  };

  if (feedPort >= 0) {
    std::unique_ptr<velk::TcpListener> listener = velk::TcpListener::Listen(feedPort);
    if (!listener) {
      std::fprintf(stderr, "velk_simtnc: cannot listen on port %d\n", feedPort);
      return 1;
    }
    std::printf("net:127.0.0.1:%d\n", listener->Port());
    std::fflush(stdout);
    while (!finished()) {
      std::unique_ptr<velk::FdStream> station = listener->Accept(0.5);
      if (station && serveFeed(*station)) break;
    }
  } else if (tcpPort >= 0) {
    std::unique_ptr<velk::TcpListener> listener = velk::TcpListener::Listen(tcpPort);
    if (!listener) {
      std::fprintf(stderr, "velk_simtnc: cannot listen on port %d\n", tcpPort);
      return 1;
    }
    std::printf("%s127.0.0.1:%d\n", kiss ? "kiss-tcp:" : "tcp:", listener->Port());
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
    std::printf("%s%s\n", kiss ? "kiss:" : "", pty->SlaveName().c_str());
    std::fflush(stdout);
    serve(*pty);
  }
  if (log) std::fclose(log);
  return 0;
}
