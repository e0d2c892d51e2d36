// A soak of the real program on a network feed: serves a feed on the
// loopback address at a steady rate of position reports from stations that
// move with every report, runs the station headless on it, samples its
// resident memory, and at the end checks that every move the station heard
// is in one of its history files.
//
//   velk_soak --velk PATH [--seconds N] [--rate LINES_PER_SECOND] [--stations N] [--work DIR] [--maps DIR]
//
// The station's directory is made from --maps (a directory with a map list
// and maps; the small map of the tests by default) and a configuration of
// its own, with logging on.
//
// Every report moves its station to a place it never had before, so each one
// is a track record. After the run the feed stops, the station is given time
// to take what is still in the buffers, and is ended with a terminate signal
// (which saves its backup and history). Prints the figures; the exit status
// is 0 when the memory after the first minute stayed within 20 % of what it
// was at the first minute, no move is missing
// from the history files and the station ended cleanly. A run shorter than
// three minutes measures from its first third instead of the first minute.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Station.h"
#include "files/Config.h"
#include "platform/Serial.h"
#include "stations/Tables.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr,
               "usage: velk_soak --velk PATH [--seconds N] [--rate LINES_PER_SECOND] [--stations N] [--work DIR] "
               "[--maps DIR]\n");
  return 2;
}

// Positions in hundredths of a minute. Report k of a station: its latitude
// steps 0.05' per report through 2,000 places, its longitude 0.05' on
// every round, so no two reports of a station share a place and each is a
// move beyond the station's filter.
constexpr int kLatBase = 38 * 6000;
constexpr int kLonBase = 104 * 6000;
constexpr int kStep = 5;
constexpr int kLatPlaces = 2000;

std::string Call(int station) {
  char text[16];
  std::snprintf(text, sizeof text, "SK%04d", station);
  return text;
}

std::string Angle(int hundredths, int degreeDigits, char hemisphere) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d%02d.%02d%c", degreeDigits, hundredths / 6000, hundredths % 6000 / 100,
                hundredths % 100, hemisphere);
  return text;
}

std::string Report(int station, long k) {
  const int lat = kLatBase + static_cast<int>(k % kLatPlaces) * kStep;
  const int lon = kLonBase + static_cast<int>(k / kLatPlaces) * kStep + station * 50;
  return Call(station) + ">APRS,TCPIP*,qAC,T2SOAK:!" + Angle(lat, 2, 'N') + "/" + Angle(lon, 3, 'W') +
         ">soak station\r\n";
}

