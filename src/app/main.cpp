// velk: the station program. Chooses the platform pieces (window or
// headless, real or simulated clock, the TNC link, a script) and runs the station.
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "app/RunStation.h"
#include "core/Script.h"
#include "app/Station.h"
#include "files/Demo.h"
#include "files/Home.h"
#include "platform/Clock.h"
#include "platform/PollWaiter.h"
#include "platform/Processes.h"
#include "platform/Png.h"
#include "platform/Secrets.h"
#include "platform/Serial.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "tnc/SimTnc.h"
#include "tnc/TncLog.h"

using namespace velk;

namespace {

// An interrupt, a terminate or a hang-up signal (the terminal or the remote
// login closed) asks the headless station to end the way its quit key does;
// the handler only writes to the waiter's pipe.
PollWaiter* interruptTarget = nullptr;

void OnInterrupt(int) {
  if (interruptTarget) interruptTarget->RequestQuit();
}

// The window takes interrupt and terminate signals as its quit event; a
// hang-up is made a terminate signal, so it ends the station the same way.
void OnWindowHangUp(int) { std::raise(SIGTERM); }

// A signal the station was started to ignore ("nohup velk") stays ignored.
void Catch(int number, void (*handler)(int)) {
  if (std::signal(number, handler) == SIG_IGN) std::signal(number, SIG_IGN);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "velk: %s\n%s", parsed.error.c_str(), Usage().c_str());
    return 2;
  }
  Options o = parsed.options;
  if (o.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("velk %s\n", VELK_VERSION);
    return 0;
  }
  // The shipped files; a station never starts on an empty directory unasked.
  const ShippedData shipped = FindShippedData();
  if (!shipped.Found()) {
    std::fprintf(stderr, "velk: %s", shipped.NotFoundText().c_str());
    return 1;
  }
  // The demo: the simulated TNC replays the bundled traffic.
  if (o.demo && !o.tnc) o.tnc = LinkSpec::Of(LinkSpec::Kind::Sim);
  if (o.tnc && o.tnc->kind == LinkSpec::Kind::Sim && o.tnc->file.empty()) o.tnc->file = shipped.DemoCapture().string();

  auto station = std::make_unique<Station>();
  Station& s = *station;
  s.cfg.stationsOnCommandLine = o.stations;
  s.tnc.shippedCapture = shipped.DemoCapture().string();

  // The demo keeps a station directory of its own, away from the operator's;
  // neither is ever the data folder.
  const char* envHome = std::getenv("VELK_HOME");
  const char* userHome = std::getenv("HOME");
  const HomeChoice choice = ChooseStationHome(!o.home.empty() ? o.home : envHome ? envHome : "",
                                              userHome ? userHome : "", o.demo, shipped.dir);
  if (!choice.error.empty()) {
    std::fprintf(stderr, "velk: %s\n", choice.error.c_str());
    return 1;
  }
  if (!choice.notice.empty()) std::fprintf(stderr, "velk: %s\n", choice.notice.c_str());
  const std::string home = choice.dir.string();
  if (const std::string e = PrepareHome(home, shipped.HomeSources()); !e.empty()) {
    std::fprintf(stderr, "velk: %s\n", e.c_str());
    return 1;
  }
  s.dir.SetHome(home);

  // The clock: simulated for scripts (every run the same), real otherwise,
  // and real for a script too when the TNC is a real device or bridge, which
  // answers in its own time.
  SystemClock systemClock;
  const bool scripted = !o.script.empty();
  const LinkSpec::Kind linkKind = o.tnc ? o.tnc->kind : LinkSpec::Kind::None;
  const bool realLink = (o.tnc && linkKind != LinkSpec::Kind::Script && linkKind != LinkSpec::Kind::None &&
                         linkKind != LinkSpec::Kind::Sim) ||
                        o.feed;
  const bool simulated = scripted && !realLink;
  if (!o.clock.empty()) {
    double wall = 0;
    if (!ParseClockText(o.clock, wall)) {
      std::fprintf(stderr, "velk: --clock wants \"MM-DD-YYYY HH:MM:SS\", not \"%s\"\n", o.clock.c_str());
      return 2;
    }
    if (simulated) {
      s.manualClock.Set(wall);
    } else {
      s.clock.SetBase(&systemClock);
      s.clock.SetWall(wall);
    }
  }
  if (simulated) {
    if (o.clock.empty()) s.manualClock.Set(systemClock.WallSeconds());
  } else {
    s.clock.SetBase(&systemClock);
  }

  // The demo's configuration, stamped with the clock the run uses.
  if (o.demo) {
    if (const std::string e = PrepareDemoConfig(s); !e.empty()) {
      std::fprintf(stderr, "velk: %s\n", e.c_str());
      return 1;
    }
  }

  // The TNC link. The simulated TNC and the script's port are made here;
  // a real link named on the command line is opened with the other ports,
  // once the configuration (its KISS port, the own call and position of a
  // feed's login) has been read.
  MemorySerial* scriptPort = nullptr;
  std::unique_ptr<SerialPort> tnc;
  if (linkKind == LinkSpec::Kind::Script) {
    auto mem = std::make_unique<MemorySerial>();
    scriptPort = mem.get();
    tnc = std::move(mem);
  } else if (linkKind == LinkSpec::Kind::Sim) {
    std::string error;
    s.radio.openKind = LinkSpec::Kind::Sim;
    tnc = OpenSimTnc(o.tnc->file, simulated ? static_cast<Clock*>(&s.manualClock) : &systemClock, &error);
    if (!tnc) {
      std::fprintf(stderr, "velk: %s\n", error.c_str());
      return 1;
    }
  } else if (linkKind == LinkSpec::Kind::None && o.tnc) {
    s.tnc.noTnc = true;  // --tnc none: nor the configured ones
  } else if (o.tnc) {
    s.radio.commandLine = o.tnc;
  }
  if (o.feed) {
    s.feed.commandLine = o.feed;
    // The passcode is in memory from here on: no core file may carry it.
    if (!o.feed->passcode.empty() && o.feed->passcode != "-1") KeepSecretsOutOfDumps();
  }
  s.tnc.igateForRun = o.igate;
  std::FILE* tncLog = nullptr;
  if (!o.tncLog.empty()) {
    tncLog = std::fopen(o.tncLog.c_str(), "w");
    if (!tncLog) {
      std::fprintf(stderr, "velk: cannot write %s\n", o.tncLog.c_str());
      return 1;
    }
    if (tnc) tnc = std::make_unique<LoggedSerial>(std::move(tnc), tncLog);
    s.tnc.logFile = tncLog;
  }
  s.radio.port = std::move(tnc);

  // Where the station sleeps.
  std::unique_ptr<ScriptWaiter> scriptWaiter;
  std::unique_ptr<PollWaiter> pollWaiter;
  std::unique_ptr<SdlFrontEnd> window;
  if (scripted) {
    std::string text;
    if (!ReadWholeFile(o.script, text)) {
      std::fprintf(stderr, "velk: cannot read script %s\n", o.script.c_str());
      return 1;
    }
    ScriptParse script = ParseScript(text);
    if (!script.error.empty()) {
      std::fprintf(stderr, "velk: %s: %s\n", o.script.c_str(), script.error.c_str());
      return 2;
    }
    scriptWaiter = std::make_unique<ScriptWaiter>(
        s, s.manualClock, std::move(script.commands), scriptPort,
        [&s](const std::string& path) {
          std::string error;
          if (!WritePng(s.screen, path, -1, &error)) return error.empty() ? "cannot write " + path : error;
          return std::string();
        });
    s.waiter = scriptWaiter.get();
  }
  // A script drives the station without a window.
  if (!o.headless && !scripted) {
    std::string why;
    window = OpenSdlFrontEnd(s.screen, s.keys, s.clock.Base(), 0, &why);
    // A station nobody can see would run on unnoticed (over ssh, say): the
    // operator is told and chooses.
    if (!window) {
      std::fprintf(stderr, "velk: no window (%s).\nvelk: velk --headless runs the station without a display.\n",
                   why.c_str());
      return 1;
    }
  }
  if (!simulated) {
    if (window) {
      Catch(SIGHUP, OnWindowHangUp);
      window->Waiter().WatchStationPorts(s.radio.port, s.feed.port, s.pointerPort);
      s.waiter = &window->Waiter();
    } else {
      pollWaiter = std::make_unique<PollWaiter>(s.clock.Base());
      pollWaiter->WatchStationPorts(s.radio.port, s.feed.port, s.pointerPort);
      s.waiter = pollWaiter.get();
      interruptTarget = pollWaiter.get();
      for (const int number : {SIGINT, SIGTERM, SIGHUP}) Catch(number, OnInterrupt);
    }
    if (scriptWaiter) {
      scriptWaiter->RunInRealTime(systemClock, *pollWaiter);
      s.waiter = scriptWaiter.get();
    }
  }
  // Without a window nobody hears the tones: keeping them would only fill memory.
  SilentSpeaker silentSpeaker;
  s.speaker.SetOutput(window ? &window->Speaker() : static_cast<Speaker*>(&silentSpeaker));
  SystemShell systemShell;
  if (!scripted) s.shell = &systemShell;
  // The maps of the operator's own area are made beside the station by the
  // generator installed with it. A script run makes none unless asked
  // (VELK_OWN_MAPS=on), so its screens never depend on what the machine has.
  SystemProcessRunner systemProcesses;
  const char* ownMapsVariable = std::getenv("VELK_OWN_MAPS");
  const std::string ownMaps = ownMapsVariable ? ownMapsVariable : "";
  if (ownMaps == "on" || (!scripted && ownMaps != "off")) {
    const std::filesystem::path generator = ProgramBesideThisOne("velk_mapgen");
    if (!generator.empty()) {
      s.processes = &systemProcesses;
      s.map.ownArea.generator = generator.string();
    }
  }

  const int rc = RunStation(s, o.dosCommandLine);
  if (scriptWaiter) {
    for (const std::string& e : scriptWaiter->Errors()) std::fprintf(stderr, "velk: %s\n", e.c_str());
    if (!scriptWaiter->Errors().empty() && rc == 0) return 1;
  }
  if (tncLog) std::fclose(tncLog);
  return rc;
}
