// The station directory on the host file system: DOS names in, host paths
// out, and the whole-file reads and writes the station's files are made of.
// Every name the operator types or a file holds goes through Resolve, so no
// name can reach outside the home.
#include "platform/StationDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velk {

namespace fs = std::filesystem;

namespace {

constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIo = 57;
constexpr int kErrBadFileName = 64;
constexpr int kErrPathNotFound = 76;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// True when `p` is `root` or lies below it (both already canonical).
bool Inside(const fs::path& p, const fs::path& root) {
  auto [rootEnd, pIt] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return rootEnd == root.end();
}

// The components of a DOS name after the drive and the separators are taken
// off, with "." dropped and ".." applied; nullopt when ".." climbs above the
// start or the name is not one the station may use.
std::optional<std::vector<std::string>> Components(std::string_view dosName) {
  std::string_view name = Trim(dosName);
  if (name.empty()) return std::nullopt;
  for (char c : name) {
    // Wildcards belong to listings; a file is never named with one.
    if (static_cast<unsigned char>(c) < 32 || c == 0x7f || c == '*' || c == '?') return std::nullopt;
  }
  // A host path such as "/etc/passwd" is not a station name; "\X" is.
  if (name.front() == '/') return std::nullopt;
  const bool hasDrive = name.size() >= 2 && name[1] == ':' &&
                        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (hasDrive) name.remove_prefix(2);

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view part = name.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// The entry of `dir` spelled like `name` without regard to case: the exact
// spelling when it exists, else the first such entry in sorted order.
std::optional<std::string> MatchEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / name, ec))) return name;
  std::optional<std::string> best;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  return best;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<fs::path> StationDir::Resolve(std::string_view dosName) const {
  const std::optional<std::vector<std::string>> parts = Components(dosName);
  if (!parts) return std::nullopt;

  std::error_code ec;
  const fs::path home = home_.empty() ? fs::current_path(ec) : home_;
  if (ec) return std::nullopt;
  const fs::path root = fs::weakly_canonical(home, ec);
  if (ec) return std::nullopt;

  fs::path result = home;
  bool matching = true;  // false once a component does not exist yet
  for (const std::string& part : *parts) {
    std::string spelled = part;
    if (matching) {
      if (std::optional<std::string> found = MatchEntry(result, part)) {
        spelled = *found;
      } else {
        matching = false;
      }
    }
    result /= spelled;
    if (matching && fs::is_symlink(fs::symlink_status(result, ec))) {
      // A link may lead elsewhere inside the home, never outside it, and a
      // dangling one could make a later create land anywhere.
      const fs::path target = fs::canonical(result, ec);
      if (ec || !Inside(target, root)) return std::nullopt;
    }
  }
  const fs::path resolved = fs::weakly_canonical(result, ec);
  if (ec || !Inside(resolved, root)) return std::nullopt;
  return result;
}

bool StationDir::Exists(std::string_view dosName) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) return Fail(kErrBadFileName);
  std::error_code ec;
  if (!fs::exists(*path, ec)) return Fail(kErrFileNotFound);
  lastError_ = 0;
  return true;
}

std::optional<std::string> StationDir::ReadFile(std::string_view dosName) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) {
    Fail(kErrBadFileName);
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) {
    Fail(fs::is_directory(path->parent_path(), ec) ? kErrFileNotFound : kErrPathNotFound);
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    Fail(kErrFileNotFound);
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    Fail(kErrDeviceIo);
    return std::nullopt;
  }
  lastError_ = 0;
  return std::move(contents).str();
}

namespace {

// The process's file-creation mask. The call that reads it also sets it, so
// it is put straight back; the station has one thread that makes files.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

bool StationDir::WriteFile(std::string_view dosName, std::string_view contents) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) return Fail(kErrBadFileName);
  std::error_code ec;
  const fs::path dir = path->parent_path();
  if (!fs::is_directory(dir, ec)) return Fail(kErrPathNotFound);
  if (fs::is_directory(*path, ec)) return Fail(kErrBadFileName);

  // The new contents go to a temporary file beside the old one, which is
  // replaced only once they are complete on disk.
  std::string temp = (dir / ".velk-tmp-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(kErrDeviceIo, errno);
  // A file replaced keeps its permissions; a new one gets what the user's
  // file-creation mask allows, as any file the program makes does (mkstemp
  // makes the temporary one private).
  struct stat old {};
  const mode_t mode = ::stat(path->c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  int systemError = 0;
  auto step = [&systemError](bool done) {
    if (!done && systemError == 0) systemError = errno;
    return done;
  };
  bool ok = step(::fchmod(fd, mode) == 0) && step(WriteAll(fd, contents)) && step(::fsync(fd) == 0);
  ok = step(::close(fd) == 0) && ok;
  if (ok) ok = step(::rename(temp.c_str(), path->c_str()) == 0);
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(kErrDeviceIo, systemError);
  }
  lastError_ = 0;
  return true;
}

