// What a report carries besides its 80 columns, as the decoder hands it
// on: the time an item is filed with, and (below) the values of every form.
// Lines are my own, built with the encoder of the protocol where a value
// matters.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "DecodeTestStation.h"
#include "decode/DecodeLine.h"
#include "decode/Packet.h"

namespace velk {
namespace {

// An item has no time of its own: its record takes the time it was heard,
// marked as the station's clock marks its own stamps, so a station on local
// time does not file it as a UTC time (which would age it by the zone). An
// object keeps the time it was sent with.
TEST(CarriedValues, AnItemTakesTheTimeItWasHeard) {
  struct Row {
    const char* name;
    std::string info;
    const char* ownStamp;
    const char* entered;  // record columns 18-25
  };
  const Row rows[] = {
      {"item, local clock", ")RUNNER!4903.50N/07201.75W[", "@221107/", "*221107/"},
      {"item, UTC clock", ")RUNNER!4903.50N/07201.75W[", "@221607z", "*221607z"},
      {"killed item, local clock", ")RUNNER_4903.50N/07201.75W[", "@221107/", "-221107/"},
      {"object keeps its own stamp", ";EVT1     *031200z4903.50N/07201.75W/", "@221107/", "*031200z"},
  };
  for (const Row& row : rows) {
    DecodeContext ctx = testing::TestContext();
    ctx.ownStamp = row.ownStamp;
    ctx.stampNow = std::string(row.ownStamp).substr(1, 6);
    ctx.rxStamp = ctx.stampNow + " ";
    const Packet p = DecodeLine("N0ITM>APRS:" + row.info, ctx);
    const Report* report = std::get_if<Report>(&p.body);
    ASSERT_TRUE(report && report->position) << row.name;
    EXPECT_EQ(report->position->record.substr(17, 8), row.entered) << row.name;
  }
}

}  // namespace
}  // namespace velk
