// A robustness soak of the whole station: the real Station object driven the
// way the program drives it (start-up, then loop turns and sleeps on a
// simulated clock), fed a deterministic pseudo-random mix of keys, monitored
// lines cut and mangled in every way, raw garbage and damaged files, for hours
// of station time. The station must never crash, hang or spin on any of it.
//
// The regular run takes a few seconds with a fixed seed. For a longer soak:
//   VELK_SOAK_SECONDS=600 velk_tests --gtest_filter='Soak*'
// (real seconds; VELK_SOAK_SEED picks another seed, VELK_SOAK_STEPS stops after
// that many steps, so a run is the same on any machine; VELK_SOAK_TRACE=1
// prints every input before it is given and keeps the station directory).
#include <gtest/gtest.h>

#include "TrafficMix.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"
#include "core/ErrorTrap.h"
#include "app/RunStation.h"
#include "app/Station.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Serial.h"
#include "platform/Waiter.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// A small, fast generator whose sequence is the same on every machine.
class SoakRng {
 public:
  explicit SoakRng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
  bool Chance(double p) { return static_cast<double>(Next() >> 11) / 9007199254740992.0 < p; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) { return v[Below(v.size())]; }

 private:
  std::uint64_t state_;
};

// Every key the station knows, and a few it does not.
std::vector<std::string> KeyPool() {
  std::vector<std::string> keys;
  for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
  for (char c = 'A'; c <= 'Z'; ++c) {
    keys.emplace_back(1, c);
    keys.emplace_back(1, static_cast<char>(c - 'A' + 'a'));
    keys.push_back(AltKey(c));
  }
  for (const char* k : {"\r", "\x1b", "\t", "\b", " ", "?", ">", "#", "*", "+", "-", ".", ",", "/", ":", "~", "!"})
    keys.emplace_back(k);
  for (int code : {scan::Insert, scan::Up, scan::Down, scan::Left, scan::Right, scan::End, scan::Home, scan::PgUp,
                   scan::PgDn, scan::CtrlPgDn, scan::CtrlPgUp, scan::F1, scan::F2, scan::F3, scan::F4, scan::F5,
                   scan::F6, scan::F7, scan::F8, scan::F9, scan::F10, scan::Delete})
    keys.push_back(ExtendedKey(code));
  return keys;
}

// The command keys that open screens and menus, so every screen is reached often.
const std::vector<std::string>& ScreenKeys() {
  static const std::vector<std::string> keys = {
      "A", "B", "C", "D", "F", "H", "I", "J", "L", "M", "O", "P", "R", "S", "T", "U", "V", "X", "Z", " ",
      "?", "E", "K", "G", "W", "Y", "#", "*", "Q", ExtendedKey(scan::F1), AltKey('T'), AltKey('S'), AltKey('A'),
      AltKey('B'), AltKey('F'), AltKey('E'), ExtendedKey(scan::F9), ExtendedKey(scan::F7)};
  return keys;
}

