// Choosing and shortening the city labels of the generated maps.
#include "map/MapGenLabels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "map/Projection.h"

namespace velk {

namespace {

constexpr double kDegToRad = 3.14159265358979 / 180;
// The smallest range a label is kept for: below it a map is hardly used.
constexpr double kSmallestLabelRange = 1;

double Round4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

bool Inside(const GeoBox& b, double lon, double lat) {
  return lat >= b.south && lat <= b.north && lon >= b.west && lon <= b.east;
}

// Printable characters of the code page with single blanks; commas and
// quotes would split the record and "$" at the start would draw a symbol.
std::string CleanName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == 255) continue;
    const char kept = (ch == ',' || ch == '"') ? ' ' : ch;
    if (kept == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += kept;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out[0] == '$') out.erase(0, 1);
  while (!out.empty() && out[0] == ' ') out.erase(0, 1);
  return out;
}

const std::map<std::string, std::string>& ShortForms() {
  static const std::map<std::string, std::string> forms = {
      {"Saint", "St."},     {"Sainte", "Ste."},     {"Fort", "Ft."},     {"Mount", "Mt."},
      {"Mountain", "Mtn."}, {"North", "N."},        {"South", "S."},     {"East", "E."},
      {"West", "W."},       {"Heights", "Hts."},    {"Springs", "Spgs."}, {"Junction", "Jct."},
      {"Island", "I."},     {"Port", "Pt."},        {"Point", "Pt."},    {"Village", "Vlg."},
  };
  return forms;
}

std::string Abbreviated(const std::string& word) {
  const auto& forms = ShortForms();
  if (auto it = forms.find(word); it != forms.end()) return it->second;
  return word.substr(0, 1) + ".";
}

// Where the view centre can be while the map is shown at this range and the
// point is on the screen; the one farthest from the equator squeezes
// longitudes most, so labels are placed for it.
double WorstViewLat(const LabelArea& area, double lat, double viewRange) {
  const double mapReach = std::max(0.0, (area.range - viewRange) / 60);
  const double screenReach = 175 * viewRange / 10000;
  const double low = std::max(area.centreLat - mapReach, lat - screenReach);
  const double high = std::min(area.centreLat + mapReach, lat + screenReach);
  double worst = std::abs(lat);
  if (low <= high) worst = std::max(std::abs(low), std::abs(high));
  return std::min(worst, 85.0);
}

}  // namespace

std::string ShortLabelName(std::string_view raw) {
  const std::string name = CleanName(raw);
  if (static_cast<int>(name.size()) <= kLabelNameLength) return name;
  std::vector<std::string> words;
  for (std::size_t start = 0; start < name.size();) {
    std::size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    words.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  const std::size_t n = std::min<std::size_t>(words.size(), 8);
  words.resize(n);
  // Every way of shortening some words, and every way of leaving off the
  // last ones: the longest result that fits wins; among equals, fewer short
  // forms, then the short forms late in the name ("Salt Lake C.").
  // A usual short form ("Jct.") says as much as the word it stands for, so
  // it counts with the word's length.
  std::string best;
  std::size_t bestScore = 0;
  int bestShortened = 99;
  unsigned bestMask = 0;
  const auto consider = [&](const std::string& text, std::size_t score, int shortened, unsigned mask) {
    if (text.empty() || static_cast<int>(text.size()) > kLabelNameLength) return;
    // Initials alone ("P. K.") say nothing; then a cut word says more.
    if (mask == (1u << n) - 1) return;
    const bool better = score > bestScore ||
                        (score == bestScore &&
                         (shortened < bestShortened || (shortened == bestShortened && mask > bestMask)));
    if (!better) return;
    best = text;
    bestScore = score;
    bestShortened = shortened;
    bestMask = mask;
  };
  if (n > 1) {
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
      std::string text;
      std::size_t score = 0;
      int shortened = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += ' ';
        if (mask & (1u << i)) {
          const std::string brief = Abbreviated(words[i]);
          const bool usual = ShortForms().count(words[i]) > 0;
          text += brief;
          score += usual ? words[i].size() : brief.size();
          ++shortened;
        } else {
          text += words[i];
          score += words[i].size();
        }
      }
      consider(text, score + n - 1, shortened, mask);
    }
    // Leaving words off says less than a short form of the same length.
    std::string kept = words[0];
    consider(kept, kept.size(), static_cast<int>(n), 0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      kept += ' ' + words[i];
      consider(kept, kept.size(), static_cast<int>(n), 0);
    }
  }
  if (!best.empty()) return best;
  // One word too long by itself: the part before a hyphen when it fits and
  // is a name of its own ("Stratford" of "Stratford-upon-Avon", not the "'s"
  // of "'s-Hertogenbosch"). A word is never cut: such a name has no label.
  const std::string& first = words[0];
  const std::size_t hyphen = first.find('-');
  if (hyphen != std::string::npos && static_cast<int>(hyphen) <= kLabelNameLength) {
    const std::string part = first.substr(0, hyphen);
    const auto letters = std::count_if(part.begin(), part.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 128;
    });
    if (letters >= 3) return part;
  }
  return "";
}

