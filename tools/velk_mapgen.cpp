// Makes the station's world maps: reads the boundary and city data that the
// setup step installed and writes the map files and "MAPLIST.TRK" into the
// output directory.
// Usage: velk_mapgen NODE_MODULES_DIR OUTPUT_DIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "map/MapGen.h"

namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Written beside the target and renamed over it, so an interrupted run never
// leaves half a map behind.
bool WriteText(const fs::path& path, const std::string& text) {
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

bool LoadTopology(const fs::path& path, velk::Topology& topology) {
  velk::TopologyRead read = velk::ReadTopologyFile(path.string());
  if (!read.topology) {
    std::fprintf(stderr, "velk_mapgen: %s\n", read.error.c_str());
    return false;
  }
  topology = std::move(*read.topology);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velk_mapgen NODE_MODULES_DIR OUTPUT_DIR\n");
    return 2;
  }
  auto started = std::chrono::steady_clock::now();
  const fs::path modules = argv[1];
  const fs::path output = argv[2];

  velk::Topology coarse, medium, fine, us;
  if (!LoadTopology(modules / "world-atlas" / "countries-110m.json", coarse) ||
      !LoadTopology(modules / "world-atlas" / "countries-50m.json", medium) ||
      !LoadTopology(modules / "world-atlas" / "countries-10m.json", fine) ||
      !LoadTopology(modules / "us-atlas" / "counties-10m.json", us)) {
    return 1;
  }
  std::string cityText;
  const fs::path cityPath = modules / "city-timezones" / "data" / "cityMap.json";
  if (!ReadText(cityPath, cityText)) {
    std::fprintf(stderr, "velk_mapgen: cannot read %s\n", cityPath.string().c_str());
    return 1;
  }
  velk::CitiesRead cities = velk::ParseCities(cityText);
  if (!cities.error.empty()) {
    std::fprintf(stderr, "velk_mapgen: %s: %s\n", cityPath.string().c_str(),
                 cities.error.c_str());
    return 1;
  }

  velk::MapSources sources;
  sources.countries[0] = &coarse;
  sources.countries[1] = &medium;
  sources.countries[2] = &fine;
  sources.us = &us;
  sources.cities = std::move(cities.cities);
  auto specs = velk::PlanMaps(velk::StandardRegions(), velk::StateAreas(us));
  velk::GeneratedMaps maps = velk::GenerateMaps(sources, specs);
  if (!maps.error.empty()) {
    std::fprintf(stderr, "velk_mapgen: %s\n", maps.error.c_str());
    return 1;
  }

  std::error_code ec;
  fs::create_directories(output, ec);
  std::size_t totalBytes = 0, totalPoints = 0, mostPoints = 0, mostLabels = 0, largest = 0;
  for (const auto& [name, built] : maps.maps) {
    if (!WriteText(output / name, built.text)) {
      std::fprintf(stderr, "velk_mapgen: cannot write %s\n", (output / name).string().c_str());
      return 1;
    }
    totalBytes += built.text.size();
    totalPoints += built.data.points.size();
    mostPoints = std::max(mostPoints, built.data.points.size());
    mostLabels = std::max(mostLabels, built.data.labels.size());
    largest = std::max(largest, built.text.size());
    std::printf("%-12s %6zu points %4d lines %3zu labels %8zu bytes  %s\n", name.c_str(),
                built.data.points.size(), built.polylines, built.data.labels.size(),
                built.text.size(), built.data.encoding == velk::PointEncoding::Compressed
                                       ? "compressed"
                                       : "plain");
  }
  if (!WriteText(output / std::string(velk::kMapListFileName), maps.listText)) {
    std::fprintf(stderr, "velk_mapgen: cannot write the map list\n");
    return 1;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "%zu maps, %zu points in all (most %zu), most labels %zu, %zu bytes (largest %zu), "
      "%.1f s\n",
      maps.maps.size(), totalPoints, mostPoints, mostLabels, totalBytes, largest, seconds);
  return 0;
}