// Monitored lines of every kind the station decodes: the demo traffic plus
// hand-made shapes of the formats it reads.
std::vector<std::string> LineShapes() {
  std::vector<std::string> lines;
  std::ifstream demo(fs::path(VELK_SOURCE_DIR) / "data/demo/demo.cap");
  for (std::string row; std::getline(demo, row);) {
    if (row.empty() || row[0] == '#') continue;
    const std::size_t blank = row.find(' ');
    if (blank != std::string::npos) lines.push_back(row.substr(blank + 1));
  }
  const char* shapes[] = {
      "W1AW>APRS,WIDE2-1:!4903.50N/07201.75W-First line",
      "W1AW>VELK:=4903.50N/07201.75W-PHG5132/With PHG",
      "W1AW>VELK:@092345z4903.50N/07201.75W>088/036/A=001234 moving",
      "W1AW>VELK:/092345h4903.50N/07201.75W_220/004g005t077r000p000P000h50b09900wx",
      "W1AW>VELK:_10090556c220s004g005t077r000p000P000h50b09900",
      "W1AW>VELK:>Status text here",
      "W1AW>VELK:!/5L!!<*e7>7P[",
      "W1AW>VELK,RELAY*,WIDE*:\x1c" "abcdef",
      "W1AW>VELK:\x1c" "abcdefg*123",
      "K2XYZ>VELK:N0TEST   :Hello there{12",
      "K2XYZ>VELK:N0TEST   :ack12",
      "K2XYZ>VELK:N0TEST   :rej12",
      "K2XYZ>VELK:W1AW     :Third party{ABC",
      "K2XYZ>VELK:BLN1     :A bulletin for all",
      "K2XYZ>VELK:BLNA     :Announcement",
      "K2XYZ>VELK:NWS-WARN :Severe weather",
      "K2XYZ>VELK:ROADWORK *092345z4903.50N/07201.75W!Object text",
      "K2XYZ>VELK:ROADWORK _092345z4903.50N/07201.75W!Killed",
      "K2XYZ>VELK:;LEADER   *092345z4903.50N/07201.75W>Item",
      "K2XYZ>VELK:)AID #2!4903.50N/07201.75WA",
      "N0GPS>GPS:$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
      "N0GPS>GPS:$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
      "N0GPS>GPS:$GPGLL,4916.45,N,12311.12,W,225444,A,*1D",
      "N0GPS>GPS:$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
      "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
      "N0GPS>VELK:GPS_LOC 4903.50N 07201.75W",
      "N0TLM>VELK:T#005,199,000,255,073,123,01101001",
      "N0TLM>VELK:N0TLM    :PARM.Battery,Btemp,ATemp,Pres,Alt,Camra,Chute,Sun,10m,ATV",
      "N0TLM>VELK:N0TLM    :UNIT.Volts,deg.F,deg.F,Mbar,Kft,Click,OPEN,on,on,hi",
      "N0TLM>VELK:N0TLM    :EQNS.0,2.6,0,0,.53,-32,3,4.39,49,-32,3,18,1,2,3",
      "N0TLM>VELK:N0TLM    :BITS.10110000,Project Name",
      "N0GRD>VELK:[FN42ab]Grid square",
      "N0GRD>FN42AB:Grid in destination",
      "N0DF>DF:DFS2360/With DF",
      "N0DF>VELK:!4903.50N/07201.75W\\088/036/270/729 bearing",
      "K2XYZ>VELK:?VELK?",
      "K2XYZ>VELK:?WX?",
      "K2XYZ>VELK:!VELK1<abcdefghijklmnopq",
      "K2XYZ>VELK:Ping! (test pkt VIA WIDE",
      "N0TEST>VELK:!4000.00N/07500.00W-My own echo",
      "N0TEST>VELK,RELAY*:>own echo via digi",
      "VELK DE N0DEV  7!4903.50'07201.75(-Device beacon",
      "VELK DE N0DEV  7/1234564903.50'07201.75(-Stamped",
      "cmd:K2XYZ>VELK:>after a prompt",
      "pms:K2XYZ>VELK:>mailbox",
      "*** CONNECTED to K2XYZ",
      "cmd:",
      "K2XYZ>ID:K2XYZ/R RELAY/D K2XYZ-1/B",
      "K2XYZ>VELK,GATE*:>gated",
      "K2XYZ>AL1234:>alt net",
      "K2XYZ>SPCL:>special",
      "K2XYZ>VELK:`QQXVC",
  };
  for (const char* s : shapes) lines.emplace_back(s);
  // Today's traffic as a network feed carries it.
  mix::TrafficMix today(21, 300);
  for (const std::string& line : today.Lines(400)) lines.push_back(line);
  return lines;
}

// One of the many ways a received line gets damaged.
std::string Mutate(SoakRng& r, std::string line) {
  static const std::vector<std::string> huge = {"99999999999999999999", "-99999999999", "1e308", "-1e308",
                                                "nan", "inf", "0000000000000000", "-0", "4294967296", "."};
  static const std::string separators = "/\\,:>*-_!@=;){}[]$#|^~ ";
  const int rounds = 1 + static_cast<int>(r.Below(3));
  for (int k = 0; k < rounds; ++k) {
    const std::size_t at = line.empty() ? 0 : r.Below(line.size() + 1);
    switch (r.Below(11)) {
      case 0:  // cut at any length
        line.resize(r.Below(line.size() + 1));
        break;
      case 1:  // a control character
        line.insert(at, 1, static_cast<char>(r.Below(32)));
        break;
      case 2:  // a high byte
        line.insert(at, 1, static_cast<char>(128 + r.Below(128)));
        break;
      case 3: {  // a run of digits replaced by a huge or odd number
        std::size_t d = line.find_first_of("0123456789", at);
        if (d == std::string::npos) d = at;
        std::size_t e = d;
        while (e < line.size() && (std::isdigit(static_cast<unsigned char>(line[e])) || line[e] == '.')) ++e;
        line.replace(d, e - d, r.Pick(huge));
        break;
      }
      case 4: {  // an odd separator in place of another character
        if (!line.empty()) line[r.Below(line.size())] = separators[r.Below(separators.size())];
        break;
      }
      case 5:  // a character dropped
        if (!line.empty()) line.erase(r.Below(line.size()), 1);
        break;
      case 6: {  // a piece repeated, sometimes past the longest line
        const std::size_t from = line.empty() ? 0 : r.Below(line.size());
        const std::string piece = line.substr(from, 1 + r.Below(40));
        const int times = r.Chance(0.3) ? 20 : 2;
        for (int t = 0; t < times; ++t) line.insert(at, piece);
        break;
      }
      case 7:  // the information field emptied or cut right after the header
        if (const std::size_t colon = line.find(':'); colon != std::string::npos) line.resize(colon + 1 + r.Below(3));
        break;
      case 8:  // blanks where the fixed columns expect text
        line.insert(at, std::string(1 + r.Below(12), ' '));
        break;
      case 9:  // a line end inside the line: two half lines
        line.insert(at, 1, r.Chance(0.5) ? '\r' : '\n');
        break;
      default:  // a random printable character
        if (!line.empty()) line[r.Below(line.size())] = static_cast<char>(32 + r.Below(95));
        break;
    }
  }
  return line;
}

