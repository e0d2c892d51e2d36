// City labels of the generated maps: names shortened to what a label holds
// without cutting a word, and a choice of labels and of the ranges they show
// at so that no two ever overlap on the 640 x 350 screen, the bigger city
// always winning the place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MapFile.h"
#include "map/MapGenTopo.h"

namespace velk {

struct City {
  std::string name;  // in code page 437 bytes
  double lat = 0;    // north positive
  double lon = 0;    // EAST positive, as the source has it
  double pop = 0;
};

// The name in at most 12 characters (code page bytes): whole when it fits,
// else with words turned into their usual short forms ("Saint" "St.") or
// initials ("Salt Lake C."), or with the last words left off. A word is
// never cut: a single word too long alone keeps only the part before a
// hyphen that is a name of its own, else the name is empty (no label), as
// it is when nothing printable is left.
std::string ShortLabelName(std::string_view name);

// Power of two from 1 to 8192 that grows with the population: the largest
// cities stay labelled on the whole-world view.
double LabelMaxRange(double pop);

// What the station does with a label on the screen: the text ends at the
// point, one 8-pixel character a letter, on the 14-pixel text row nearest it.
inline constexpr double kLabelCharWidth = 8;
inline constexpr double kLabelRowHeight = 14;
// Blank columns kept between two labels on one row, so two names never read
// as one ("DenAurora").
inline constexpr double kLabelGap = 8;

// The view a map serves: centres within (range - view range) of its centre,
// view ranges below its range.
struct LabelArea {
  GeoBox box;            // cities inside it are candidates (east-positive)
  double centreLat = 0;  // the map's centre and range, minutes
  double range = 0;
};

// The largest cities inside the area, at most maxCount, each with the
// largest power-of-two range at which it overlaps no bigger city's label at
// that range or any smaller one. A city that would overlap even at the
// smallest range is left out, as are repeats of a name close by.
std::vector<MapLabel> ChooseLabels(const std::vector<City>& cities, const LabelArea& area,
                                   int maxCount);

// Whether two labels (names as stored, positions west positive) would touch
// or overlap on the screen at the view range, with the east-west scale of
// the given latitude. Exposed for the tests that walk the generated maps.
bool LabelsClash(const MapLabel& a, const MapLabel& b, double viewRange, double viewLat);

}  // namespace velk
