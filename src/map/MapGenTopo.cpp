// TopoJSON reading for the map generator. The data comes from a package on
// disk, so every field is checked before use: a damaged file gives an error
// text, never a crash.
#include "map/MapGenTopo.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace velk {

namespace {

using Json = nlohmann::json;

// Lets ids and names be either strings or numbers. A string keeps its leading zeros while the
// number 6 becomes "6", which matters for ids matched against two-digit codes. Null, booleans,
// arrays and objects give an empty text.
std::string TextOf(const Json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  if (j.is_number()) {
    std::ostringstream s;
    s << j.get<double>();
    return s.str();
  }
  return "";
}

// A ring is a list of arc references; anything else in the file is skipped.
std::vector<int> ReadRing(const Json& ring, std::size_t arcCount) {
  std::vector<int> refs;
  if (!ring.is_array()) return refs;
  for (const Json& r : ring) {
    if (!r.is_number_integer()) continue;
    long long v = r.get<long long>();
    // ~v undoes the encoding of a backward reference: -1 is arc 0 and -3 is arc 2. Only the index
    // is checked against the arc count; the value stored keeps its sign, so the direction is not
    // lost.
    long long index = v < 0 ? ~v : v;
    if (index < 0 || static_cast<std::size_t>(index) >= arcCount) continue;
    refs.push_back(static_cast<int>(v));
  }
  return refs;
}

// Rings left without a single valid reference are dropped, so later code never meets an empty
// ring.
std::vector<std::vector<int>> ReadPolygon(const Json& polygon, std::size_t arcCount) {
  std::vector<std::vector<int>> rings;
  if (!polygon.is_array()) return rings;
  for (const Json& ring : polygon) {
    auto refs = ReadRing(ring, arcCount);
    if (!refs.empty()) rings.push_back(std::move(refs));
  }
  return rings;
}

// Collections are flattened by recursion: their members are appended to the same list and the
// nesting is lost, along with any id or name on the collection itself. An area whose rings all
// prove invalid is still appended, with no polygons, and GeometryBox then returns an empty box for
// it.
void ReadGeometry(const Json& g, std::size_t arcCount, std::vector<TopoGeometry>& out) {
  if (!g.is_object()) return;
  std::string type = g.contains("type") ? TextOf(g["type"]) : "";
  if (type == "GeometryCollection") {
    if (g.contains("geometries") && g["geometries"].is_array()) {
      for (const Json& inner : g["geometries"]) ReadGeometry(inner, arcCount, out);
    }
    return;
  }
  TopoGeometry geometry;
  if (g.contains("id")) geometry.id = TextOf(g["id"]);
  if (g.contains("properties") && g["properties"].is_object() &&
      g["properties"].contains("name")) {
    geometry.name = TextOf(g["properties"]["name"]);
  }
  const Json* arcs = g.contains("arcs") ? &g["arcs"] : nullptr;
  if (arcs == nullptr || !arcs->is_array()) return;
  if (type == "Polygon") {
    auto rings = ReadPolygon(*arcs, arcCount);
    if (!rings.empty()) geometry.polygons.push_back(std::move(rings));
  } else if (type == "MultiPolygon") {
    for (const Json& polygon : *arcs) {
      auto rings = ReadPolygon(polygon, arcCount);
      if (!rings.empty()) geometry.polygons.push_back(std::move(rings));
    }
  } else {
    return;  // lines and points carry no areas
  }
  out.push_back(std::move(geometry));
}

}  // namespace

