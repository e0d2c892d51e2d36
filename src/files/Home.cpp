#include "files/Home.h"

#include <cstdlib>
#include <system_error>

namespace velk {

namespace fs = std::filesystem;

namespace {

std::string CopyMissing(const fs::path& home, const fs::path& shipped) {
  std::error_code ec;
  if (shipped.empty() || !fs::is_directory(shipped)) return "";
  for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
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
  return ec ? "cannot read " + shipped.string() + ": " + ec.message() : "";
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
    if (std::string e = CopyMissing(home, dir); !e.empty()) return e;
  }
  return "";
}

std::vector<fs::path> ShippedDataDirs() {
  if (const char* env = std::getenv("VELK_DATA"); env && *env) return {env};
  const fs::path data = fs::path(VELK_SOURCE_DIR) / "data";
  return {data / "station", data / "generated"};
}

}  // namespace velk

namespace velk {

fs::path DemoCapturePath() {
  if (const char* env = std::getenv("VELK_DATA"); env && *env) return fs::path(env) / "demo" / "demo.cap";
  return fs::path(VELK_SOURCE_DIR) / "data" / "demo" / "demo.cap";
}

}  // namespace velk