std::string Garbage(SoakRng& r) {
  std::string g(r.Below(300), '\0');
  for (char& c : g) c = static_cast<char>(r.Below(256));
  return g;
}

// Made-up element sets of very different orbits (low, retrograde, highly
// eccentric, geostationary), so that the tracker, the antenna page and the
// overlay have satellites to compute; the damage to files reaches them too.
std::string ElementFile() {
  struct Orbit {
    const char* name;
    const char* catalog;
    const char* inclination;
    const char* eccentricity;
    const char* meanMotion;
  };
  const Orbit orbits[] = {{"LOWSAT", "90001", "51.6", ".0004", "15.5"},
                          {"POLAR", "90002", "98.7", ".0012", "14.2"},
                          {"MOLNIYA", "90003", "63.4", ".7200", "2.006"},
                          {"GEO", "90004", "0.05", ".0002", "1.0027"}};
  std::string text;
  for (const Orbit& o : orbits) {
    text += std::string("Satellite:      ") + o.name + "\r\nCatalog number: " + o.catalog +
            "\r\nEpoch time:     26340.5000000\r\nElement set:    1\r\nInclination:    " + o.inclination +
            " deg\r\nRA of node:     120.0 deg\r\nEccentricity:   " + o.eccentricity +
            "\r\nArg of Perigee: 270.0 deg\r\nMean Anomaly:   90.0 deg\r\nMean Motion:    " + o.meanMotion +
            " rev/day\r\nDecay Rate:     1.0E-05 rev/day^2\r\nEpoch Rev:      100\r\nChecksum:        0\r\n\r\n";
  }
  return text;
}

// Escapes bytes for the trace and the failure messages.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// The argument of a script's "type" or "rx": every byte outside plain text as \xNN.
std::string ScriptEscaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c > 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// A turn that keeps the station inside it, waiting through hours of station
// time, unwinds the soak with this (not a std::exception, so that nothing in
// the station can take it for one of its own errors).
struct SoakHang {
  std::string what;
};

// The soak's waiter moves the simulated clock like the test double does; while
// a prompt or menu inside a turn waits, it types now and then, as an operator
// would, and sometimes lets the prompt run out of time instead.
class SoakWaiter : public Waiter {
 public:
  SoakWaiter(ManualClock& clock, KeyQueue& keys, SoakRng& rng, const std::vector<std::string>& keyPool)
      : clock_(clock), keys_(keys), rng_(rng), keyPool_(keyPool) {}

  void WaitUntil(MonoTime deadline) override {
    ++waits_;
    if (inTurn_) {
      ++turnWaits_;
      if (clock_.WallSeconds() - turnStartWall_ > kLongestTurnSeconds || turnWaits_ > kMostWaitsInTurn) {
        throw SoakHang{"a turn kept the station " + std::to_string(clock_.WallSeconds() - turnStartWall_) +
                       " s of station time and " + std::to_string(turnWaits_) + " waits"};
      }
      if (keys_.Empty() && rng_.Chance(0.6)) {
        // An answer: mostly a key or two, now and then typed text and Enter.
        if (rng_.Chance(0.2)) {
          const std::size_t n = rng_.Below(12);
          for (std::size_t i = 0; i < n; ++i) keys_.Push(std::string(1, static_cast<char>(32 + rng_.Below(95))));
          keys_.Push("\r");
        } else {
          keys_.Push(rng_.Chance(0.25) ? std::string(rng_.Chance(0.5) ? "\r" : "\x1b") : rng_.Pick(keyPool_));
        }
        typed_ += 1;
        const double step = rng_.Uniform(0.01, 2.0);
        clock_.AdvanceTo(std::min(std::max(deadline, clock_.Mono()), clock_.Mono() + step));
        return;
      }
      // No answer yet: time passes, up to the prompt's own time-out. A prompt
      // that waits as long as it takes gets its answer a while later.
      const MonoTime later = clock_.Mono() + rng_.Uniform(0, 45);
      clock_.AdvanceTo(std::min(deadline, later));
      return;
    }
    clock_.AdvanceTo(deadline);
  }

