/*
 * Finds the shipped data folder, settles where the station directory goes, and fills that
 * directory with whatever it lacks. ShippedData links the steps: FindShippedData sets its dir or
 * notes in tried why a place failed, and HomeSources turns dir into the list that PrepareHome
 * copies from. ChooseStationHome takes a data folder too, to keep the two trees apart. No result
 * is kept between calls, so ShippedDataDirs and DemoCapturePath each search again.
 */
#include "files/Home.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace velk {

namespace fs = std::filesystem;

namespace {

// A shipped folder that is absent counts as success, since generated/ may not have been made. The
// walk reaches a folder before its contents, so the target's parent exists when a file is copied.
// The first error ends it, leaving earlier copies in place.
std::string CopyMissing(const fs::path& home, const fs::path& shipped) {
  std::error_code ec;
  if (shipped.empty() || !fs::is_directory(shipped)) return "";
  for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The path below the shipped folder is kept: station/README/a.txt goes to README/a.txt in the
    // home.
    const fs::path rel = fs::relative(it->path(), shipped, ec);
    if (ec) break;
    const fs::path target = home / rel;
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file() && !fs::exists(target)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) return "cannot copy " + it->path().string() + ": " + ec.message();
  }
  // A failed step also ends the loop, so ec tells a finished walk from a broken one.
  return ec ? "cannot read " + shipped.string() + ": " + ec.message() : "";
}

// A data folder is recognised by its station files; the maps and the demo
// are optional (a build without generated maps still runs the station).
bool IsDataFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "station", ec);
}

// Asked only after IsDataFolder has said no, so the last answer needs no test of its own.
std::string WhyNot(const fs::path& dir) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return "not there";
  if (!fs::is_directory(dir, ec)) return "not a folder";
  return "no station/ folder in it";
}

