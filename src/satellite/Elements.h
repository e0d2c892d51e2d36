// Element sets as they come and go on disk: the station's own "VLK.ORB" in
// the verbose ZODAR text layout, NASA two-line sets, and the built-in
// defaults the tracker starts from. Pure conversions between text and
// entries; the tracker decides which entry a set goes into.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "satellite/SatelliteState.h"

namespace velk {

// The ZODAR labels, 16 characters each, in block order. The reader takes
// the lines after "Satellite:" by position, not by label.
inline constexpr std::string_view kZodarLabels[] = {
    "Satellite:      ", "Catalog number: ", "Epoch time:     ", "Element set:    ",
    "Inclination:    ", "RA of node:     ", "Eccentricity:   ", "Arg of Perigee: ",
    "Mean Anomaly:   ", "Mean Motion:    ", "Decay Rate:     ", "Epoch Rev:      ",
    "Checksum:       "};

// Two-digit years of an epoch: two-line sets began in 1957, so 57-99 are
// 19xx and 00-56 are 20xx.
double EpochYearFromTwoDigits(int twoDigits);

// The default table: MIR loaded, three catalog numbers tracked.
void SetDefaultElements(SatelliteState& sat);

// The value of a ZODAR line: the text after its first ":" and one blank.
std::string ZodarValue(std::string_view line);

// Every block of a ZODAR file, in file order. A block begins at a line whose
// first 10 characters read "SATELLITE:" in any case and takes the 12 lines
// after it; a block cut short by the end of the file ends the scan.
std::vector<SatElement> ReadZodarBlocks(std::string_view contents);

// The block of one entry, 14 lines (the last empty), each ended by CR LF.
std::string ZodarBlock(const SatElement& e);

// Takes the fields of two-line line 1 or line 2 into an entry (name, catalog
// number and element set are left alone).
void TakeTwoLine1(SatElement& e, std::string_view line1);
void TakeTwoLine2(SatElement& e, std::string_view line2);

// Elements that the orbit model can propagate: a positive mean motion and an
// eccentricity of an ellipse. Anything else read from a file is left out of
// the pass instead of dividing by zero or taking the root of a negative.
bool UsableElements(const SatElement& e);

// The double-precision print form: a leading blank when not negative, up to
// 16 significant digits, no leading zero before the point.
std::string StrDouble(double x);

}  // namespace velk
