// The map generator's logic: which maps the station ships (the whole world,
// continents, regions, US states, local maps where operators are many), what
// each one holds (coasts, lakes, rivers, borders, state and county lines,
// city labels), and turning the source data into map files and the map
// list. The program in tools/ only reads the sources and writes the results.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MapFile.h"
#include "map/MapGenGshhg.h"
#include "map/MapGenLabels.h"
#include "map/MapGenTopo.h"

namespace velk {

// Map list values are written with four decimals; the + 0.0 turns a negative
// zero into zero, so it is never written "-0".
inline double Round4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

inline GeoBox Box(double south, double north, double west, double east) {
  GeoBox b;
  b.south = south;
  b.north = north;
  b.west = west;
  b.east = east;
  return b;
}

// Feature codes (screen colours) of the generated lines.
inline constexpr int kCoastCode = 11;   // coasts and lake shores: light cyan, dims to cyan
inline constexpr int kRiverCode = 3;    // rivers, switched by Water
inline constexpr int kBorderCode = 6;   // country borders, switched by Borders
inline constexpr int kStateCode = 13;   // states, provinces: dims to magenta
inline constexpr int kCountyCode = 8;   // county lines, dashed

// What a generated map may use of a slot, leaving room to spare.
inline constexpr int kGenPointBudget = kMaxMapPoints * 3 / 4;
inline constexpr int kGenLabelBudget = kMaxMapLabels * 3 / 4;
// The list must stay below the count at which the station complains.
inline constexpr int kGenMaxMaps = kMapListWarnEntries - 1;

inline constexpr std::string_view kMapListFileName = "MAPLIST.TRK";

struct CitiesRead {
  std::vector<City> cities;
  std::string error;
};
// A JSON array of objects with city_ascii (or city), lat, lng and pop.
CitiesRead ParseCities(std::string_view json);

// A continent or region, by its bounds in east-positive degrees.
struct RegionDef {
  std::string file;
  std::string title;
  int level = 1;
  GeoBox box;
};
const std::vector<RegionDef>& StandardRegions();

struct MapSpec {
  std::string file;
  std::string title;
  int level = 0;           // 0 world, 1 continent, 2 region, 3 state, 4 local
  double centreLat = 0;
  double centreLon = 0;    // EAST positive
  double range = 0;        // half side of the covered square, minutes
  GeoBox data;             // area whose lines and labels the map holds
  // The shoreline database's resolution (c, l, i, h, f), the smallest shore
  // polygon kept, and the river levels drawn (0 none).
  char resolution = 'f';
  double minAreaKm2 = 0;
  int riverLevels = 2;
  bool stateLines = false;
  bool countyLines = false;
};

MapSpec WorldSpec();
// A map covering the box, with margins so the screen is filled.
MapSpec SpecForBox(const std::string& file, const std::string& title, int level,
                   const GeoBox& cover);

struct StateArea {
  std::string file;
  std::string title;
  GeoBox box;
};
// One area per state or territory of the "states" object, named by postal code.
std::vector<StateArea> StateAreas(const Topology& us);

// The whole hierarchy in list order: the world first, then larger areas
// before the more detailed maps inside them.
std::vector<MapSpec> PlanMaps(const std::vector<RegionDef>& regions,
                              const std::vector<StateArea>& states);

struct MapSources {
  ShoreSource shores;            // coasts, lakes, rivers, borders
  const Topology* us = nullptr;  // with "states", "counties" (and "nation") objects
  std::vector<City> cities;
};

// Removes points closer than tolerance to the line through their neighbours
// (Douglas-Peucker); the ends are always kept.
std::vector<LonLat> Simplify(const std::vector<LonLat>& line, double tolerance, double cosLat);
// The parts of a polyline inside the box.
std::vector<std::vector<LonLat>> ClipToBox(const std::vector<LonLat>& line, const GeoBox& box);

struct BuiltMap {
  MapFileData data;
  std::string text;
  int polylines = 0;
  double toleranceDegrees = 0;
  std::string error;
};
// Where the US Census state lines are drawn (inside censusStates), GSHHG's
// own internal borders are left out.
BuiltMap BuildMap(const MapSpec& spec, const MapSources& sources,
                  const AreaTest* censusStates = nullptr);

struct GeneratedMaps {
  std::string listText;
  std::string fallbackListText;  // the same maps, first shown over the US
  std::vector<std::pair<std::string, BuiltMap>> maps;  // file name, map
  std::string error;
};
// Builds the maps on up to `threads` threads; the result does not depend on it.
GeneratedMaps GenerateMaps(const MapSources& sources, const std::vector<MapSpec>& specs,
                           int threads = 1);

}  // namespace velk