bool StationDir::WriteNewFile(std::string_view dosName, std::string_view contents) const {
  const std::optional<std::vector<std::string>> parts = Components(dosName);
  if (!parts || parts->empty()) return Fail(kErrBadFileName);
  const std::string& name = parts->back();
  // The directory part, resolved as any name is ("." is the home itself).
  std::string dirName;
  for (std::size_t i = 0; i + 1 < parts->size(); ++i) dirName += (*parts)[i] + "\\";
  const std::optional<fs::path> dir = Resolve(dirName + ".");
  if (!dir) return Fail(kErrBadFileName);
  std::error_code ec;
  if (!fs::is_directory(*dir, ec)) return Fail(kErrPathNotFound);
  const fs::path path = *dir / name;

  std::string temp = (*dir / ".velk-tmp-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(kErrDeviceIo, errno);
  int systemError = 0;
  auto step = [&systemError](bool done) {
    if (!done && systemError == 0) systemError = errno;
    return done;
  };
  bool ok = step(::fchmod(fd, 0666 & ~CurrentUmask()) == 0) && step(WriteAll(fd, contents)) && step(::fsync(fd) == 0);
  ok = step(::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(kErrDeviceIo, systemError);
  }
  // A second name for the complete file, refused when the name is there in
  // any form (a file, a directory, a link): then the temporary one goes.
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    lastError_ = 0;
    return true;
  }
  const int linkError = errno;
  if (linkError == EEXIST) {
    ::unlink(temp.c_str());
    return Fail(kErrFileExists);
  }
  // A file system without second names: the file is made under its own name
  // only if none is there, and written in place.
  ::unlink(temp.c_str());
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (out < 0) return errno == EEXIST ? Fail(kErrFileExists) : Fail(kErrDeviceIo, errno);
  ok = step(WriteAll(out, contents)) && step(::fsync(out) == 0);
  ok = step(::close(out) == 0) && ok;
  if (!ok) {
    ::unlink(path.c_str());
    return Fail(kErrDeviceIo, systemError);
  }
  lastError_ = 0;
  return true;
}

std::string StationDir::LastReason() const {
  if (lastError_ == 0) return "";
  if (systemError_ != 0) return std::strerror(systemError_);
  switch (lastError_) {
    case kErrFileNotFound: return "no such file";
    case kErrPathNotFound: return "no such directory";
    case kErrBadFileName: return "not a file name of the station directory";
    case kErrFileExists: return "a file of that name is already there";
    default: return "input/output error";
  }
}

bool StationDir::AppendFile(std::string_view dosName, std::string_view contents) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) return Fail(kErrBadFileName);
  std::error_code ec;
  if (!fs::is_directory(path->parent_path(), ec)) return Fail(kErrPathNotFound);
  const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Fail(errno == EISDIR ? kErrBadFileName : kErrDeviceIo, errno);
  bool ok = WriteAll(fd, contents);
  int systemError = ok ? 0 : errno;
  if (::close(fd) != 0) {
    if (ok) systemError = errno;
    ok = false;
  }
  if (!ok) return Fail(kErrDeviceIo, systemError);
  lastError_ = 0;
  return true;
}

bool StationDir::Remove(std::string_view dosName) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) return Fail(kErrBadFileName);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(*path, ec))) return Fail(kErrFileNotFound);
  if (!fs::remove(*path, ec) || ec) return Fail(kErrDeviceIo);
  lastError_ = 0;
  return true;
}

bool StationDir::MakeDir(std::string_view dosName) const {
  const std::optional<fs::path> path = Resolve(dosName);
  if (!path) return Fail(kErrBadFileName);
  std::error_code ec;
  if (fs::is_directory(*path, ec)) {
    lastError_ = 0;
    return true;
  }
  if (!fs::is_directory(path->parent_path(), ec)) return Fail(kErrPathNotFound);
  fs::create_directory(*path, ec);
  if (ec) return Fail(kErrDeviceIo);
  lastError_ = 0;
  return true;
}

std::vector<std::string> StationDir::List(std::string_view dosPattern) const {
  std::vector<std::string> names;
  std::string_view pattern = Trim(dosPattern);
  std::size_t cut = pattern.find_last_of("\\/");
  std::string dirName;
  if (cut != std::string_view::npos) {
    dirName = std::string(pattern.substr(0, cut + 1));
    pattern.remove_prefix(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirName = std::string(pattern.substr(0, 2));
    pattern.remove_prefix(2);
  }
  if (pattern.empty()) pattern = "*.*";
  // The directory part alone ("BAKS\") names a directory; "\" is the home.
  const std::optional<fs::path> dir = Resolve(dirName.empty() ? std::string(".") : dirName + ".");
  if (!dir) {
    Fail(kErrBadFileName);
    return names;
  }
  std::error_code ec;
  if (!fs::is_directory(*dir, ec)) {
    Fail(kErrPathNotFound);
    return names;
  }
  for (auto it = fs::directory_iterator(*dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names starting with a dot are the host's own (and our temporary files);
    // a DOS directory listing never showed such names.
    if (name.empty() || name.front() == '.') continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    if (DosMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  lastError_ = 0;
  return names;
}

bool DosMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative wildcard match with one remembered star: linear in practice,
  // never recursive, so a long pattern of stars cannot blow the stack.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "NAME.*" also matches "NAME" with no extension at all, as DOS has it.
  if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
  return p == pattern.size();
}

int StationDir::RemoveStaleTempFiles(double minAgeSeconds) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = home_.empty() ? fs::path(".") : home_;
  int removed = 0;
  const auto now = fs::file_time_type::clock::now();
  // Symbolic links are not followed: nothing outside the home is touched.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (entry.path().filename().string().rfind(".velk-tmp-", 0) != 0) continue;
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
    const auto written = entry.last_write_time(fileEc);
    if (fileEc) continue;
    if (std::chrono::duration<double>(now - written).count() < minAgeSeconds) continue;
    if (fs::remove(entry.path(), fileEc)) ++removed;
  }
  return removed;
}

std::vector<std::string> SplitLines(std::string_view contents) {
  std::vector<std::string> lines;
  // DOS editors ended a text file with Ctrl-Z; it is no part of the text.
  if (!contents.empty() && contents.back() == '\x1a') contents.remove_suffix(1);
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = start;
    while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n') ++end;
    lines.emplace_back(contents.substr(start, end - start));
    if (end < contents.size() && contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n') {
      ++end;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace velk
