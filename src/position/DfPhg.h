// The station descriptors behind the range and direction plots: the own
// power-height-gain-directivity code (PHG), a direction-finding report (an
// omni signal strength or a bearing with its quality) written into a
// position record, the own antenna's beam heading, and the PHG code a record
// is plotted with when it carries none of its own.
#pragma once

#include <string>
#include <string_view>

#include "core/PhgFields.h"
#include "position/PositionContext.h"

namespace velk {

// What a PHG entry asks for: the own station, or an omni DF signal report.
enum class PhgMode { OmniDf = 0, Own = 1 };

// The answers of a PHG entry as numbers, before they become digits.
struct PhgAnswers {
  double watts = 10;   // for an omni DF report: the relative signal strength 0-9
  double heightFeet = 20;
  double gainDb = 3;
  double direction = 0;  // degrees of the best horizon, 0 omni
};

// The four digits "PHGD" of the answers. Every digit is kept to 0-9 so the
// field keeps its width whatever was typed.
std::string PhgDigits(const PhgAnswers& a, PhgMode mode);

// Writes "PHG" (or "DFS" for an omni DF report) + digits + "/" at columns
// 45-52; the old text there moves to column 53 first unless the record
// already holds a PHG, DFS or course/speed field. Area objects ("l" at
// column 44) keep their record as it is.
void WritePhgField(std::string& record, std::string_view digits, PhgMode mode);

// INPUTS "PwrHtGain" (mode 1, own record) and the omni DF report (mode 0):
// asks the questions and writes the field.
void PhgEntry(PositionContext s, int mode, std::string& record);

// What the DF entry did to the record.
enum class DfAnswer { Unchanged, OmniReport, BearingSet };
// The DF bearing entry of the position and object editors, for the symbol
// "\": an omni report, or a bearing with its quality, temporary or
// permanent, and the frequency it was taken on. A bearing set should go on
// the air soon, not at the end of a long interval: the caller restarts the
// own position's schedule.
DfAnswer DfEntry(PositionContext s, std::string& record);


// A bearing typed by the operator as the 3-digit text of a record: whole
// degrees, brought into 0..360 (370 is 010, -10 is 350).
std::string BearingText(double bearing);


}  // namespace velk