  void BeginTurn() {
    inTurn_ = true;
    turnWaits_ = 0;
    turnStartWall_ = clock_.WallSeconds();
  }
  void EndTurn() { inTurn_ = false; }
  long Typed() const { return typed_; }

  // A turn may hold the station in its prompts for a while (a prompt waits
  // up to an hour for its answer, the operator's answers come at random), but
  // not for a simulated day.
  static constexpr double kLongestTurnSeconds = 6 * 3600.0;
  static constexpr long kMostWaitsInTurn = 200000;

 private:
  ManualClock& clock_;
  KeyQueue& keys_;
  SoakRng& rng_;
  const std::vector<std::string>& keyPool_;
  bool inTurn_ = false;
  long waits_ = 0, turnWaits_ = 0, typed_ = 0;
  double turnStartWall_ = 0;
};

// Ends the process with a report when one turn takes too long in real time:
// a turn that spins without ever waiting would otherwise hang the test run.
class RealTimeWatchdog {
 public:
  explicit RealTimeWatchdog(double limitSeconds) : limit_(limitSeconds), thread_([this] { Watch(); }) {}
  ~RealTimeWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Begin(const std::string& context) {
    std::lock_guard<std::mutex> lock(mutex_);
    context_ = context;
    started_ = std::chrono::steady_clock::now();
    running_ = true;
  }
  void End() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(250));
      if (running_ && std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() > limit_) {
        std::fprintf(stderr, "SOAK: one loop turn ran over %.0f s of real time (a hang or spin)\n%s\n", limit_,
                     context_.c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  double limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, running_ = false;
  std::string context_;
  std::chrono::steady_clock::time_point started_;
  std::thread thread_;
};

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const double x = std::strtod(v, &end);
  return end && *end == '\0' ? x : fallback;
}

// The soak itself: one station directory, stations started in it one after
// the other (the quit command ends one, the next starts on what it saved).
class Soak {
 public:
  Soak(const fs::path& home, std::uint64_t seed)
      : home_(home), rng_(seed), keyPool_(KeyPool()), lines_(LineShapes()), trace_(std::getenv("VELK_SOAK_TRACE") != nullptr) {
    e2e::MakeConfiguredHome(home_, 39.75, 105.0, 64);
    // The help texts and TNC command files the program ships, so that the
    // help screens and the TNC set-up have their files.
    fs::copy(fs::path(VELK_SOURCE_DIR) / "data/station", home_,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    std::ofstream(home_ / "VLK.ORB", std::ios::binary) << ElementFile();
    for (const char* name : kRestoredFiles) pristine_[name] = e2e::ReadText(home_ / name);
    double wall = 0;
    ParseClockText("12-15-2026 23:20:00", wall);  // the first hour crosses midnight
    wall_ = wall;
  }

  // Runs until `realSeconds` have passed; returns a failure text or "".
  std::string Run(double realSeconds) {
    const auto start = std::chrono::steady_clock::now();
    RealTimeWatchdog watchdog(60);
    watchdog_ = &watchdog;
    std::string failure = StartOne();
    if (failure.empty()) failure = RunSteps(start, realSeconds);
    watchdog_ = nullptr;
    return failure;
  }

  double SimulatedSeconds() const {
    return simulatedSeconds_ + (s_ ? s_->manualClock.WallSeconds() - startWall_ : 0);
  }

  long steps = 0, turns = 0, keysPushed = 0, linesFed = 0, restarts = 0;
  std::set<std::string> screensSeen, labelsSeen;
  int mostSatellites = 0;

 private:
  std::string RunSteps(std::chrono::steady_clock::time_point start, double realSeconds) {
    const double maxSteps = EnvNumber("VELK_SOAK_STEPS", 1e18);
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < realSeconds &&
           static_cast<double>(steps) < maxSteps) {
      if (std::string e = Step(); !e.empty()) return e;
    }
    return "";
  }

  void Trace(const std::string& what) {
    if (trace_) std::fprintf(stderr, "soak %ld: %s\n", steps, Shown(what).c_str());
  }