// The first line of the build tree's note, without its line end.
std::string ReadBuildTreeNote(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // getline drops only the "\n"; the loop below takes "\r" and spaces off the end, so "/src/data
  // \r\n" gives "/src/data".
  if (!in || !std::getline(in, line)) return "";
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

std::string PrepareHome(const fs::path& home, const std::vector<fs::path>& shipped) {
  std::error_code ec;
  fs::create_directories(home, ec);
  if (ec) return "cannot create the station directory " + home.string() + ": " + ec.message();
  for (const char* sub : {"BAKS", "LOGS", "HSTS", "MAPS", "SYSTEM", "README"}) {
    fs::create_directories(home / sub, ec);
    if (ec) return "cannot create " + (home / sub).string() + ": " + ec.message();
  }
  for (const fs::path& dir : shipped) {
    // The order of the folders matters: when two hold the same relative path, the earlier one's
    // file is kept, because the later copy finds it there.
    if (std::string e = CopyMissing(home, dir); !e.empty()) return e;
  }
  return "";
}

std::vector<fs::path> ShippedData::HomeSources() const {
  if (!Found()) return {};
  return {dir / "station", dir / "generated"};
}

fs::path ShippedData::DemoCapture() const { return Found() ? dir / "demo" / "demo.cap" : fs::path(); }

std::string ShippedData::NotFoundText() const {
  std::string text = "the files the station ships (help texts, TNC command files, maps) were not found; looked at:\n";
  for (const std::string& place : tried) text += "  " + place + "\n";
  text += "Set VELK_DATA to a folder laid out as share/velk (station/, generated/, demo/), "
          "or install the program again.\n";
  return text;
}

// Test Found(), not tried, for the outcome: a folder found beside the program still leaves
// "$VELK_DATA: not set" in tried.
ShippedData FindShippedData(const std::string& velkData, const fs::path& executable) {
  ShippedData r;
  std::error_code ec;
  if (!velkData.empty()) {
    fs::path dir = fs::absolute(velkData, ec).lexically_normal();
    if (ec) dir = velkData;  // no working directory to resolve against: as given
    if (IsDataFolder(dir)) {
      r.dir = dir;
    } else {
      r.tried.push_back("$VELK_DATA " + dir.string() + ": " + WhyNot(dir));
    }
    return r;
  }
  r.tried.push_back("$VELK_DATA: not set");
  if (executable.empty()) {
    r.tried.push_back("beside the program: its own path is unknown (/proc/self/exe cannot be read)");
    return r;
  }
  const fs::path bin = executable.parent_path();
  // A program in /opt/velk/bin looks in /opt/velk/share/velk.
  const fs::path installed = (bin / kInstalledDataFromBin).lexically_normal();
  if (IsDataFolder(installed)) {
    r.dir = installed;
    return r;
  }
  r.tried.push_back(installed.string() + " (installed beside " + executable.string() + "): " + WhyNot(installed));

  const fs::path note = bin / kBuildTreeDataFile;
  if (!fs::exists(note, ec)) {
    r.tried.push_back("the build tree: not run from one (no " + note.string() + ")");
    return r;
  }
  const std::string named = ReadBuildTreeNote(note);
  if (named.empty()) {
    r.tried.push_back("the build tree: " + note.string() + " names no folder");
  } else if (IsDataFolder(named)) {
    r.dir = fs::path(named).lexically_normal();
  } else {
    r.tried.push_back("the build tree's data " + named + " (named in " + note.string() + "): " + WhyNot(named));
  }
  return r;
}

ShippedData FindShippedData() {
  const char* env = std::getenv("VELK_DATA");
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // An unset variable and an empty one count the same. An unreadable link becomes an empty path,
  // which ends the search after $VELK_DATA.
  return FindShippedData(env ? env : "", ec ? fs::path() : self);
}

namespace {

// Whether one folder is the other or lies inside it.
bool Within(const fs::path& inner, const fs::path& outer) {
  // Compared name by name, not as text: /a/velk-station is not inside /a/velk, though its text
  // begins with it.
  const fs::path a = inner.lexically_normal(), b = outer.lexically_normal();
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  // Links are resolved in the part of the path that exists and the rest is kept, so a station
  // directory not yet created can be compared too.
  const fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : c;
}

}  // namespace

// dir is filled in even when error is set, so look at error before using it.
HomeChoice ChooseStationHome(const std::string& chosen, const std::string& userHome, bool demo,
                             const fs::path& dataDir) {
  HomeChoice r;
  const fs::path base = fs::path(userHome.empty() ? "." : userHome) / ".local/share";
  if (!chosen.empty()) {
    r.dir = chosen;
  } else if (demo) {
    r.dir = base / "velk-demo";
  } else {
    r.dir = base / "velk-station";
    const fs::path old = base / "velk";
    std::error_code ec;
    // Once the new directory exists the old one is no longer looked at, so the notice stops as
    // well.
    if (!fs::exists(r.dir, ec) && fs::exists(old / "CFIGTK.VLK", ec)) {
      if (!IsDataFolder(old)) {
        r.dir = old;  // a station of an older version: it stays where it is
      } else {
        r.notice = "the station directory is now " + r.dir.string() + "; the settings in " + old.string() +
                   " (the installed data folder) are not used. To keep them, quit and move them: mkdir " +
                   r.dir.string() + " && mv " + (old / "CFIGTK.VLK").string() + " " + (old / "BAKS").string() + " " +
                   r.dir.string() + "/";
      }
    }
  }
  if (!dataDir.empty()) {
    const fs::path home = Canonical(r.dir), data = Canonical(dataDir);
    // Both directions count: with the data in ~/.local/share/velk, a home of ~/.local/share is
    // refused because it would contain the data.
    if (Within(home, data) || Within(data, home)) {
      r.error = "the station directory " + r.dir.string() + " and the folder of the shipped files " +
                dataDir.string() + " must not be one in the other; choose another with --home";
    }
  }
  return r;
}

std::vector<fs::path> ShippedDataDirs() { return FindShippedData().HomeSources(); }

fs::path DemoCapturePath() { return FindShippedData().DemoCapture(); }

std::filesystem::path ProgramBesideThisOne(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  const std::filesystem::path program = self.parent_path() / name;
  // Folders usually carry the execute permission too, so access alone would accept one.
  if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0) return {};
  return program;
}

}  // namespace velk
