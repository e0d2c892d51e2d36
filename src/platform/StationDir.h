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
  // regard to case, missing ones keep the given spelling. A drive letter
  // ("C:") is dropped and a leading "\" means the station directory itself;
  // an empty home means the working directory. ".." may climb back within the
  // home but never above it. nullopt when the name leaves the station
  // directory (by "..", a host path starting with "/", or a symbolic link
  // that points outside or nowhere), holds control characters or wildcards,
  // or is empty.
  std::optional<std::filesystem::path> Resolve(std::string_view dosName) const;

  bool Exists(std::string_view dosName) const;
  // Whole-file reads and writes. A write goes to a temporary file that is
  // renamed over the old one, so a failed write never destroys it.
  std::optional<std::string> ReadFile(std::string_view dosName) const;
  bool WriteFile(std::string_view dosName, std::string_view contents) const;
  bool AppendFile(std::string_view dosName, std::string_view contents) const;
  // A file that must not be there yet, spelled as given: written in full
  // beside its place and put there only if nothing of that name is, so no
  // file is ever replaced. False with LastError 58 when the name is taken.
  // The directory is found as Resolve finds it; the name itself is not
  // looked for in other spellings (that would read the whole directory).
  bool WriteNewFile(std::string_view dosName, std::string_view contents) const;
  static constexpr int kErrFileExists = 58;
  bool Remove(std::string_view dosName) const;
  bool MakeDir(std::string_view dosName) const;
  // Names (as stored, without directory) matching a DOS pattern such as
  // "BAKS\*.TRK" or "*.*", sorted.
  std::vector<std::string> List(std::string_view dosPattern) const;

  // Removes the temporary files a save left behind when the program was
  // killed during it: ours only (".velk-tmp-*"), anywhere under the home,
  // and only those older than `minAgeSeconds`, so a save another program on
  // the same home is making just now keeps its file. Returns how many went.
  int RemoveStaleTempFiles(double minAgeSeconds = 60) const;

  // The classic error number of the last operation that failed (0 after one
  // that succeeded): 53 file not found, 76 path not found, 64 bad file name,
  // 57 device I/O error. The error trap shows them as it always has.
  int LastError() const { return lastError_; }
  // Why the last operation failed, in words for the operator ("Permission
  // denied", "No space left on device", "no such directory"); "" after one
  // that succeeded.
  std::string LastReason() const;

 private:
  // `systemError` is the errno of the call that failed, 0 when the failure
  // is our own finding (a name outside the home, a missing directory).
  bool Fail(int number, int systemError = 0) const {
    lastError_ = number;
    systemError_ = systemError;
    return false;
  }

  std::filesystem::path home_;
  mutable int lastError_ = 0;
  mutable int systemError_ = 0;
};

// DOS wildcard match of one name component: "*" any run, "?" one character,
// without regard to case; "*.*" matches every name, with or without a dot.
bool DosMatch(std::string_view pattern, std::string_view name);

// Splits a file's contents into lines, accepting CR LF, LF or CR endings.
std::vector<std::string> SplitLines(std::string_view contents);

}  // namespace velk
