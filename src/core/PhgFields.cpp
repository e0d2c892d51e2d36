/*
 * Picks the plotting code for one position record from fixed columns and the symbol. The character
 * in column 48 gives a first choice, and later tests overwrite it, so their order decides.
 */
#include "core/PhgFields.h"

#include "core/Basic.h"
#include "core/RecordLayout.h"

namespace velk {

PhgFields PhgCode(std::string_view recordIn, char symbol) {
  const std::string record = Pad(recordIn, kPositWidth);
  PhgFields f;
  const char mark = Col(record, 48);
  if (mark == '/' || mark == '@' || mark == '1') {
    const std::string courseText = Mid(record, 45, 3);
    const std::string speedText = Mid(record, 49, 3);
    f.course = courseText.find('%') == std::string::npos ? Val(courseText) : 0;
    f.speed = speedText.find('%') == std::string::npos ? Val(speedText) : 0;
    if (f.course != 0) f.courseText = courseText;
    if (f.speed != 0) f.speedText = speedText;
    // Added after the zero test above: speed columns "000" with mark '1' give a speed of 1000,
    // while speedText keeps its default.
    if (mark == '1') f.speed += 1000;
    f.code = "PHG3020";
  } else {
    f.code = "PHG3130";
  }
  if (symbol == '_' || symbol == 'W') f.code = "PHG3130";
  const std::string head = Mid(record, 45, 3);
  if (head == "Pwr") f.code = "PHG" + Mid(record, 48, 4);
  if (head == "PHG") f.code = Mid(record, 45, 7);
  if (symbol == '\\') {
    f.code = head == "DFS" ? Mid(record, 45, 7) : "PHG5230";
    f.bearingText = Mid(record, 53, 3);
    f.qualityText = Mid(record, 57, 3);
  }
  return f;
}

}  // namespace velk
