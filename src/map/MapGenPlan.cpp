// The maps the station ships: the whole world, continents, regions, the US
// states and local maps where operators are many, each with the area it
// covers, the data around it and the detail it is drawn with, in the order
// of the map list; and the city list they are labelled from.
#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "map/MapGen.h"

namespace velk {

namespace {

using Json = nlohmann::json;

constexpr double kDegToRad = 3.14159265358979 / 180;

// The pair widens a box outward to four decimals: RoundDown4 goes to the south and west edges,
// RoundUp4 to the north and east ones, so rounding never trims data off an edge. 12.34567 becomes
// 12.3456 or 12.3457, and because floor and ceil follow the sign, -12.34567 becomes -12.3457 or
// -12.3456.
double RoundDown4(double v) { return std::floor(v * 10000) / 10000; }
double RoundUp4(double v) { return std::ceil(v * 10000) / 10000; }
// Postal codes of the states and territories by their FIPS number.
const std::map<std::string, std::string>& PostalCodes() {
  // Built on the first call and shared by reference afterwards. The keys are two-digit strings
  // with their leading zero, so an id must arrive as "06"; a plain "6" finds nothing.
  static const std::map<std::string, std::string> codes = {
      {"01", "AL"}, {"02", "AK"}, {"04", "AZ"}, {"05", "AR"}, {"06", "CA"}, {"08", "CO"},
      {"09", "CT"}, {"10", "DE"}, {"11", "DC"}, {"12", "FL"}, {"13", "GA"}, {"15", "HI"},
      {"16", "ID"}, {"17", "IL"}, {"18", "IN"}, {"19", "IA"}, {"20", "KS"}, {"21", "KY"},
      {"22", "LA"}, {"23", "ME"}, {"24", "MD"}, {"25", "MA"}, {"26", "MI"}, {"27", "MN"},
      {"28", "MS"}, {"29", "MO"}, {"30", "MT"}, {"31", "NE"}, {"32", "NV"}, {"33", "NH"},
      {"34", "NJ"}, {"35", "NM"}, {"36", "NY"}, {"37", "NC"}, {"38", "ND"}, {"39", "OH"},
      {"40", "OK"}, {"41", "OR"}, {"42", "PA"}, {"44", "RI"}, {"45", "SC"}, {"46", "SD"},
      {"47", "TN"}, {"48", "TX"}, {"49", "UT"}, {"50", "VT"}, {"51", "VA"}, {"53", "WA"},
      {"54", "WV"}, {"55", "WI"}, {"56", "WY"}, {"60", "AS"}, {"66", "GU"}, {"69", "MP"},
      {"72", "PR"}, {"78", "VI"},
  };
  return codes;
}

}  // namespace

// Only a text that is not a JSON array sets the error. A bad entry inside the array is skipped and
// the rest are kept, so an empty city list with no error is a possible result. Cities come out in
// the order of the source, unsorted.
CitiesRead ParseCities(std::string_view text) {
  CitiesRead out;
  // With the last argument false the parser does not throw on bad JSON but returns a discarded
  // value, which the next test catches.
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_array()) {
    out.error = "city list is not a JSON array";
    return out;
  }
  for (const Json& c : root) {
    if (!c.is_object()) continue;
    // The key is looked for before it is read because operator[] on a const Json requires the key
    // to exist. A number written as a string, such as "51.5", counts as missing.
    auto number = [&](const char* key) -> std::optional<double> {
      if (!c.contains(key)) return std::nullopt;
      const Json& v = c[key];
      if (v.is_number()) return v.get<double>();
      return std::nullopt;
    };
    std::string name;
    // The fallback to "city" is taken when "city_ascii" is absent or not a string; an empty
    // "city_ascii" is accepted here and then drops the entry at the name test below.
    if (c.contains("city_ascii") && c["city_ascii"].is_string()) {
      name = c["city_ascii"].get<std::string>();
    } else if (c.contains("city") && c["city"].is_string()) {
      name = c["city"].get<std::string>();
    }
    auto lat = number("lat");
    auto lon = number("lng");
    auto pop = number("pop");
    // A name and a finite position within 90 and 180 degrees are required, since a city without a
    // place cannot be labelled. The optionals are tested before they are dereferenced, so the
    // order of these conditions matters.
    if (name.empty() || !lat || !lon || !std::isfinite(*lat) || !std::isfinite(*lon) ||
        std::abs(*lat) > 90 || std::abs(*lon) > 180) {
      continue;
    }
    // Population is the one optional value: when missing or not finite it becomes 0, which keeps
    // the city in the list but gives it the weight of an unpopulated place.
    out.cities.push_back({name, *lat, *lon, pop && std::isfinite(*pop) ? *pop : 0});
  }
  return out;
}

