// The own area's maps: what they are, and the generator run beside the station.
#include "map/OwnAreaMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "map/MapDraw.h"
#include "map/MapList.h"

namespace velk {

namespace {

constexpr double kDegToRad = 3.14159265358979 / 180;

// Four characters that tell places apart, from the centre to 0.01 degree.
std::string PlaceCode(double lat, double lonWest) {
  const auto a = static_cast<long long>(std::llround((lat + 90) * 100));
  const auto b = static_cast<long long>(std::llround((lonWest + 180) * 100));
  unsigned long long h = static_cast<unsigned long long>(a) * 36001ull + static_cast<unsigned long long>(b);
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string code;
  for (int i = 0; i < 4; ++i) {
    code += kDigits[h % 36];
    h /= 36;
  }
  return code;
}

bool IsOwnAreaName(const std::string& name) { return name.size() >= 10 && name[0] == 'O' && RTrim(name).ends_with(".MAP"); }

MapList EmptyIndex() {
  MapList list;
  list.defaultLat = 0;
  list.defaultLon = 0;
  list.defaultRange = 8192;
  list.headComments = {" the maps of the own area, made by the station", " (their entries follow the map list's)",
                       " unused", " unused"};
  list.preamble = {"Made from GSHHG (LGPL) and GeoNames (CC BY 4.0); one set per area."};
  return list;
}

// Where the station is: its own record's position, else the configured one.
bool OwnPosition(MapContext s, double& lat, double& lon) {
  if (!s.tables.Posits.empty()) {
    const DecodedPosit p = DecodePosit(s.tables.Posits[0].record);
    if (p.lat != 0 || p.lon != 0) {
      lat = p.lat;
      lon = p.lon;
      return true;
    }
  }
  lat = s.cfg.ownLat;
  lon = s.cfg.ownLon;
  return (lat != 0 || lon != 0) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

// A notice over the map until a key, and on the error output.
void Tell(MapContext s, const std::string& text) {
  s.map.mapNotice = text;
  s.map.mapNoticeShown = false;
  std::fprintf(stderr, "velk: %s\n", text.c_str());
  if (s.core.screenMode == ScreenMode::Map) {
    MapPageScope page(s.screen, s.core);
    ShowErrorText(s, "  " + text + " ", 24 * 3600.0);
    s.map.mapNoticeShown = true;
  }
}

}  // namespace

double DistanceKm(double lat1, double lon1, double lat2, double lon2) {
  const double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
  const double dp = p2 - p1, dl = (lon2 - lon1) * kDegToRad;
  const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
  return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
}

std::vector<MapSpec> OwnAreaSpecs(double lat, double lonWest) {
  lat = std::clamp(lat, -89.0, 89.0);
  const std::string code = PlaceCode(lat, lonWest);
  std::vector<MapSpec> specs;
  // Widest first: the station takes the last map that holds the view. The
  // letter grows with the range: A for 1 mile to E for 256.
  constexpr int kSets = static_cast<int>(std::size(kOwnAreaRangesMiles));
  for (int i = kSets - 1; i >= 0; --i) {
    const double miles = kOwnAreaRangesMiles[i];
    MapSpec spec;
    spec.file = "O" + code + std::string(1, static_cast<char>('A' + i)) + ".MAP";
    spec.title = "own area, " + WriteNum(miles) + " mi";
    spec.level = 5;
    spec.centreLat = Round4(lat);
    spec.centreLon = Round4(-lonWest);
    // Twice the view's range: the view may move a whole range off the centre.
    spec.range = 2 * miles;
    const double latExtent = spec.range * 1.1 / 60;
    const double edgeLat = std::min(80.0, std::fabs(lat) + spec.range / 60);
    const double lonExtent = std::min(180.0, spec.range * 1.5 / (60 * std::cos(edgeLat * kDegToRad)));
    spec.data = Box(std::max(-90.0, spec.centreLat - latExtent), std::min(90.0, spec.centreLat + latExtent),
                    spec.centreLon - lonExtent, spec.centreLon + lonExtent);
    spec.resolution = 'f';
    spec.minAreaKm2 = 0;
    spec.riverLevels = 2;
    spec.stateLines = true;
    spec.countyLines = true;
    specs.push_back(spec);
  }
  return specs;
}

std::vector<MapListEntry> OwnAreaEntries(double lat, double lonWest) {
  std::vector<MapListEntry> entries;
  for (const MapSpec& spec : OwnAreaSpecs(lat, lonWest)) {
    double lon = -spec.centreLon;
    while (lon > 180) lon -= 360;
    while (lon <= -180) lon += 360;
    entries.push_back({Pad(spec.file, kMapNameLength), Round4(spec.centreLat), Round4(lon + 0.0), spec.range,
                       " " + spec.title});
  }
  return entries;
}

MapList WithOwnAreaSet(const MapList& index, double lat, double lonWest) {
  MapList out = index.entries.empty() && index.preamble.empty() ? EmptyIndex() : index;
  const std::vector<MapListEntry> added = OwnAreaEntries(lat, lonWest);
  std::erase_if(out.entries, [&](const MapListEntry& e) {
    return std::any_of(added.begin(), added.end(), [&](const MapListEntry& a) { return a.name == e.name; });
  });
  // The oldest sets give way before the list could grow past what a map
  // list holds beside the shipped maps.
  constexpr std::size_t kMostEntries = 40;
  while (out.entries.size() + added.size() > kMostEntries) out.entries.erase(out.entries.begin());
  out.entries.insert(out.entries.end(), added.begin(), added.end());
  return out;
}

int AppendOwnAreaMaps(MapContext s) {
  MapView& v = s.map;
  const std::optional<std::string> text = s.dir.ReadFile(kOwnAreaIndex);
  if (!text) return 0;
  const MapListDecode index = DecodeMapList(*text);
  // The sets taken in before are taken out and put in again with the new
  // ones, so the order below holds across all of them.
  std::erase_if(v.maps, [](const MapListEntry& m) { return IsOwnAreaName(m.name); });
  if (v.maps.empty()) v.maps.emplace_back();
  // The sets, nearest the station first: they share a centre, and the list
  // has room for as many as keep it below the count at which the operator
  // is told to remove maps.
  struct Set {
    double lat = 0, lon = 0, km = 0;
    std::vector<MapListEntry> entries;
  };
  std::vector<Set> sets;
  for (const MapListEntry& e : index.list.entries) {
    const bool known = std::any_of(v.maps.begin(), v.maps.end(), [&](const MapListEntry& m) { return m.name == e.name; });
    if (known || !IsOwnAreaName(e.name)) continue;
    auto set = std::find_if(sets.begin(), sets.end(), [&](const Set& x) { return x.lat == e.lat && x.lon == e.lon; });
    if (set == sets.end()) set = sets.insert(sets.end(), Set{e.lat, e.lon, 0, {}});
    set->entries.push_back(e);
  }
  double lat = 0, lon = 0;
  const bool placed = OwnPosition(s, lat, lon);
  for (Set& set : sets) set.km = placed ? DistanceKm(lat, lon, set.lat, set.lon) : 0;
  std::stable_sort(sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.km < b.km; });
  int room = kMapListWarnEntries - 1 - (static_cast<int>(v.maps.size()) - 1);
  std::vector<std::pair<double, MapListEntry>> taken;  // distance, entry
  for (const Set& set : sets) {
    if (static_cast<int>(set.entries.size()) > room) continue;
    room -= static_cast<int>(set.entries.size());
    for (const MapListEntry& e : set.entries) taken.emplace_back(set.km, e);
  }
  // The station draws the last map that holds the view: the widest go
  // first, and of two alike the nearer set's comes later.
  std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) {
    if (a.second.range != b.second.range) return a.second.range > b.second.range;
    return a.first > b.first;
  });
  for (const auto& [km, e] : taken) v.maps.push_back(e);
  v.mapCount = static_cast<int>(v.maps.size()) - 1;
  return static_cast<int>(taken.size());
}

