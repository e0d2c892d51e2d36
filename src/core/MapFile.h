// The text formats of the station's background maps: the map list that names
// every map with the area it covers, and the map files themselves (head
// lines, vector points in the plain or the three-character compressed
// encoding, and labels). Pure conversions between text and values, shared by
// the loader and the map generator, so both always agree on the layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// Room in one map cache slot. Generated world maps reach a few tens of
// thousands of points, so the slot is sized well above that.
inline constexpr int kMaxMapPoints = 60000;
inline constexpr int kMaxMapLabels = 400;
inline constexpr int kLabelNameLength = 12;

// The map list table holds entries 1..170; from 168 stored maps on the
// operator is told to shorten the list.
inline constexpr int kMaxMapListEntries = 170;
inline constexpr int kMapListWarnEntries = 168;
inline constexpr int kMapNameLength = 12;

// Compressed points carry X in 0..3663 and Y in 0..1831.
inline constexpr int kCompressedMaxX = 3663;
inline constexpr int kCompressedMaxY = 1831;
inline constexpr int kCompressedBaseCode = 27;

// One stored point. X = 0 marks a polyline start whose Y is the feature code.
struct MapPoint {
  int x = 0;
  int y = 0;
  bool operator==(const MapPoint&) const = default;
};

struct MapLabel {
  std::string name;  // at most 12 characters; a leading "$" carries a symbol
  double lat = 0;    // degrees, north positive
  double lon = 0;    // degrees, west positive
  double maxRange = 0;
  bool operator==(const MapLabel&) const = default;
};

enum class PointEncoding { Plain, Compressed };

struct MapFileData {
  double refLat = 0;  // north-west corner; map Y grows southward
  double refLon = 0;  // west positive; map X grows eastward
  double scale = 1;   // map units per degree
  std::array<double, 4> spare{};  // head lines 4-7, kept but not used
  std::array<std::string, 7> headComments{};
  PointEncoding encoding = PointEncoding::Compressed;
  // Points in file order. Every separator is one point (0, code); when the
  // vectors end with the "-1" separator it is the last point.
  std::vector<MapPoint> points;
  std::vector<MapLabel> labels;
};

// What went wrong in a file, with the 1-based line it happened on. Bad lines
// are skipped and reported; the rest of the file is still read.
struct MapFileProblem {
  int line = 0;
  std::string what;
};

struct MapFileDecode {
  MapFileData map;
  std::vector<MapFileProblem> problems;
  bool truncatedPoints = false;  // more points than a slot holds
  bool truncatedLabels = false;
};

// What is wrong with a map file as a whole, for the operator: the kind and a
// short reason ("truncated at line 812"). A map whose head cannot be trusted
// keeps no points and no labels, since its numbers would place them anywhere.
enum class MapDamage { None, Empty, BadHeader, Truncated, TooManyPoints, BadLines };
struct MapFileVerdict {
  MapDamage damage = MapDamage::None;
  std::string reason;  // empty when nothing is wrong
};
// Judges a decoded file (and empties it when its head is bad).
MapFileVerdict JudgeMapFile(std::string_view text, MapFileDecode& decoded);

// Reads a map file. Plain Y values are multiplied by vertFactor and rounded,
// as the screen mode needs; compressed points are not scaled.
MapFileDecode DecodeMapFile(std::string_view text, double vertFactor = 1.0);

// Writes a map file with CR LF line ends. Points outside what the encoding can
// carry, or a separator code that does not fit, give an error text instead.
struct MapFileEncode {
  std::string text;
  std::string error;  // empty on success
};
MapFileEncode EncodeMapFile(const MapFileData& map);

// The compressed three-character form of one point, and its inverse.
std::optional<MapPoint> DecodeCompressedPoint(std::string_view line);
std::string EncodeCompressedPoint(MapPoint p);

// A head line "number separator comment": the number is read as VAL reads it;
// the separator is a comma, blanks, or blanks and a comma (any other single
// character also counts as the separator); the comment is the rest.
struct HeadLine {
  double value = 0;
  std::string comment;
};
HeadLine ParseHeadLine(std::string_view line);

// Label name as the station can show and store it: printable characters of
// the code page (bytes from 128 show its accented letters), no
// commas or quotes (they would split the record), at most 12 characters.
std::string CleanLabelName(std::string_view name);

struct MapListEntry {
  std::string name;  // 12 characters, blank-padded
  double lat = 0;    // centre, degrees north positive
  double lon = 0;    // centre, degrees west positive
  double range = 0;  // half side of the covered square, minutes of arc
  std::string comment;
  bool operator==(const MapListEntry&) const = default;
};

struct MapList {
  double defaultLat = 0;
  double defaultLon = 0;
  double defaultRange = 8192;     // already rounded down to a power of two
  std::array<std::string, 4> headComments{};
  bool newUserHint = false;        // "DEFAULT" late in the first comment
  std::string ssidSymbols;         // 17 characters when the list replaces them
  std::vector<std::string> preamble;  // free lines before "* BEGIN *"
  std::vector<MapListEntry> entries;  // entry 1 is entries[0]
  bool tooMany = false;  // the operator should be told to remove maps
};

struct MapListDecode {
  MapList list;
  std::vector<MapFileProblem> problems;
};

MapListDecode DecodeMapList(std::string_view text);
// Writes a map list with CR LF line ends; more entries than the table holds
// is an error.
MapFileEncode EncodeMapList(const MapList& list);

// 2 ^ INT(LOG(r) / LOG(2) + 0.000001); a range that is not positive has no
// logarithm and gives the whole-world range 8192.
double RoundRangeDown(double range);

}  // namespace velk