// Each entry holds file, title, level and the area to cover as south, north, west, east in
// degrees, east positive. The table uses levels 1, 2 and 4, leaving 3 for the states that PlanMaps
// adds. State files are named "US-" plus two letters, so the other "US-" names here have at least
// three letters after the dash and cannot collide with them. The order of entries has no effect on
// the final list, because PlanMaps sorts it.
const std::vector<RegionDef>& StandardRegions() {
  static const std::vector<RegionDef> regions = {
      {"NAMERICA.MAP", "North America", 1, Box(7, 72, -170, -50)},
      {"SAMERICA.MAP", "South America", 1, Box(-56, 13, -82, -34)},
      {"EUROPE.MAP", "Europe", 1, Box(34, 72, -25, 45)},
      {"AFRICA.MAP", "Africa", 1, Box(-35, 38, -18, 52)},
      {"ASIA.MAP", "Asia", 1, Box(5, 78, 25, 180)},
      {"OCEANIA.MAP", "Australia and Oceania", 1, Box(-48, 0, 110, 180)},
      {"USA.MAP", "United States", 2, Box(24, 50, -125, -66)},
      {"CANADA.MAP", "Canada", 2, Box(42, 70, -141, -52)},
      {"MEXICO.MAP", "Mexico and Central America", 2, Box(7, 33, -118, -77)},
      {"CARIBBN.MAP", "Caribbean", 2, Box(10, 27, -86, -59)},
      {"US-NEAST.MAP", "US Northeast", 2, Box(38, 48, -81, -66)},
      {"US-SEAST.MAP", "US Southeast", 2, Box(24, 39, -92, -75)},
      {"US-MWEST.MAP", "US Midwest", 2, Box(36, 50, -105, -80)},
      {"US-SWEST.MAP", "US Southwest", 2, Box(25, 42, -125, -93)},
      {"US-NWEST.MAP", "US Northwest", 2, Box(40, 50, -125, -103)},
      {"SAM-N.MAP", "South America north", 2, Box(-15, 13, -82, -34)},
      {"SAM-S.MAP", "South America south", 2, Box(-56, -15, -76, -48)},
      {"EUR-W.MAP", "Western Europe", 2, Box(35, 60, -11, 8)},
      {"EUR-C.MAP", "Central Europe", 2, Box(44, 58, 3, 25)},
      {"EUR-N.MAP", "Scandinavia", 2, Box(54, 71, 4, 32)},
      {"EUR-S.MAP", "Southern Europe", 2, Box(35, 48, 6, 30)},
      {"EUR-E.MAP", "Eastern Europe", 2, Box(44, 60, 20, 45)},
      {"AFR-N.MAP", "North Africa", 2, Box(15, 38, -18, 40)},
      {"AFR-W.MAP", "West Africa", 2, Box(-5, 18, -18, 16)},
      {"AFR-E.MAP", "East Africa", 2, Box(-12, 18, 22, 52)},
      {"AFR-S.MAP", "Southern Africa", 2, Box(-35, -5, 10, 42)},
      {"MIDEAST.MAP", "Middle East", 2, Box(12, 42, 25, 63)},
      {"INDIA.MAP", "South Asia", 2, Box(5, 36, 60, 93)},
      {"CHINA.MAP", "China", 2, Box(18, 54, 73, 135)},
      {"JAPAN.MAP", "Japan and Korea", 2, Box(30, 46, 124, 146)},
      {"SEASIA.MAP", "Southeast Asia", 2, Box(-11, 24, 92, 141)},
      {"C-ASIA.MAP", "Central Asia", 2, Box(35, 56, 46, 88)},
      {"SIBERIA.MAP", "Siberia", 2, Box(45, 77, 60, 180)},
      {"AUSTRAL.MAP", "Australia", 2, Box(-44, -10, 112, 154)},
      {"NZ.MAP", "New Zealand", 2, Box(-48, -34, 166, 179)},
      // Working ranges where operators are many: Europe in overlapping
      // squares of about 300 miles, so a view of up to 64 miles fits one.
      {"EU-IRL.MAP", "Ireland", 4, Box(51.3, 55.5, -10.7, -5.5)},
      {"EU-SCOT.MAP", "Scotland", 4, Box(54.5, 59, -7.5, -0.5)},
      {"EU-ENGN.MAP", "Northern England and Wales", 4, Box(52.5, 55.5, -5, 0.5)},
      {"EU-ENGS.MAP", "Southern England", 4, Box(49.8, 53, -6, 2)},
      {"EU-BNLX.MAP", "Belgium and the Netherlands", 4, Box(50, 53.6, 2, 7.5)},
      {"EU-FRNW.MAP", "Northwest France", 4, Box(46.5, 50, -5, 0.5)},
      {"EU-PARIS.MAP", "Paris and northeast France", 4, Box(47, 50.6, -0.5, 5.5)},
      {"EU-FRSW.MAP", "Southwest France", 4, Box(42.5, 46.8, -2, 3.5)},
      {"EU-FRSE.MAP", "Southeast France", 4, Box(42.8, 47, 3, 8)},
      {"EU-IBNW.MAP", "Northwest Spain", 4, Box(40.5, 44, -9.5, -3)},
      {"EU-IBC.MAP", "Central Spain", 4, Box(38.5, 42, -6.5, -1)},
      {"EU-IBNE.MAP", "Northeast Spain", 4, Box(40, 43.5, -3.5, 3.5)},
      {"EU-IBSW.MAP", "Portugal and Andalusia", 4, Box(36, 40.8, -9.5, -3.5)},
      {"EU-IBSE.MAP", "Southeast Spain", 4, Box(36.5, 40.5, -5, 0.5)},
      {"EU-DENW.MAP", "Northwest Germany", 4, Box(51, 55, 6, 11.5)},
      {"EU-DENE.MAP", "Northeast Germany", 4, Box(51, 54.8, 11, 16)},
      {"EU-DESW.MAP", "Southwest Germany and Switzerland", 4, Box(46.8, 51, 5.5, 11)},
      {"EU-DESE.MAP", "Bavaria and Austria", 4, Box(46.8, 50.5, 10.5, 16.5)},
      {"EU-ITN.MAP", "Northern Italy", 4, Box(43.5, 47, 6.5, 13.5)},
      {"EU-ITC.MAP", "Central Italy", 4, Box(40.5, 44, 10, 16.5)},
      {"EU-ITS.MAP", "Southern Italy and Sicily", 4, Box(36.5, 41.5, 12, 18.5)},
      {"EU-DK.MAP", "Denmark and southern Sweden", 4, Box(54.5, 58, 8, 15)},
      {"EU-NORS.MAP", "Southern Norway", 4, Box(58, 61.5, 5, 12)},
      {"EU-SWE.MAP", "Central Sweden", 4, Box(58, 61, 12, 19.5)},
      {"EU-FIN.MAP", "Southern Finland", 4, Box(59.5, 62.5, 20.5, 30)},
      {"EU-POLN.MAP", "Northern Poland", 4, Box(52, 55, 15, 23)},
      {"EU-POLS.MAP", "Southern Poland and Czechia", 4, Box(49, 52.5, 13, 22)},
      {"EU-HUN.MAP", "Hungary and its neighbours", 4, Box(44.5, 48.5, 15.5, 23)},
      {"EU-BALK.MAP", "Western Balkans", 4, Box(41, 45, 15, 22)},
      {"EU-GRC.MAP", "Greece", 4, Box(36.5, 41.5, 19.5, 26.5)},
      {"EU-ROM.MAP", "Romania and Bulgaria", 4, Box(42, 46.5, 22, 29.5)},
      {"EU-BALT.MAP", "Baltic states", 4, Box(54, 59.5, 21, 28.5)},
      {"EU-IST.MAP", "Istanbul and western Turkey", 4, Box(38.5, 42, 26, 33)},
      {"EU-MOSC.MAP", "Moscow", 4, Box(54, 57.5, 34, 41)},
      {"JP-KYUSH.MAP", "Kyushu", 4, Box(31, 34.5, 129.3, 132.2)},
      {"JP-KANSA.MAP", "Kansai and Chugoku", 4, Box(33.5, 36, 132, 137)},
      {"JP-KANTO.MAP", "Kanto and Chubu", 4, Box(34.5, 37.2, 137, 141)},
      {"JP-TOHOK.MAP", "Tohoku", 4, Box(37, 41.5, 139.3, 142.3)},
      {"JP-HOKKA.MAP", "Hokkaido", 4, Box(41.5, 45.6, 139.5, 146)},
      {"KR-SEOUL.MAP", "South Korea", 4, Box(35, 38.5, 125.5, 129.7)},
      {"CA-VANC.MAP", "Vancouver and Victoria", 4, Box(48.2, 50.5, -126, -121)},
      {"CA-CALG.MAP", "Calgary", 4, Box(50, 52.5, -116, -112)},
      {"CA-EDMO.MAP", "Edmonton", 4, Box(52.5, 54.5, -115.5, -111.5)},
      {"CA-WINN.MAP", "Winnipeg", 4, Box(49, 51, -99, -95.5)},
      {"CA-TORON.MAP", "Toronto and the Niagara", 4, Box(42.5, 45, -81.5, -77.5)},
      {"CA-OTMTL.MAP", "Ottawa and Montreal", 4, Box(44.5, 46.8, -77, -72)},
      {"CA-QUEB.MAP", "Quebec City", 4, Box(46, 48, -73, -69.5)},
      {"CA-MARIT.MAP", "The Maritimes", 4, Box(43.5, 47, -66.5, -60)},
      {"AU-SYDNY.MAP", "Sydney", 4, Box(-35.5, -32.5, 149.5, 152.5)},
      {"AU-MELB.MAP", "Melbourne", 4, Box(-39.2, -37, 143.5, 146.5)},
      {"AU-BRIS.MAP", "Brisbane", 4, Box(-28.6, -26, 152, 153.8)},
      {"AU-ADEL.MAP", "Adelaide", 4, Box(-36, -34, 137.5, 139.5)},
      {"AU-PERTH.MAP", "Perth", 4, Box(-33, -31, 115, 116.8)},
      {"AU-HOBRT.MAP", "Tasmania", 4, Box(-43.7, -40.6, 144.5, 148.5)},
      {"NZ-AUCK.MAP", "Auckland", 4, Box(-37.7, -35.8, 173.8, 176)},
      {"NZ-WELCH.MAP", "Wellington and Christchurch", 4, Box(-44, -40.7, 171.5, 175.8)},
      {"US-NYC.MAP", "New York", 4, Box(39.2, 42.2, -76, -72)},
      {"US-LAX.MAP", "Los Angeles", 4, Box(32.6, 35.5, -120.2, -116.3)},
      {"US-SFBAY.MAP", "San Francisco Bay", 4, Box(36.3, 39.3, -124.4, -120.4)},
      {"US-CHI.MAP", "Chicago", 4, Box(40.4, 43.4, -89.6, -85.6)},
      {"US-WASH.MAP", "Washington and Baltimore", 4, Box(37.9, 40.4, -78.5, -75.5)},
      {"US-BOS.MAP", "Boston", 4, Box(40.9, 43.9, -73, -69.5)},
      {"US-SEA.MAP", "Seattle", 4, Box(46.1, 49.1, -124.5, -120.3)},
      {"US-DEN.MAP", "Denver", 4, Box(38.3, 41.2, -107, -103)},
      {"US-HOU.MAP", "Houston", 4, Box(28.3, 31.2, -97.3, -93.4)},
      {"US-DFW.MAP", "Dallas and Fort Worth", 4, Box(31.3, 34.3, -99, -95)},
      {"US-ATL.MAP", "Atlanta", 4, Box(32.3, 35.2, -86.3, -82.5)},
      {"US-MIA.MAP", "Miami", 4, Box(24.5, 27.3, -82, -79.5)},
      {"US-PHX.MAP", "Phoenix", 4, Box(32, 34.9, -114, -110.2)},
      {"US-STL.MAP", "St. Louis", 4, Box(37.2, 40.1, -92.1, -88.3)},
  };
  return regions;
}