// The pointer refers into objects, so it holds only while this Topology lives and that vector is
// unchanged. The first object of the name is returned, or null.
const TopoObject* Topology::Find(std::string_view name) const {
  for (const TopoObject& o : objects) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// Either topology is set or error is, never both, so a caller can test one of them. The checks run
// from the outside in, because each relies on the shape confirmed before it.
TopologyRead ParseTopology(std::string_view text) {
  TopologyRead out;
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    out.error = "not JSON";
    return out;
  }
  if (!root.contains("type") || TextOf(root["type"]) != "Topology") {
    out.error = "not a TopoJSON topology";
    return out;
  }
  double sx = 1, sy = 1, tx = 0, ty = 0;
  bool quantized = false;
  // No transform means the arcs hold plain degrees. One that is present but malformed ends the
  // read, since the positions could be neither scaled nor summed without it.
  if (root.contains("transform")) {
    const Json& t = root["transform"];
    if (!t.is_object() || !t.contains("scale") || !t.contains("translate") ||
        !t["scale"].is_array() || t["scale"].size() != 2 || !t["translate"].is_array() ||
        t["translate"].size() != 2 || !t["scale"][0].is_number() || !t["scale"][1].is_number() ||
        !t["translate"][0].is_number() || !t["translate"][1].is_number()) {
      out.error = "malformed transform";
      return out;
    }
    sx = t["scale"][0].get<double>();
    sy = t["scale"][1].get<double>();
    tx = t["translate"][0].get<double>();
    ty = t["translate"][1].get<double>();
    quantized = true;
  }
  if (!root.contains("arcs") || !root["arcs"].is_array()) {
    out.error = "topology has no arcs";
    return out;
  }
  Topology topo;
  for (const Json& arc : root["arcs"]) {
    std::vector<LonLat> points;
    // The running sums restart with each arc, making its first point absolute. They are kept in
    // the file's units and scaled only on output, so scaling errors do not build up. With scale
    // 0.01 and translate -100, x values 500 and 3 give -95 and then -94.97.
    double x = 0, y = 0;
    if (arc.is_array()) {
      for (const Json& p : arc) {
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
        if (quantized) {
          // Positions after the first are differences from the one before.
          x += p[0].get<double>();
          y += p[1].get<double>();
          points.push_back({x * sx + tx, y * sy + ty});
        } else {
          points.push_back({p[0].get<double>(), p[1].get<double>()});
        }
      }
    }
    topo.arcs.push_back(std::move(points));  // kept even when empty, so indices hold
  }
  // Objects are optional: without them the topology has arcs only, and Find returns null for every
  // name.
  if (root.contains("objects") && root["objects"].is_object()) {
    for (auto it = root["objects"].begin(); it != root["objects"].end(); ++it) {
      TopoObject object;
      object.name = it.key();
      ReadGeometry(it.value(), topo.arcs.size(), object.geometries);
      topo.objects.push_back(std::move(object));
    }
  }
  out.topology = std::move(topo);
  return out;
}

TopologyRead ReadTopologyFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    TopologyRead out;
    out.error = "cannot open " + path;
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // The path is put before a parse error here because ParseTopology knows only the text.
  TopologyRead out = ParseTopology(text.str());
  if (!out.error.empty()) out.error = path + ": " + out.error;
  return out;
}

// Neighbours usually walk their common arc in opposite directions, as 3 and ~3; ArcIndex maps both
// to 3, so the arc counts two. The parts of one MultiPolygon count as separate polygons.
std::vector<int> CountPolygonUse(const TopoObject& object, std::size_t arcCount) {
  std::vector<int> uses(arcCount, 0);
  for (const TopoGeometry& g : object.geometries) {
    for (const auto& polygon : g.polygons) {
      // A polygon that runs along one arc twice still counts once for it.
      std::set<int> seen;
      for (const auto& ring : polygon) {
        for (int ref : ring) seen.insert(ArcIndex(ref));
      }
      for (int index : seen) {
        if (static_cast<std::size_t>(index) < arcCount) ++uses[index];
      }
    }
  }
  return uses;
}

GeoBox GeometryBox(const Topology& topology, const TopoGeometry& geometry) {
  std::vector<LonLat> points;
  for (const auto& polygon : geometry.polygons) {
    for (const auto& ring : polygon) {
      for (int ref : ring) {
        // Not range-checked: the geometry must come from this same topology, where ReadRing has
        // already dropped references beyond its arcs.
        const auto& arc = topology.arcs[ArcIndex(ref)];
        points.insert(points.end(), arc.begin(), arc.end());
      }
    }
  }
  GeoBox box;
  if (points.empty()) return box;
  // Only positive longitudes move, so a shift of -360 joins 180 to -180. Points from 172 to 180
  // and from -180 to -130 first span 360 degrees, then -188 to -130, only 58.
  auto fill = [&](double shiftEast) {
    GeoBox b;
    for (const LonLat& p : points) {
      double lon = p.lon > 0 ? p.lon + shiftEast : p.lon;
      b.south = std::min(b.south, p.lat);
      b.north = std::max(b.north, p.lat);
      b.west = std::min(b.west, lon);
      b.east = std::max(b.east, lon);
    }
    return b;
  };
  box = fill(0);
  if (box.east - box.west > 180) {
    // Spread over both ends of the longitude range: it crosses 180, so its
    // eastern half is counted from -180 westward.
    GeoBox shifted = fill(-360);
    // A wide area need not cross 180: longitudes -100, 0, 10 and 90 span 190 degrees but 350 when
    // shifted, so the plain box stays.
    if (shifted.east - shifted.west < box.east - box.west) box = shifted;
  }
  return box;
}

}  // namespace velk
