#include "map/PlotChange.h"

#include "core/Basic.h"
#include "map/Plot.h"

namespace velk {

namespace {

// Columns of a position record that decide the drawing besides its times:
// the name the label shows (1-10: a relabelled object keeps its index), the
// report type (18) and everything from the position on (26-80).
bool SameDrawnFields(std::string_view before, std::string_view after) {
  return Mid(before, 1, 10) == Mid(after, 1, 10) && Mid(before, 18, 1) == Mid(after, 18, 1) &&
         Mid(before, 26, 55) == Mid(after, 26, 55);
}

}  // namespace

bool RedrawNeeded(MapContext s, int index, std::string_view before, std::string_view after) {
  if (index == s.core.hookedLine) return true;
  const PlotState& plot = s.map.plot;
  if (plot.replayDots || plot.dfPass) return true;
  if (!SameDrawnFields(before, after)) return true;
  // A moving station is dead-reckoned from its report's time: a new time
  // moves it even when the report is the same.
  const CourseSpeed cs = RecordCourseSpeed(after);
  if (plot.deadReckoning != 0 && cs.course != 0 && cs.speed != 0 && Mid(before, 19, 7) != Mid(after, 19, 7))
    return true;
  // Old reports are greyed (fade) or hidden (SHOW JUST): a station heard
  // again after a while comes back.
  if ((s.cfg.fadeOn != 0 || s.core.justOn != 0) && StampAge(s, Mid(before, 10, 8)) > 2) return true;
  return false;
}

}  // namespace velk
