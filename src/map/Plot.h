// Station plotting: every station heard, drawn on the map page with its
// colour, course leader, dead-reckoned position, altitude stalk, storm radii,
// DF bearing line, range circle and callsign label.
#pragma once

#include <string>
#include <string_view>

#include "stations/TableState.h"
#include "map/MapContext.h"

namespace velk {

// What PlotStation is asked to draw.
enum class PlotMode {
  Normal = 0,
  Previous = 2,  // the station at its old position: the dark blue track mark
};

// The age in hours (0..48) of an 8-character stamp: a type or prefix
// character, DDHHMM, a zone character; measured against stampNow, with the
// local/UTC offset applied when the stamp and the clock differ.
double StampAge(MapContext s, std::string_view stamp);

// The colour the plot rules give a record before highlighting: mode, type
// character, "raw", "WIDE-R", "CZAR" and fading.
int StationColour(MapContext s, std::string_view record, PlotMode mode);

// Course and speed of a record (0 when absent; a "1" at column 48 adds 1000
// to the speed, which area objects use to carry colours above 9).
struct CourseSpeed {
  double course = 0;
  double speed = 0;
};
CourseSpeed RecordCourseSpeed(std::string_view record);

// The PHG code the range circles use: the record's own, or the default for
// its kind of station. Seven characters, "PHG" or "DFS" + four digits.
std::string PlotPhgCode(std::string_view record);

// Draws one station record on the active page. highlight non-zero draws it
// in colour 11 and first erases the leader drawn last; on return it holds
// the station's PHG range when range circles are plotted. alwaysShow passes
// every filter; discColour (0-9) picks the fill of the DF disc plot.
// `carried` is what the station's last report carried beyond the record: its
// precision extension places the symbol finer than the record's hundredths
// of a minute, its overlay character is drawn on the symbol.
void PlotStation(MapContext s, double& highlight, std::string_view record, bool alwaysShow,
             std::string_view filter, double discColour, PlotMode mode, const CarriedValues& carried = {});
// The same from a table entry's record.
void PlotStation(MapContext s, double& highlight, const PositRecord& record, bool alwaysShow, std::string_view filter,
                 double discColour, PlotMode mode, const CarriedValues& carried = {});

// Draws every station record, the own station (0) first.
void PlotAllStations(MapContext s);

// CONTROLS "DR": dead reckoning on or off.
void ToggleDeadReckoning(MapContext s);

// Warns on the bottom line when the hooked station lies off the map.
void OffScreenCheck(MapContext s);
// Whether a position lies outside the map shown around the map centre.
bool OffMap(MapContext s, double lat, double lon);
// The + and - keys: steps the hooked station through the records, wrapping
// from the last to 0 and from below 0 to the last, then checks it is on the map.
void StepHookedStation(MapContext s, int step);

// Erases the symbol of entry `index` as it stood before a new position was
// stored (`before`), leaving the mark of a previous place (map on screen).
// The erase is held until RedrawStationOnMap, which drops it when the
// station looks as it did.
void EraseStationOnMap(MapContext s, int index, std::string_view beforeRecord, int beforeMark,
                       const CarriedValues& beforeCarried);
// Draws Posits[index].record at its position, re-centring the view first when it is
// the tracked station and it left the view.
void RedrawStationOnMap(MapContext s, int index);

// While the range plots are on, fills a disc for every omni DF report (the
// weakest, largest first) so overlapping discs show where a transmitter is.
void DfDiscPlot(MapContext s);

}  // namespace velk
