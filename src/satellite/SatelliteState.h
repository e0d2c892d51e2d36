// What the station knows about the satellites it tracks: the element table
// (entries 1-9), which entries are in use, the fast-preview clock offset, the
// last position computed for each entry, and the window of the
// azimuth/elevation page.
#pragma once

#include <array>
#include <string>

namespace velk {

inline constexpr int kMaxSatellites = 9;

// One Keplerian element set. Angles in degrees; mean motion in revolutions
// per day, decay in revolutions per day squared (half the first derivative,
// as two-line sets give it).
struct SatElement {
  std::string name;
  std::string catalog;       // catalog (object) number as text
  double epochYear = 0;      // four digits
  double epochDay = 0;       // day of the year with its fraction
  std::string elementSet;
  double inclination = 0;
  double node = 0;           // right ascension of the ascending node
  double eccentricity = 0;
  double perigee = 0;        // argument of perigee
  double meanAnomaly = 0;
  double meanMotion = 0;
  double decay = 0;
  double epochRev = 0;
  double siderealStart = 0;  // sidereal angle at the start of the epoch year, revolutions
};

// Where an entry was at the last pass.
struct SatFix {
  bool valid = false;        // false when the elements cannot be propagated
  double azimuthDeg = 0;     // 0 <= az < 360
  double elevationDeg = 0;
  double subLat = 0;         // sub-satellite point, north positive
  double subLon = 0;         // west positive, -180..180
  double rangeKm = 0;
  long orbit = 0;            // revolution number
  double meanAnomalyRad = 0; // mean anomaly of this revolution
};

// The azimuth/elevation page's window: centre and degrees per division, and
// the lower-left corner derived from them.
struct AzElWindow {
  double centreAz = 180;
  double centreEl = 32;
  double scale = 32;         // degrees per division, 0.5..64
  double azMin = 54;
  double elMin = -64;
};

struct SatelliteState {
  std::array<SatElement, kMaxSatellites + 1> elements{};  // entries 1..9
  std::array<SatFix, kMaxSatellites + 1> fixes{};
  int satsLoaded = 0;        // entries in use, 0 none
  int satsTracked = 0;       // catalog numbers being tracked
  int elementsState = 0;     // 0 not set up, 99 built-in defaults, -1 a file was loaded
  double fastOffset = 0;     // days added to the clock in fast mode
  bool satLabels = false;    // names go out on the next drawing pass
  unsigned freshMapsSeen = 0;  // MapView::freshMaps as the last pass or page set satLabels
  AzElWindow window;
  int printRow = 0;          // next row of the element menu's running output
  int ownFileSets = 0;       // sets VLK.ORB held when last read or written
};

}  // namespace velk