  // Starts a station as the program does; a failure text, or "".
  enum class Damage { Undo, Keep };
  std::string StartOne(Damage damage = Damage::Undo) {
    if (damage == Damage::Undo) UndoDamage();
    if (s_) {
      wall_ = s_->manualClock.WallSeconds();
      simulatedSeconds_ += wall_ - startWall_;
    }
    startWall_ = wall_;
    NewStation();
    // Now and then a start that reloads the backup the last quit saved.
    const std::string commandLine = rng_.Chance(0.3) ? "/B" : "";
    Trace("start " + commandLine);
    std::string failure = StartStationOnce(commandLine);
    if (failure.empty() && s_->core.quit) {
      // The station refused to start (a map list it cannot run without):
      // that is its answer. The next start gets its files back.
      Trace("start-up ended the run; files restored");
      UndoDamage();
      for (const auto& [name, text] : pristine_) std::ofstream(home_ / name, std::ios::binary) << text;
      wall_ = s_->manualClock.WallSeconds();
      NewStation();
      failure = StartStationOnce("");
      if (failure.empty() && s_->core.quit) failure = "the station does not start even on its restored files";
    }
    MixSettings();
    return failure;
  }

  // The operator's choices differ from run to run: every filter, mode and
  // option that changes how received data is read is on in some runs.
  void MixSettings() {
    Settings& c = s_->cfg;
    for (int* flag : {&c.aeaTnc, &c.hfMode, &c.gridMode, &c.spaceMode, &c.altNetMode, &c.ignoreMode, &c.amtorMode,
                      &c.arnavMode, &c.ownGps1, &c.ownGps2, &c.junkFilter, &c.directOnly, &c.otherFilter,
                      &c.gridInToFilter, &c.gateFilter, &c.fadeOn, &c.pcClockZulu, &c.screenSaver, &c.weatherLetters,
                      &c.fixedRate, &c.xmtEnabled, &c.uplinksEnabled, &c.delormeMode, &c.pointerOn, &c.soundOff}) {
      if (rng_.Chance(0.2)) *flag = ~*flag;
    }
    if (rng_.Chance(0.2)) c.timeZone = static_cast<double>(static_cast<int>(rng_.Below(27)) - 12);
    if (rng_.Chance(0.1)) s_->tables.stationMode = static_cast<int>(rng_.Below(3)) - 1;
    if (rng_.Chance(0.1)) c.netPath = "NET\\";
    std::string mix;
    for (int* flag : {&c.aeaTnc, &c.hfMode, &c.spaceMode, &c.altNetMode, &c.ignoreMode, &c.arnavMode, &c.ownGps1,
                      &c.ownGps2, &c.junkFilter, &c.directOnly, &c.pointerOn})
      mix += *flag ? '1' : '0';
    Trace("settings " + mix + " zone " + std::to_string(c.timeZone) + " mode " +
          std::to_string(s_->tables.stationMode));
  }

  void NewStation() {
    s_ = std::make_unique<Station>();
    s_->manualClock.Set(wall_);
    s_->dir.SetHome(home_);
    auto port = std::make_unique<MemorySerial>();
    port_ = port.get();
    s_->radio.port = std::move(port);
    auto pointer = std::make_unique<MemorySerial>();
    pointer_ = pointer.get();
    s_->pointerPort = std::move(pointer);
    waiter_ = std::make_unique<SoakWaiter>(s_->manualClock, s_->keys, rng_, keyPool_);
    s_->waiter = waiter_.get();
  }

  std::string StartStationOnce(const std::string& commandLine) {
    // A first run without a settings file asks for a callsign: it is typed.
    s_->keys.PushText("N0TEST\r");
    waiter_->BeginTurn();
    watchdog_->Begin("start-up, command line \"" + commandLine + "\"");
    std::string failure;
    try {
      StartStation(*s_, commandLine);
    } catch (const SoakHang& h) {
      failure = "hang at start-up: " + h.what;
    } catch (const FatalStationError& e) {
      failure = "the error trap ended the station at start-up with error " + std::to_string(e.errorNumber);
    }
    watchdog_->End();
    waiter_->EndTurn();
    s_->keys.Clear();
    return failure;
  }

