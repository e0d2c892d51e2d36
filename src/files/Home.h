// The station directory on first and later starts: created when missing and
// filled with the data files the station ships (help texts, TNC command
// files, maps). Files already there are never overwritten, so the operator's
// own edits survive an update.
//
// The shipped data is one folder, laid out the same wherever it lives (the
// installed share/velk, $VELK_DATA, the source tree's data folder):
//   station/    what a new station directory is filled with
//   generated/  the generated world maps (MAPLIST.TRK and MAPS/), when made
//   demo/       the demonstration traffic, demo.cap
// Only the contents of station/ and generated/ go into a station directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velk {

// Creates `home` with its subdirectories and copies every file of the
// shipped directories that `home` lacks. Returns an error text, empty on success.
std::string PrepareHome(const std::filesystem::path& home,
                        const std::vector<std::filesystem::path>& shipped);

// The file a build writes beside its programs, naming the source tree's data
// folder: a program run from its build tree finds the data through it, an
// installed copy (which has no such file) never looks into a source tree.
inline constexpr const char* kBuildTreeDataFile = "velk-build-data.txt";

// Where the installed data lies, seen from the installed program's folder.
inline constexpr const char* kInstalledDataFromBin = "../share/velk";

struct ShippedData {
  std::filesystem::path dir;       // the data folder; empty when none was found
  std::vector<std::string> tried;  // each place looked at, with why it was passed over

  bool Found() const { return !dir.empty(); }
  // The folders whose contents fill a station directory.
  std::vector<std::filesystem::path> HomeSources() const;
  std::filesystem::path DemoCapture() const;
  // For the operator when nothing was found: every place tried and how to fix it.
  std::string NotFoundText() const;
};

// Looks, in order, at `velkData` (the value of $VELK_DATA; empty when unset),
// kInstalledDataFromBin beside `executable`, and the build tree named by
// kBuildTreeDataFile beside `executable`. A VELK_DATA that is set but holds no
// station/ folder is not passed over: the operator asked for that folder.
ShippedData FindShippedData(const std::string& velkData, const std::filesystem::path& executable);

// The same for this process: $VELK_DATA and /proc/self/exe.
ShippedData FindShippedData();

// Where the station directory is: `chosen` (--home or $VELK_HOME) when
// given, else `userHome`/.local/share/velk-station (velk-demo for the demo),
// never the data folder nor a folder inside it or around it: an install to
// ~/.local puts the data in ~/.local/share/velk, and removing a station
// directory must never take the program's files with it. A station of an
// older version in ~/.local/share/velk (then the default) that is no data
// folder is used on; one that has become the data folder is named in
// `notice`, with how to move it.
struct HomeChoice {
  std::filesystem::path dir;
  std::string error;   // the directory cannot be used (it clashes with the data)
  std::string notice;  // for the operator's error output, "" none
};
HomeChoice ChooseStationHome(const std::string& chosen, const std::string& userHome, bool demo,
                             const std::filesystem::path& dataDir);

// For callers that need no message: the folders that fill a station
// directory (none when the data was not found), and the demo traffic.
std::vector<std::filesystem::path> ShippedDataDirs();
// A program installed or built beside this one (the map generator); empty
// when there is none.
std::filesystem::path ProgramBesideThisOne(const std::string& name);
std::filesystem::path DemoCapturePath();

}  // namespace velk
