// Reading the TopoJSON boundary data the map generator turns into map files:
// the shared arcs (quantized and delta-encoded), the polygons that refer to
// them, and which arcs are coast and which are borders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// Degrees, east and north positive, as the source data has them.
struct LonLat {
  double lon = 0;
  double lat = 0;
  bool operator==(const LonLat&) const = default;
};

struct TopoGeometry {
  std::string id;
  std::string name;
  // polygons -> rings -> arc references; a negative reference ~i is arc i
  // walked backwards.
  std::vector<std::vector<std::vector<int>>> polygons;
};

struct TopoObject {
  std::string name;
  std::vector<TopoGeometry> geometries;
};

struct Topology {
  std::vector<std::vector<LonLat>> arcs;
  std::vector<TopoObject> objects;
  const TopoObject* Find(std::string_view name) const;
};

struct TopologyRead {
  std::optional<Topology> topology;
  std::string error;
};

// Parses TopoJSON text. Arcs are decoded with the transform when there is
// one; references to arcs that do not exist are dropped.
TopologyRead ParseTopology(std::string_view json);
TopologyRead ReadTopologyFile(const std::string& path);

inline int ArcIndex(int reference) { return reference < 0 ? ~reference : reference; }

// For every arc, the number of different polygons of the object that use it.
// One polygon: the arc is an outer edge (coast); two or more: it is a border
// between them.
std::vector<int> CountPolygonUse(const TopoObject& object, std::size_t arcCount);

// Bounding box (east-positive degrees) of one geometry's rings. An area that
// crosses the 180th meridian is given with its west edge below -180.
struct GeoBox {
  double south = 90, north = -90, west = 180, east = -180;
  bool Empty() const { return south > north; }
};
GeoBox GeometryBox(const Topology& topology, const TopoGeometry& geometry);

}  // namespace velk