  // Damages one of the files the station reads at start-up or on command;
  // what it held is kept, so the next start after this one gets it back.
  void DamageAFile() {
    const char* names[] = {"SYSTEM/HORIZON.DAT", "VLK.ORB", "BAKS/BACKUP.TRK", "MAPLIST.TRK", "CFIGTK.VLK",
                           "SYSTEM/DXcalls.dat"};
    const std::string name = names[rng_.Below(std::size(names))];
    const fs::path file = home_ / name;
    if (!undo_.count(name)) {
      undo_[name] = fs::exists(file) ? std::optional<std::string>(e2e::ReadText(file)) : std::nullopt;
    }
    std::string text = e2e::ReadText(file);
    if (text.empty()) {
      for (int i = 0; i < 20; ++i) text += Mutate(rng_, rng_.Pick(lines_)) + "\r\n";
    }
    std::istringstream in(text);
    std::string out;
    for (std::string row; std::getline(in, row);) {
      if (rng_.Chance(0.1)) row = Mutate(rng_, row);
      if (rng_.Chance(0.02)) row = Garbage(rng_);
      out += row + "\n";
    }
    if (rng_.Chance(0.2)) out.resize(rng_.Below(out.size() + 1));
    Trace("damage " + file.string());
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << out;
  }

  void UndoDamage() {
    for (const auto& [name, text] : undo_) {
      if (text) {
        std::ofstream(home_ / name, std::ios::binary) << *text;
      } else {
        fs::remove(home_ / name);
      }
    }
    undo_.clear();
  }

  // The station is stopped (as by a power cut) and started again on damaged files.
  std::string RestartOnDamagedFiles() {
    UndoDamage();
    for (std::size_t n = 1 + rng_.Below(2); n > 0; --n) DamageAFile();
    ++restarts;
    return StartOne(Damage::Keep);
  }

  std::string RandomCall() {
    std::string call(1, static_cast<char>('K' + rng_.Below(3)));
    if (rng_.Chance(0.5)) call += static_cast<char>('A' + rng_.Below(26));
    call += static_cast<char>('0' + rng_.Below(10));
    for (std::size_t n = 1 + rng_.Below(3); n > 0; --n) call += static_cast<char>('A' + rng_.Below(26));
    if (rng_.Chance(0.3)) call += "-" + std::to_string(rng_.Below(16));
    return call;
  }

