// The station directory: every DOS file name the station uses
// ("\CFIGTK.VLK", "SYSTEM\initTAPR.tnc", "BAKS\*.*") maps to a file under the
// station home, with backslashes as separators and names matched without
// regard to case. Nothing outside the home is ever reached: a name that would
// climb out of it, or that is absolute on the host, is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class StationDir {
 public:
  StationDir() = default;
  explicit StationDir(std::filesystem::path home) : home_(std::move(home)) {}
  const std::filesystem::path& Home() const { return home_; }
  void SetHome(std::filesystem::path home) { home_ = std::move(home); }

  // The host path for a DOS name: existing components are matched without
  // regard to case, missing ones keep the given spelling. nullopt when the
  // name leaves the station directory or is empty.
  std::optional<std::filesystem::path> Resolve(std::string_view dosName) const;

  bool Exists(std::string_view dosName) const;
  // Whole-file reads and writes. A write goes to a temporary file that is
  // renamed over the old one, so a failed write never destroys it.
  std::optional<std::string> ReadFile(std::string_view dosName) const;
  bool WriteFile(std::string_view dosName, std::string_view contents) const;
  bool AppendFile(std::string_view dosName, std::string_view contents) const;
  bool Remove(std::string_view dosName) const;
  bool MakeDir(std::string_view dosName) const;
  // Names (as stored, without directory) matching a DOS pattern such as
  // "BAKS\*.TRK" or "*.*", sorted.
  std::vector<std::string> List(std::string_view dosPattern) const;

 private:
  std::filesystem::path home_;
};

// Splits a file's contents into lines, accepting CR LF, LF or CR endings.
std::vector<std::string> SplitLines(std::string_view contents);

}  // namespace velk
