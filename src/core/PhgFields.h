// The fields a position record is plotted with: the PHG (or DF) code and the
// course, speed and DF bearing read beside it in the course columns.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// The PHG code a record is plotted with, and the course, speed and DF
// fields read beside it.
struct PhgFields {
  double course = 0;
  double speed = 0;
  std::string courseText = "000";
  std::string speedText = "000";
  std::string bearingText;  // columns 53-55 of a DF record, else empty
  std::string qualityText;  // columns 57-59 of a DF record, else empty
  std::string code;         // "PHG" or "DFS" + 4 digits
};
PhgFields PhgCode(std::string_view record, char symbol);

}  // namespace velk
