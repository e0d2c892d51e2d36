// A station with a few heard stations for the list tests: positions,
// beacons, headers and heard counts as the decoders would leave them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/Basic.h"
#include "core/Station.h"
#include "lists/Lists.h"
#include "stations/Tables.h"

namespace velk::testing {

inline std::string PositAt(std::string_view call, std::string_view rx, std::string_view position,
                           std::string_view comment = "") {
  std::string r = NewPositRecord(Call10(call), rx);
  SetMid(r, 18, "!");
  SetField(r, PositLayout::position, position);
  SetField(r, PositLayout::comment, comment);
  return r;
}

class ListStation : public ::testing::Test {
 protected:
  ListStation() {
    s.manualClock.Set(1000);
    s.tables.rxStamp = "141530 ";
    s.tables.Posits[0].record = ReadPositRecord(PositAt("N0CALL", "141530 ", "3900.00N/10500.00W-", "own"));
    s.tables.Beacons[0].record = ReadBeaconRecord(NewBeaconRecord(Call10("N0CALL"), "141530 ", ">own beacon"));
  }
  // WritePositRecord(Posits[i].record) (i = 1..n) named S1..Sn at distinct positions.
  void AddPosits(int n) {
    for (int i = 1; i <= n; ++i) {
      AddPosit(s, Call10("S" + std::to_string(i)));
      s.tables.Posits[static_cast<std::size_t>(i)].record = ReadPositRecord(
          PositAt("S" + std::to_string(i), "141530 ", "39" + Right("0" + std::to_string(i), 2) + ".00N/10500.00W>"));
    }
  }
  // WriteBeaconRecord(Beacons[i].record) named B1..Bn with the given text and a header.
  void AddBeacons(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string call = "B" + std::to_string(i);
      AddBeacon(s, Call10(call));
      s.tables.Beacons[static_cast<std::size_t>(i)].record = ReadBeaconRecord(NewBeaconRecord(Call10(call), "141530 ", ">text of " + call));
      s.tables.Beacons[static_cast<std::size_t>(i)].header = ReadHeaderRecord(NewHeaderRecord('*', call + ">APRS,WIDE2-1*:"));
    }
  }
  std::string Row(int row) const { return s.screen.TextRow(row); }
  // The list cursor moved down onto entry `offset` of the page (0 = first row).
  void CursorToRow(int offset) {
    for (int k = 0; k <= offset; ++k) ListCursorMove(s, 1);
  }

  Station s;
};

}  // namespace velk::testing