// Written out by hand, though range, data box and detail match what SpecForBox would derive from a
// box of the whole globe. The difference is that stateLines and countyLines are not set here and
// keep the defaults of MapSpec, while SpecForBox always turns state lines on.
MapSpec WorldSpec() {
  MapSpec spec;
  spec.file = "WORLD.MAP";
  spec.title = "The whole world";
  spec.level = 0;
  spec.centreLat = 0;
  spec.centreLon = 0;
  // Minutes of arc: 180 degrees times 60, so the range reaches from the centre to the 180th
  // meridian on both sides.
  spec.range = 10800;
  spec.data = Box(-90, 90, -180, 180);
  spec.resolution = 'c';
  spec.minAreaKm2 = 5000;
  spec.riverLevels = 0;
  return spec;
}

// Turns an area to cover into a square map: centre, then range, then the wider data box, then the
// detail, each step using the one before. Denver's box of 38.3 to 41.2 north and -107 to -103
// gives centre 39.75, -105, half heights of 87 and half widths of about 92.3 minutes, so a range
// of 93. The data then spans about 38.05 to 41.46 north and -108.06 to -101.94 east.
MapSpec SpecForBox(const std::string& file, const std::string& title, int level,
                   const GeoBox& cover) {
  MapSpec spec;
  spec.file = file;
  spec.title = title;
  spec.level = level;
  // A plain midpoint works only if west is less than east, which is why GeometryBox lets an area
  // across the 180th meridian start below -180. For -188 to -130 the centre is -159, in the middle
  // of the area.
  spec.centreLat = Round4((cover.south + cover.north) / 2);
  spec.centreLon = Round4((cover.west + cover.east) / 2);
  double latHalf = (cover.north - cover.south) / 2 * 60;
  // A degree of longitude shrinks with the cosine of the latitude, so the width is scaled to
  // compare with the height in the same minutes. Denver's 2 degrees are 120 minutes, or about 92.3
  // after scaling.
  double lonHalf = (cover.east - cover.west) / 2 * 60 * std::cos(spec.centreLat * kDegToRad);
  // The larger half wins so the square holds the whole area, rounded up to a whole minute. The
  // floor of 20 keeps a very small area from getting a map with almost no range; it also
  // guarantees a positive range for the steps below.
  spec.range = std::ceil(std::max({latHalf, lonHalf, 20.0}));
  // The screen is wider than the covered square (about 1.4 ranges east and
  // west of the centre), so the data reaches past it.
  double latExtent = spec.range * 1.1 / 60;
  // Views near the poleward edge of the square see more longitude; half-way
  // there is a fair compromise between a filled screen and a wasted map.
  double edgeLat = std::min(75.0, std::abs(spec.centreLat) + spec.range / 120);
  // Dividing by the cosine turns minutes of distance back into degrees of longitude. The latitude
  // is held to 75 so the cosine cannot approach zero, and the result to 180 so the data never
  // exceeds one turn. For Denver the edge latitude is 39.75 + 0.775, and 139.5 / (60 x 0.760) is
  // about 3.06 degrees.
  double lonExtent = std::min(180.0, spec.range * 1.5 / (60 * std::cos(edgeLat * kDegToRad)));
  // Latitude stops at the poles, but longitude is deliberately left unclamped so the box stays one
  // continuous span. New Zealand, centred on 172.5 with an extent of about 14.72, reaches 187.22
  // east; code that uses this box must accept values beyond 180.
  spec.data = Box(RoundDown4(std::max(-90.0, spec.centreLat - latExtent)),
                  RoundUp4(std::min(90.0, spec.centreLat + latExtent)),
                  RoundDown4(spec.centreLon - lonExtent), RoundUp4(spec.centreLon + lonExtent));
  // The database's resolution that gives about a pixel where the map is
  // used most, without small lakes and islands that would be specks.
  struct Step {
    // Range in minutes that a map must exceed for the step to apply; a range of exactly 500 falls
    // to the next step.
    double above;
    char resolution;
    // Square kilometres, copied to minAreaKm2; 0 sets no lower limit.
    double minArea;
    int rivers;
  };
  static constexpr Step kSteps[] = {
      {4000, 'c', 5000, 0}, {1500, 'l', 1000, 1}, {500, 'i', 100, 2}, {100, 'h', 5, 2}, {0, 'f', 0, 2},
  };
  // The first step that matches wins, so the table must run from the highest threshold to the
  // lowest. New Zealand's range of 420 passes 4000, 1500 and 500 and stops at 100, giving 'h';
  // Denver's 93 ends at the last step, which catches every range because its threshold is 0.
  for (const Step& step : kSteps) {
    if (spec.range > step.above) {
      spec.resolution = step.resolution;
      spec.minAreaKm2 = step.minArea;
      spec.riverLevels = step.rivers;
      break;
    }
  }
  spec.stateLines = true;
  // County lines begin with level 3, meaning the state maps and the local ones.
  spec.countyLines = level >= 3;
  return spec;
}