  std::string Inputs() {
    std::string feed;
    const std::size_t n = 1 + rng_.Below(8);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t kind = rng_.Below(100);
      if (kind < 30) {
        std::string k = rng_.Chance(0.5) ? rng_.Pick(ScreenKeys()) : rng_.Pick(keyPool_);
        if (rng_.Chance(0.02)) k = std::string(1, '\0') + static_cast<char>(rng_.Below(256));  // any scan code
        Trace("key " + k);
        s_->keys.Push(k);
        ++keysPushed;
      } else if (kind < 38) {
        const std::string text(1 + rng_.Below(10), static_cast<char>('0' + rng_.Below(10)));
        Trace("text " + text);
        s_->keys.PushText(text);
        keysPushed += static_cast<long>(text.size());
      } else if (kind < 50) {
        feed += rng_.Pick(lines_) + "\r";
      } else if (kind < 60) {
        // Many stations, more than the tables hold, so full tables drop their oldest.
        std::string line = rng_.Pick(lines_);
        const std::size_t gt = line.find('>');
        if (gt != std::string::npos) line.replace(0, gt, RandomCall());
        feed += line + "\r";
      } else if (kind < 64) {
        // Pointing-device packets: a mark byte (192 and up) and two more, or noise.
        std::string bytes;
        for (std::size_t b = 0, n = 3 * (1 + rng_.Below(4)); b < n; ++b)
          bytes += static_cast<char>(b % 3 == 0 && rng_.Chance(0.8) ? 192 + rng_.Below(64) : rng_.Below(256));
        Trace("pointer " + bytes);
        pointer_->Feed(bytes);
      } else if (kind < 92) {
        feed += Mutate(rng_, rng_.Pick(lines_)) + (rng_.Chance(0.9) ? "\r" : "");
      } else {
        feed += Garbage(rng_);
      }
    }
    if (!feed.empty()) {
      Trace("rx " + feed);
      port_->Feed(feed);
      ++linesFed;
    }
    return feed;
  }

  // What may keep the loop turning, for the failure messages.
  std::string State() const {
    return "TNC bytes waiting " + std::to_string(port_->BytesWaiting()) + ", keys waiting " +
           (s_->keys.Empty() ? "no" : "yes") + ", pushed key \"" + Shown(s_->core.pushedKey) + "\", fix pending " +
           std::to_string(s_->core.pendingFixTime ? s_->core.pendingFixTime->seconds : 0) + ", fast orbits " + std::to_string(s_->core.fastOrbits) +
           ", now " + std::to_string(s_->Mono().seconds) + ", last housekeeping " + std::to_string(s_->core.lastHousekeeping.seconds) +
           ", read-out pending " + std::to_string(s_->core.readoutPending) + " since " +
           std::to_string(s_->core.lastKeyTime.seconds) + ", last turn " + (lastWorked_ ? "worked" : "idle");
  }

  std::string Step() {
    ++steps;
    if (rng_.Chance(0.01)) return RestartOnDamagedFiles();
    const std::string feed = Inputs();
    // Then the station runs as the program runs it, for a while of station time.
    const double span = rng_.Chance(0.1) ? rng_.Uniform(30, 900) : rng_.Uniform(0, 8);
    const double until = s_->manualClock.WallSeconds() + span;
    long stepTurns = 0, turnsAtThisInstant = 0;
    double lastWall = s_->manualClock.WallSeconds();
    while (s_->manualClock.WallSeconds() < until) {
      const std::string context = "step " + std::to_string(steps) + ", screen " + std::string(ScreenModeName(s_->core.screenMode)) +
                                  ", last input: " + Shown(feed.substr(0, 400));
      waiter_->BeginTurn();
      watchdog_->Begin(context);
      bool worked = false;
      try {
        worked = LoopTurn(*s_);
        lastWorked_ = worked;
      } catch (const SoakHang& h) {
        watchdog_->End();
        waiter_->EndTurn();
        return "hang: " + h.what + " (" + context + ")";
      } catch (const FatalStationError& e) {
        // The error trap ended the run in order; the program would stop here.
        Trace("fatal " + std::to_string(e.errorNumber));
        watchdog_->End();
        waiter_->EndTurn();
        return "the error trap ended the station with error " + std::to_string(e.errorNumber) + " (" + context + ")";
      }
      watchdog_->End();
      waiter_->EndTurn();
      ++turns;
      ++stepTurns;
      screensSeen.insert(std::string(ScreenModeName(s_->core.screenMode)));
      labelsSeen.insert(s_->core.statusLabel);
      mostSatellites = std::max(mostSatellites, s_->sat.satsLoaded);
      if (s_->core.quit) {
        if (trace_) std::fprintf(stderr, "soak %ld: the station ended; its screen:\n%s\n", steps,
                                 s_->screen.VisibleTextDump().c_str());
        ++restarts;
        return StartOne();
      }
      if (!worked && s_->keys.Empty()) SleepUntilNextEvent(*s_);
      // A loop that turns on and on while its clock stands still is spinning.
      if (s_->manualClock.WallSeconds() != lastWall) {
        lastWall = s_->manualClock.WallSeconds();
        turnsAtThisInstant = 0;
      } else if (++turnsAtThisInstant > kMostTurnsAtOneInstant) {
        return "busy loop: " + std::to_string(turnsAtThisInstant) + " turns without the clock moving (" + State() +
               ", " + context + ")";
      }
      if (stepTurns > kMostTurnsPerStep + static_cast<long>(span * kMostTurnsPerSecond)) {
        return "busy loop: " + std::to_string(stepTurns) + " turns in " + std::to_string(span) +
               " s of station time (" + State() + ", " + context + ")";
      }
    }
    return "";
  }

  // Every key and every line given in a step takes at most a turn of its own;
  // past that the loop has no reason to turn without sleeping.
  static constexpr long kMostTurnsAtOneInstant = 2000;
  static constexpr long kMostTurnsPerStep = 3000;
  // The fast orbit preview turns every few tenths of a second; nothing else
  // wakes the loop that often.
  static constexpr long kMostTurnsPerSecond = 50;

  fs::path home_;
  SoakRng rng_;
  std::vector<std::string> keyPool_;
  std::vector<std::string> lines_;
  bool trace_;
  std::unique_ptr<Station> s_;
  std::unique_ptr<SoakWaiter> waiter_;
  MemorySerial* port_ = nullptr;
  MemorySerial* pointer_ = nullptr;
  std::map<std::string, std::string> pristine_;
  std::map<std::string, std::optional<std::string>> undo_;
  static constexpr const char* kRestoredFiles[] = {"MAPLIST.TRK", "CFIGTK.VLK"};
  RealTimeWatchdog* watchdog_ = nullptr;
  double wall_ = 0, startWall_ = 0, simulatedSeconds_ = 0;
  bool lastWorked_ = false;
};

class SoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velk-soak-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure() && !std::getenv("VELK_SOAK_TRACE")) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SoakTest, RandomKeysLinesAndFilesNeverCrashHangOrSpinTheStation) {
  const double realSeconds = EnvNumber("VELK_SOAK_SECONDS", 4);
  const auto seed = static_cast<std::uint64_t>(EnvNumber("VELK_SOAK_SEED", 20261215));
  Soak soak(dir_ / "home", seed);
  const std::string failure = soak.Run(realSeconds);
  EXPECT_EQ(failure, "") << "seed " << seed << " (rerun with VELK_SOAK_SEED=" << seed
                         << " VELK_SOAK_TRACE=1 for the inputs)";
  std::string screens;
  for (const std::string& m : soak.screensSeen) screens += " " + m;
  std::string labels;
  for (const std::string& l : soak.labelsSeen) labels += " [" + Shown(l) + "]";
  std::printf("soak: packet labels:%s; satellites loaded: %d\n", labels.c_str(), soak.mostSatellites);
  std::printf("soak: seed %llu, %ld steps, %ld turns, %ld keys, %ld feeds, %ld restarts, %.0f s of station time; screens:%s\n",
              static_cast<unsigned long long>(seed), soak.steps, soak.turns, soak.keysPushed, soak.linesFed,
              soak.restarts, soak.SimulatedSeconds(), screens.c_str());
  // The mix must actually reach the station's screens, not stall on one.
  EXPECT_GE(soak.screensSeen.size(), 5u) << screens;
}


// The same mix through the real program: random scripts run headless on the
// script TNC. This also soaks what only the program has (its script waiter,
// its start-up from the command line, its sanitizer-built binary as a whole).
std::string ScriptKeyCommand(SoakRng& r, const std::vector<std::string>& keyPool) {
  static const std::vector<std::string> named = {
      "Enter", "Esc", "Tab", "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn",
      "Ctrl-PgUp", "Ctrl-PgDn", "Insert", "Delete", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  if (r.Chance(0.25)) return "key " + r.Pick(named);
  if (r.Chance(0.15)) return std::string("key Alt-") + static_cast<char>('A' + r.Below(26));
  const std::string& k = r.Pick(keyPool);
  if (k.size() != 1) return "key F1";
  return "type " + ScriptEscaped(k);
}

std::string RandomScript(SoakRng& r, std::size_t commands, const fs::path& dumps) {
  const std::vector<std::string> keyPool = KeyPool();
  const std::vector<std::string> lines = LineShapes();
  std::string script = "type N0TEST\nkey Enter\nwait 3\n";
  for (std::size_t i = 0; i < commands; ++i) {
    const std::size_t kind = r.Below(100);
    if (kind < 35) {
      script += ScriptKeyCommand(r, keyPool) + "\n";
    } else if (kind < 50) {
      script += "type " + ScriptEscaped(r.Pick(ScreenKeys()).size() == 1 ? r.Pick(ScreenKeys()) : "?") + "\n";
    } else if (kind < 65) {
      script += "rx " + ScriptEscaped(r.Pick(lines)) + "\n";
    } else if (kind < 85) {
      script += "rx " + ScriptEscaped(Mutate(r, r.Pick(lines))) + "\n";
    } else if (kind < 88) {
      script += "rx " + ScriptEscaped(Garbage(r)) + "\n";
    } else if (kind < 99) {
      script += "wait " + std::to_string(r.Chance(0.1) ? r.Uniform(30, 1200) : r.Uniform(0, 6)) + "\n";
    } else {
      script += "screen " + (dumps / ("dump" + std::to_string(i) + ".txt")).string() + "\n";
    }
  }
  return script + "wait 10\n";
}

TEST_F(SoakTest, RandomScriptsThroughTheRealProgramEndCleanly) {
  const double realSeconds = EnvNumber("VELK_SOAK_SECONDS", 3);
  const auto seed = static_cast<std::uint64_t>(EnvNumber("VELK_SOAK_SEED", 20261215));
  SoakRng r(seed);
  const auto start = std::chrono::steady_clock::now();
  int runs = 0;
  do {
    const fs::path home = dir_ / ("home" + std::to_string(runs));
    e2e::MakeConfiguredHome(home, 39.75, 105.0, 64);
    const fs::path script = dir_ / ("run" + std::to_string(runs) + ".vs");
    std::ofstream(script, std::ios::binary) << RandomScript(r, 400, dir_);
    const fs::path out = dir_ / ("run" + std::to_string(runs) + ".out");
    // A hang would never end the run: `timeout` ends it and the test says so.
    const std::string cmd = "timeout 120 " + std::string(VELK_BINARY) + " --headless --home " + home.string() +
                            " --clock \"12-15-2026 23:40:00\" --tnc script --script " + script.string() + " > " +
                            out.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string output = e2e::ReadText(out);
    EXPECT_EQ(rc, 0) << "run " << runs << " of seed " << seed << (rc == 124 ? " hung" : "") << "; script "
                     << script << ":\n" << output.substr(0, 4000);
    if (rc != 0) break;
    fs::remove_all(home);
    ++runs;
  } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < realSeconds);
  std::printf("soak: %d scripted runs of the program\n", runs);
}

}  // namespace
}  // namespace velk