// Parses "DDMM.mmN" / "DDDMM.mmW" back into hundredths of a minute; -1 when malformed.
int ParseAngle(const std::string& text, int degreeDigits) {
  if (static_cast<int>(text.size()) != degreeDigits + 6 || text[static_cast<std::size_t>(degreeDigits) + 2] != '.') {
    return -1;
  }
  int degrees = 0, minutes = 0, hundredths = 0;
  for (int i = 0; i < degreeDigits + 5; ++i) {
    if (i == degreeDigits + 2) continue;
    const char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return -1;
    const int d = c - '0';
    if (i < degreeDigits) {
      degrees = degrees * 10 + d;
    } else if (i < degreeDigits + 2) {
      minutes = minutes * 10 + d;
    } else {
      hundredths = hundredths * 10 + d;
    }
  }
  return degrees * 6000 + minutes * 100 + hundredths;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// A configured station (no first-run questions) on the small map of the
// tests, looking at the soak's area, with logging on.
bool MakeHome(const fs::path& home, const fs::path& from) {
  std::error_code error;
  fs::copy(from, home, fs::copy_options::recursive, error);
  if (error) return false;
  velk::Station s;
  s.dir.SetHome(home);
  velk::LoadConfigDefaults(s, "");
  s.cfg.ownCall = "N0SOAK   ";
  s.tables.Posits[0].record = velk::ReadPositRecord(velk::NewPositRecord(velk::Call10("N0SOAK"), s.tables.rxStamp));
  s.tables.Beacons[0].record = velk::ReadBeaconRecord(velk::NewBeaconRecord(velk::Call10("N0SOAK"), s.tables.rxStamp, "Soak station"));
  s.cfg.tncPortOn = -1;
  s.cfg.tncPortName = "COM1:";
  s.cfg.logOn = -1;
  s.map.mapCentreLat = 39;
  s.map.mapCentreLon = 104.5;
  s.map.viewRange = 256;
  std::ofstream(home / "CFIGTK.VLK", std::ios::binary) << velk::ConfigFileText(s);
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string velk, work;
  std::string maps = std::string(VELK_SOURCE_DIR) + "/tests/e2e/fixtures/home";
  double seconds = 60, rate = 2000;
  int stations = 100;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--velk" && (v = value())) {
      velk = v;
    } else if (a == "--maps" && (v = value())) {
      maps = v;
    } else if (a == "--work" && (v = value())) {
      work = v;
    } else if (a == "--seconds" && (v = value())) {
      seconds = std::atof(v);
    } else if (a == "--rate" && (v = value())) {
      rate = std::atof(v);
    } else if (a == "--stations" && (v = value())) {
      stations = std::atoi(v);
    } else {
      return Usage();
    }
  }
  if (velk.empty() || !(seconds > 0) || !(rate > 0) || stations < 1 || stations > 9999) return Usage();
  const bool ownWork = work.empty();
  if (ownWork) work = (fs::temp_directory_path() / ("velk-soak-" + std::to_string(::getpid()))).string();
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path home = fs::path(work) / "home";
  if (!MakeHome(home, maps)) {
    std::fprintf(stderr, "velk_soak: cannot make a station directory from %s\n", maps.c_str());
    return 1;
  }

  std::unique_ptr<velk::TcpListener> listener = velk::TcpListener::Listen(0);
  if (!listener) {
    std::fprintf(stderr, "velk_soak: cannot listen on the loopback address\n");
    return 1;
  }
  const std::string link = "net:127.0.0.1:" + std::to_string(listener->Port());

  const pid_t pid = fork();
  if (pid == 0) {
    const std::string out = (fs::path(work) / "velk.out").string();
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    const int none = ::open("/dev/null", O_RDONLY);
    dup2(none, 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Freed memory waits in AddressSanitizer's quarantine before reuse; a
    // small one lets the bound show in a sanitized build too.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=4";
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    // The feed alone: "--tnc none" keeps the home's configured radio closed.
    execl(velk.c_str(), velk.c_str(), "--headless", "--home", home.c_str(), "--tnc", link.c_str(), "--tnc", "none",
          static_cast<char*>(nullptr));
    _exit(127);
  }

  std::unique_ptr<velk::FdStream> station = listener->Accept(60);
  if (!station) {
    std::fprintf(stderr, "velk_soak: the station never connected\n");
    ::kill(pid, SIGKILL);
    return 1;
  }
  const int fd = station->Fd();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  WriteAll(fd, "# velk_soak feed\r\n");
  // What the station sends (its login, nothing else without a passcode) is read and dropped.
  std::atomic<bool> done{false};
  std::thread reader([&] {
    velk::FdStream in(::dup(fd));
    while (!done && !in.PeerClosed()) in.Read(0.2);
  });

  // The feed, in slices of 50 ms; the memory is sampled every 5 s.
  std::vector<long> sent(static_cast<std::size_t>(stations), 0);
  long lines = 0;
  long firstMinuteKb = -1, mostKb = 0, firstKb = -1;
  std::vector<std::pair<double, long>> samples;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double nextSample = 5;
  // The memory is compared with what it was after the first minute (after
  // the first third of a run shorter than three minutes).
  const double reference = std::min(60.0, seconds / 3);
  bool linkOk = true;
  for (double now = 0; (now = elapsed()) < seconds && linkOk;) {
    const long due = static_cast<long>(now * rate);
    std::string batch;
    for (; lines < due; ++lines) {
      const int j = static_cast<int>(lines % stations);
      batch += Report(j, sent[static_cast<std::size_t>(j)]++);
    }
    if (!batch.empty()) linkOk = WriteAll(fd, batch);
    if (now >= nextSample) {
      nextSample += 5;
      const long kb = ResidentKb(pid);
      samples.emplace_back(now, kb);
      if (firstKb < 0) firstKb = kb;
      if (now >= reference && firstMinuteKb < 0) firstMinuteKb = kb;
      if (firstMinuteKb >= 0) mostKb = std::max(mostKb, kb);
      std::printf("%7.0f s  %9ld lines  %8ld kB resident\n", now, lines, kb);
      std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double sendSeconds = elapsed();
  // What is still in the buffers is taken in a moment; then the station ends
  // as a terminate signal ends it, saving its backup and history.
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const long endKb = ResidentKb(pid);
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < 1200 && ::waitpid(pid, &status, WNOHANG) != pid; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  done = true;
  reader.join();
  const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;

  // Every move sent must be in a history file.
  std::vector<std::vector<bool>> found(static_cast<std::size_t>(stations));
  for (int j = 0; j < stations; ++j) found[static_cast<std::size_t>(j)].assign(static_cast<std::size_t>(sent[static_cast<std::size_t>(j)]), false);
  long files = 0;
  if (fs::exists(home / "HSTS")) {
    for (const auto& entry : fs::directory_iterator(home / "HSTS")) {
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      for (std::string line; std::getline(in, line);) {
        if (line.size() < 43 || line.compare(0, 2, "SK") != 0) continue;
        const int j = std::atoi(line.c_str() + 2);
        if (j < 0 || j >= stations) continue;
        const int lat = ParseAngle(line.substr(25, 8), 2);
        const int lon = ParseAngle(line.substr(34, 9), 3);
        if (lat < kLatBase || lon < 0) continue;
        const long round = (lon - kLonBase - j * 50) / kStep;
        const long k = round * kLatPlaces + (lat - kLatBase) / kStep;
        auto& seen = found[static_cast<std::size_t>(j)];
        if (k >= 0 && k < static_cast<long>(seen.size())) seen[static_cast<std::size_t>(k)] = true;
      }
    }
  }
  long missing = 0;
  for (const auto& seen : found) missing += std::count(seen.begin(), seen.end(), false);

  const double growth = firstMinuteKb > 0 ? static_cast<double>(mostKb) / static_cast<double>(firstMinuteKb) : 0;
  std::printf("lines sent: %ld in %.0f s (%.0f a second, %.0f asked)\n", lines, sendSeconds, lines / sendSeconds, rate);
  std::printf("resident memory: %ld kB at 5 s, %ld kB at %.0f s, at most %ld kB after it (%+.1f %%), %ld kB at the end\n",
              firstKb, firstMinuteKb, reference, mostKb, firstMinuteKb > 0 ? (growth - 1) * 100 : 0.0, endKb);
  std::printf("track records: %ld sent, %ld missing from the %ld history files\n", lines, missing, files);
  std::printf("station ended: %s\n", ended ? "cleanly" : "with an error (see velk.out)");
  const bool memoryHeld = firstMinuteKb < 0 || growth <= 1.2;
  const bool ok = ended && missing == 0 && memoryHeld && linkOk;
  if (!ok) std::printf("velk_soak: FAILED (work directory kept: %s)\n", work.c_str());
  if (ok && ownWork) fs::remove_all(work);
  return ok ? 0 : 1;
}