double LabelMaxRange(double pop) {
  if (!(pop > 0)) return 1;
  double r = 8192 * std::pow(pop / 2e7, 0.9);
  if (r < 1) return 1;
  return std::min(8192.0, std::pow(2.0, std::floor(std::log2(r))));
}

bool LabelsClash(const MapLabel& a, const MapLabel& b, double viewRange, double viewLat) {
  const double k = 10000 / viewRange;  // pixels per degree of latitude
  const double dy = (a.lat - b.lat) * k;
  if (std::abs(dy) >= kLabelRowHeight) return false;
  const double kx = k * kLonAspect * std::cos(std::clamp(viewLat, -85.0, 85.0) * kDegToRad);
  // Screen x grows eastward, so with west-positive longitudes it falls.
  const double xa = -a.lon * kx, xb = -b.lon * kx;
  const double wa = kLabelCharWidth * static_cast<double>(a.name.size());
  const double wb = kLabelCharWidth * static_cast<double>(b.name.size());
  return !(xa + kLabelGap <= xb - wb || xb + kLabelGap <= xa - wa);
}

std::vector<MapLabel> ChooseLabels(const std::vector<City>& cities, const LabelArea& area,
                                   int maxCount) {
  struct Candidate {
    const City* city;
    double lon;  // east positive, moved by a turn when the box crosses 180
  };
  std::vector<Candidate> inside;
  for (const City& c : cities) {
    for (double shift : {0.0, -360.0, 360.0}) {
      if (Inside(area.box, c.lon + shift, c.lat)) {
        inside.push_back({&c, c.lon + shift});
        break;
      }
    }
  }
  std::sort(inside.begin(), inside.end(), [](const Candidate& a, const Candidate& b) {
    if (a.city->pop != b.city->pop) return a.city->pop > b.city->pop;
    if (a.city->name != b.city->name) return a.city->name < b.city->name;
    if (a.city->lat != b.city->lat) return a.city->lat < b.city->lat;
    return a.lon < b.lon;
  });
  // The widest view the map is drawn for: ranges are powers of two below
  // the map's own.
  double widest = kMaxRange;
  while (widest >= area.range && widest > kSmallestLabelRange) widest /= 2;

  std::vector<MapLabel> labels;
  for (const Candidate& c : inside) {
    if (static_cast<int>(labels.size()) >= maxCount) break;
    MapLabel label;
    label.name = ShortLabelName(c.city->name);
    if (label.name.empty()) continue;
    label.lat = Round4(c.city->lat);
    label.lon = Round4(-c.lon);
    const bool repeat = std::any_of(labels.begin(), labels.end(), [&](const MapLabel& l) {
      return l.name == label.name && std::abs(l.lat - label.lat) < 1 && std::abs(l.lon - label.lon) < 1;
    });
    if (repeat) continue;
    double range = std::min(LabelMaxRange(c.city->pop), widest);
    // A bigger city's label already there takes the place from the first
    // range at which the two would meet; this one shows only below it.
    // Meeting is monotonic: closer on the screen at every wider range.
    for (const MapLabel& other : labels) {
      if (range < kSmallestLabelRange) break;
      // A row apart even at the widest view: they never share a row.
      if (std::abs(other.lat - label.lat) * 10000 / range >= kLabelRowHeight) continue;
      for (double r = kSmallestLabelRange; r <= std::min(range, other.maxRange); r *= 2) {
        if (LabelsClash(label, other, r, WorstViewLat(area, label.lat, r))) {
          range = r / 2;
          break;
        }
      }
    }
    if (range < kSmallestLabelRange) continue;
    label.maxRange = range;
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace velk
