// The own area's maps made by the real generator from GSHHG's full
// resolution, wherever the station is: at 8 miles a known shore point lies
// within half a kilometre of the drawn shoreline, and at 1 mile the map
// shows the shore. The shore points are vertices of GSHHG's full-resolution
// shoreline (0.2 km resolution) near each place. Skipped where GMT or the
// full resolution is not installed (the generator exits with 3 there).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Basic.h"
#include "core/MapFile.h"
#include "map/MapGen.h"
#include "map/OwnAreaMaps.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

struct Place {
  const char* name;
  double lat, lonEast;            // the own position, a little inland
  double shoreLat, shoreLonEast;  // a point of the shore nearby
};

const Place kPlaces[] = {
    // The places where the shipped maps fall short.
    {"Cape Town", -33.905, 18.43, -33.90422, 18.42875},
    {"Perth", -31.99, 115.75, -31.98663, 115.74464},
    {"Auckland", -36.84, 174.77, -36.84002, 174.76959},
    {"Key West", 24.55, -81.80, 24.54623, -81.80084},
    {"Reykjavik", 64.15, -21.94, 64.15206, -21.93835},
    {"Singapore", 1.28, 103.86, 1.28244, 103.85292},
    {"Buenos Aires", -34.59, -58.37, -34.59211, -58.36919},
    // And others of our own, round the world.
    {"Honolulu", 21.28, -157.83, 21.27744, -157.82992},
    {"Valparaiso", -33.03, -71.63, -33.02922, -71.62962},
    {"Mumbai", 18.93, 72.82, 18.93080, 72.82208},
    {"Tromso", 69.65, 18.96, 69.65003, 18.96094},
    {"Lagos", 6.42, 3.40, 6.42000, 3.39956},
    {"Vladivostok", 43.11, 131.88, 43.10990, 131.88130},
    {"Hobart", -42.89, 147.34, -42.89000, 147.33953},
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct GeoPoint {
  double lat, lonEast;
};

// The polylines of one feature code, in degrees.
std::vector<std::vector<GeoPoint>> Lines(const MapFileData& m, int code) {
  std::vector<std::vector<GeoPoint>> lines;
  bool taking = false;
  for (const MapPoint& p : m.points) {
    if (p.x == 0) {
      taking = p.y == code;
      if (taking) lines.emplace_back();
      continue;
    }
    if (taking) lines.back().push_back({m.refLat - p.y / m.scale, -(m.refLon - p.x / m.scale)});
  }
  return lines;
}

// Kilometres from a point to a segment, on a local flat projection.
double SegmentKm(GeoPoint p, GeoPoint a, GeoPoint b) {
  const double k = 111.2, c = std::cos(p.lat * 3.14159265 / 180);
  const double ax = (a.lonEast - p.lonEast) * k * c, ay = (a.lat - p.lat) * k;
  const double bx = (b.lonEast - p.lonEast) * k * c, by = (b.lat - p.lat) * k;
  const double dx = bx - ax, dy = by - ay;
  const double len = dx * dx + dy * dy;
  const double t = len > 0 ? std::clamp(-(ax * dx + ay * dy) / len, 0.0, 1.0) : 0;
  return std::hypot(ax + t * dx, ay + t * dy);
}

// The map the station draws for a view of `miles` round the own position:
// the last entry whose area holds the whole view.
std::string MapFor(const std::vector<MapListEntry>& entries, double lat, double lonWest, double miles) {
  std::string chosen;
  const double cosLat = std::cos(lat / 57.296);
  for (const MapListEntry& e : entries)
    if (std::fabs(lonWest - e.lon) * 60 * cosLat + miles < e.range && std::fabs(lat - e.lat) * 60 + miles < e.range)
      chosen = RTrim(e.name);
  return chosen;
}

TEST(OwnAreaShore, EveryPlaceHasItsShoreAtEightMilesAndAtOne) {
  const fs::path generator = fs::path(VELK_BINARY).parent_path() / "velk_mapgen";
  ASSERT_TRUE(fs::exists(generator)) << generator;
  const fs::path dir = fs::temp_directory_path() / ("velk-ownshore-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  bool failed = false;
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const fs::path out = dir / place.name;
    const double lonWest = -place.lonEast;
    const std::string cmd = generator.string() + " --local " + WriteNum(place.lat) + " " + WriteNum(lonWest) + " \"" +
                            out.string() + "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
    fs::create_directories(dir);
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kOwnAreaNoShoreData) {
      fs::remove_all(dir);
      GTEST_SKIP() << "GMT or GSHHG's full resolution is not installed: " << ReadText(dir / "log.txt");
    }
    ASSERT_EQ(code, 0) << ReadText(dir / "log.txt");

    const std::vector<MapListEntry> entries = OwnAreaEntries(place.lat, lonWest);
    const GeoPoint shore{place.shoreLat, place.shoreLonEast};
    // At 8 miles: the drawn shoreline passes within half a kilometre.
    const std::string at8 = MapFor(entries, place.lat, lonWest, 8);
    ASSERT_FALSE(at8.empty()) << "no own-area map holds the 8-mile view";
    MapFileDecode map8 = DecodeMapFile(ReadText(out / at8));
    ASSERT_TRUE(map8.problems.empty()) << at8 << ": " << map8.problems.front().what;
    double nearest = 1e9;
    for (const auto& line : Lines(map8.map, kCoastCode))
      for (std::size_t i = 1; i < line.size(); ++i) nearest = std::min(nearest, SegmentKm(shore, line[i - 1], line[i]));
    EXPECT_LT(nearest, 0.5) << at8 << ": the shore point lies " << nearest << " km from the drawn shoreline";

    // At 1 mile: the map drawn has shoreline inside the view.
    const std::string at1 = MapFor(entries, place.lat, lonWest, 1);
    ASSERT_FALSE(at1.empty()) << "no own-area map holds the 1-mile view";
    MapFileDecode map1 = DecodeMapFile(ReadText(out / at1));
    int inView = 0;
    const double cosLat = std::cos(place.lat / 57.296);
    for (const auto& line : Lines(map1.map, kCoastCode))
      for (const GeoPoint& p : line)
        if (std::fabs(p.lat - place.lat) * 60 < 1 && std::fabs(p.lonEast - place.lonEast) * 60 * cosLat < 1.4) ++inView;
    EXPECT_GE(inView, 2) << at1 << " shows no shore at 1 mile";
    failed = failed || ::testing::Test::HasFailure();
  }
  if (!failed) fs::remove_all(dir);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Where GMT cannot be found the generator says what to install and exits
// with the status the station turns into its notice.
TEST(OwnAreaShore, WithoutGmtTheGeneratorSaysWhatIsMissing) {
  const fs::path generator = fs::path(VELK_BINARY).parent_path() / "velk_mapgen";
  const fs::path dir = fs::temp_directory_path() / ("velk-nogmt-" + std::to_string(::getpid()));
  fs::create_directories(dir / "empty");
  const std::string cmd = "PATH=\"" + (dir / "empty").string() + "\" \"" + generator.string() +
                          "\" --local 64.15 21.94 \"" + (dir / "out").string() + "\" > \"" + (dir / "log.txt").string() +
                          "\" 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kOwnAreaNoShoreData);
  const std::string log = ReadText(dir / "log.txt");
  EXPECT_NE(log.find("gmt-gshhg-full"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is written";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velk