void ServiceOwnAreaMaps(MapContext s) {
  MapView::OwnAreaJob& job = s.map.ownArea;
  if (job.generator.empty() || job.gaveUp || s.processes == nullptr) return;
  if (job.process != 0) {
    const std::optional<int> status = s.processes->Finished(job.process);
    if (!status) return;  // still at work; the station goes on meanwhile
    job.process = 0;
    if (*status == 0) {
      MapListDecode index;
      if (const auto text = s.dir.ReadFile(kOwnAreaIndex)) index = DecodeMapList(*text);
      const MapList updated = WithOwnAreaSet(index.list, job.lat, job.lon);
      const MapFileEncode encoded = EncodeMapList(updated);
      if (!encoded.error.empty() || !s.dir.WriteFile(kOwnAreaIndex, encoded.text)) {
        job.gaveUp = true;
        Tell(s, "Own area maps: cannot write " + std::string(kOwnAreaIndex));
        return;
      }
      AppendOwnAreaMaps(s);
      std::fprintf(stderr, "velk: the maps of the own area are made (%s)\n",
                   RTrim(OwnAreaEntries(job.lat, job.lon).front().name).c_str());
      // The view may now have a closer map; the next drawing takes it.
      if (s.core.screenMode == ScreenMode::Map && s.keys.Empty()) SelectAndDraw(s);
      return;
    }
    job.gaveUp = true;
    if (*status == kOwnAreaNoShoreData) {
      Tell(s, "Own area maps need GMT and GSHHG: apt install gmt gmt-gshhg-full");
    } else {
      Tell(s, "Own area maps failed (" + std::to_string(*status) + "): see " + std::string(kOwnAreaLog));
    }
    return;
  }
  double lat = 0, lon = 0;
  if (!OwnPosition(s, lat, lon)) return;
  if (job.checked && lat == job.checkedLat && lon == job.checkedLon) return;
  // Made once per area: any set whose centre is near enough will do.
  if (const auto text = s.dir.ReadFile(kOwnAreaIndex)) {
    for (const MapListEntry& e : DecodeMapList(*text).list.entries) {
      if (IsOwnAreaName(e.name) && DistanceKm(lat, lon, e.lat, e.lon) <= kOwnAreaNewSetKm) {
        job.checked = true;
        job.checkedLat = lat;
        job.checkedLon = lon;
        return;
      }
    }
  }
  const std::optional<std::filesystem::path> maps = s.dir.Resolve("MAPS");
  const std::optional<std::filesystem::path> log = s.dir.Resolve(kOwnAreaLog);
  if (!maps || !log) return;
  s.dir.MakeDir("MAPS");
  std::string error;
  const std::optional<int> id = s.processes->Start(
      {job.generator, "--local", WriteNum(lat), WriteNum(lon), maps->string(), s.dir.Home().string()}, *log, error);
  if (!id) {
    job.gaveUp = true;
    Tell(s, "Own area maps: " + error);
    return;
  }
  job.process = *id;
  job.lat = lat;
  job.lon = lon;
}

}  // namespace velk