// Derives one area for each known state in the boundary data, so the state maps follow the data
// and need no table of boxes. Without an object named "states" the list is empty, which is not
// reported as an error.
std::vector<StateArea> StateAreas(const Topology& us) {
  std::vector<StateArea> areas;
  const TopoObject* states = us.Find("states");
  if (states == nullptr) return areas;
  const auto& codes = PostalCodes();
  for (const TopoGeometry& g : states->geometries) {
    // An id without a postal code has no file name to use, so the geometry is left out.
    auto code = codes.find(g.id);
    if (code == codes.end()) continue;
    GeoBox box = GeometryBox(us, g);
    // A geometry whose rings were all dropped in reading has no points and gives an empty box; its
    // inverted edges would make nonsense of the centre and range.
    if (box.Empty()) continue;
    // The cleaned name only decides the choice; the title keeps the name as the data has it, or is
    // the postal code when cleaning leaves nothing.
    std::string title = CleanLabelName(g.name).empty() ? code->second : g.name;
    areas.push_back({"US-" + code->second + ".MAP", title, box});
  }
  // Makes the result independent of the order in the data file.
  std::sort(areas.begin(), areas.end(),
            [](const StateArea& a, const StateArea& b) { return a.file < b.file; });
  return areas;
}

// The result always has at least the world map, even when both lists are empty.
std::vector<MapSpec> PlanMaps(const std::vector<RegionDef>& regions,
                              const std::vector<StateArea>& states) {
  std::vector<MapSpec> specs;
  for (const RegionDef& r : regions) specs.push_back(SpecForBox(r.file, r.title, r.level, r.box));
  for (const StateArea& s : states) specs.push_back(SpecForBox(s.file, s.title, 3, s.box));
  // Selection takes the last map that holds the view, so the list runs from
  // the widest maps to the most detailed ones.
  std::sort(specs.begin(), specs.end(), [](const MapSpec& a, const MapSpec& b) {
    // Ranges are whole numbers from SpecForBox, so comparing them exactly is sound. The file name
    // settles ties, which std::sort would otherwise leave in an unspecified order.
    if (a.level != b.level) return a.level < b.level;
    if (a.range != b.range) return a.range > b.range;
    return a.file < b.file;
  });
  // Added after the sort, so the world map is first whatever the levels of the others are.
  specs.insert(specs.begin(), WorldSpec());
  return specs;
}

}  // namespace velk
