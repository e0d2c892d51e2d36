// What a report carries besides its 80 columns, as the decoder hands it
// on: the time an item is filed with, and (below) the values of every form.
// Lines are my own, built with the encoder of the protocol where a value
// matters.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <cmath>
#include <optional>
#include <vector>

#include "DecodeTestStation.h"
#include "TrafficEncoder.h"
#include "core/PositRecord.h"
#include "decode/DecodeLine.h"
#include "decode/Packet.h"

namespace velk {
namespace {

// Degrees, north and west positive, the signs the position records are read with.
struct LatLonPoint {
  double lat = 0;
  double lon = 0;
};

constexpr double kMinute = 1.0 / 60;

// Gives nullptr when the line decoded to something other than a report, or to a report without a
// position. The result points into the packet, so the packet must outlive it; passing a temporary
// would leave it dangling.
const PositionPost* PostOf(const Packet& p) {
  const Report* report = std::get_if<Report>(&p.body);
  if (!report || !report->position) return nullptr;
  return &*report->position;
}

// The point a post puts its station at: its record's, with the precision
// extension's minutes added away from the equator and Greenwich.
LatLonPoint PreciseOf(const PositionPost& post) {
  const PositRecord r = ReadPositRecord(post.record);
  LatLonPoint p{r.lat, r.lon};
  // The extra minutes enlarge the distance from zero, so they take the sign of the coordinate. For
  // 3352.12S with !W91! the latitude is -(33 + 52.12/60), and the 0.009 minutes are subtracted to
  // reach 52.129 south. Adding them unsigned would move southern and eastern stations the wrong
  // way.
  if (post.carried.dao) {
    p.lat += (p.lat < 0 ? -1 : 1) * post.carried.dao->latMinutes / 60;
    p.lon += (p.lon < 0 ? -1 : 1) * post.carried.dao->lonMinutes / 60;
  }
  return p;
}

// The encoder counts longitude east positive while the expected values count west positive, so a
// row built with -0.12 here expects 0.12.
encode::Report Point(double lat, double lonEast, char table, char symbol) {
  encode::Report r;
  r.lat = lat;
  r.lon = lonEast;
  r.table = table;
  r.symbol = symbol;
  return r;
}

// Each row is one form of report with the values it must yield. The first rows are written out by
// hand with exact results; the later ones come from the encoder, where packed bytes limit the
// resolution and a slack is allowed.
TEST(CarriedValues, AltitudeOverlayAndPrecisionFromEveryForm) {
  struct Row {
    std::string name;
    std::string line;
    std::optional<int> altitudeFeet;
    // Stays 0 where the altitude is sent as /A= text, which is exact.
    int altitudeSlack;        // feet the form's resolution allows
    char overlay;             // 0 none
    std::optional<char> daoKind;
    double lat;               // north positive
    double lon;               // west positive
    // 0.0002 is just over a hundredth of a minute (0.01/60 = 0.000167) and serves encoded rows
    // without DAO. With DAO the third decimal counts, so the slack is 0.00002, just over a
    // thousandth.
    double latLonSlack;       // degrees
  };
  std::vector<Row> rows;
  // The point 4903.50N 07201.75W of the handwritten lines. In !W47! the digits are thousandths of
  // a minute, giving 3.504 and 1.757. In !w#4! they are base-91: # is 35 - 33 = 2 and 4 is 52 - 33
  // = 19, each a 91st part of 0.01 minute.
  const double lat = 49 + 3.5 * kMinute;
  const double lon = 72 + 1.75 * kMinute;
  rows.push_back({"! with /A= and a digit overlay", "N0ALT>APRS:!4903.50N507201.75W#/A=001234 digi", 1234, 0, '5',
                  std::nullopt, lat, lon, 1e-9});
  rows.push_back({"/A= past the record's end",
                  "N0LONG>APRS:!4903.50N/07201.75W>a comment long enough to push the altitude out /A=004500", 4500, 0,
                  0, std::nullopt, lat, lon, 1e-9});
  rows.push_back({"negative /A=", "N0LOW>APRS:=4903.50N/07201.75W>/A=-00120 below the sea", -120, 0, 0, std::nullopt,
                  lat, lon, 1e-9});
  rows.push_back({"@...z with a letter overlay", "N0GW>APRS:@092345z4903.50NA07201.75W&Gateway /A=000300", 300, 0,
                  'A', std::nullopt, lat, lon, 1e-9});
  rows.push_back({"/.../ with a digit overlay", "N0DG>APRS:/092345/4903.50N907201.75W#", std::nullopt, 0, '9',
                  std::nullopt, lat, lon, 1e-9});
  rows.push_back({"a position in a beacon text, overlay and altitude",
                  "N0BCN>APRS:Beacon text !4903.50NS07201.75W# digi /A=000500", 500, 0, 'S', std::nullopt, lat, lon,
                  1e-9});
  rows.push_back({"the alternate table is no overlay", "N0ALTT>APRS:!4903.50N\\07201.75W-Home", std::nullopt, 0, 0,
                  std::nullopt, lat, lon, 1e-9});
  rows.push_back({"!W..! third decimals", "N0DAO>APRS:!4903.50N/07201.75W>Home!W47!", std::nullopt, 0, 0, 'W',
                  49 + 3.504 * kMinute, 72 + 1.757 * kMinute, 1e-9});
  rows.push_back({"!W..! on the southern and eastern halves", "N0DAS>APRS:=3352.12S/15112.34E>!W91!", std::nullopt, 0,
                  0, 'W', -(33 + 52.129 * kMinute), -(151 + 12.341 * kMinute), 1e-9});
  rows.push_back({"!w..! base-91 fractions", "N0DAW>APRS:@092345z4903.50N/07201.75W>!w#4!", std::nullopt, 0, 0, 'w',
                  49 + (3.5 + 2 / 91.0 * 0.01) * kMinute, 72 + (1.75 + 19 / 91.0 * 0.01) * kMinute, 1e-9});
  rows.push_back({"DAO in a beacon text", "N0DBT>APRS:Text first !4903.50N/07201.75W>Home!W47!", std::nullopt, 0, 0,
                  'W', 49 + 3.504 * kMinute, 72 + 1.757 * kMinute, 1e-9});

  {
    // The two bytes hold the altitude as a power of 1.002, so neighbouring values near 5000 ft lie
    // about 10 ft apart, hence the slack. An overlay digit is sent as a letter from a to j,
    // because a digit in that place would mark an uncompressed position; 3 becomes d and must come
    // back as 3.
    encode::Report r = Point(51.5, -0.12, '3', '#');
    r.altitudeFeet = 5000;
    rows.push_back({"compressed: altitude in the c s bytes, overlay digit as d", "N0CMP>APRS:!" + encode::CompressedBody(r),
                    5000, 10, '3', std::nullopt, 51.5, 0.12, 0.0002});
  }
  {
    encode::Report r = Point(51.5, -0.12, 'L', '&');
    r.comment = "gate /A=000250";
    rows.push_back({"compressed: letter overlay, /A= in the comment", "N0CML>APRS:=" + encode::CompressedBody(r), 250, 0,
                    'L', std::nullopt, 51.5, 0.12, 0.0002});
  }
  {
    // Mic-E sends whole metres: 5280 ft is 1609.3 m, and 1609 m comes back as about 5279 ft,
    // within the slack of 2.
    encode::Report r = Point(40.25, -105.5, 'S', '>');
    r.altitudeFeet = 5280;
    r.course = 90;
    r.speed = 30;
    r.dao = true;
    // In Mic-E the destination address carries the latitude and part of the longitude, so it has
    // to be made from the same point as the information field.
    const std::string dest = encode::MicEDestination(r.lat, r.lon, 7, false, 0, true);
    rows.push_back({"Mic-E: altitude in metres, overlay, DAO", "N0MIC>" + dest + ":" + encode::MicEInfo(r), 5280, 2,
                    'S', 'W', 40.25, 105.5, 0.00002});
  }
  {
    encode::Report r = Point(40.25, -105.5, '/', '>');
    r.comment = "/A=000777 on the road";
    const std::string dest = encode::MicEDestination(r.lat, r.lon, 7, false);
    rows.push_back({"Mic-E: /A= in the comment", "N0MIA>" + dest + ":" + encode::MicEInfo(r), 777, 0, 0,
                    std::nullopt, 40.25, 105.5, 0.0002});
  }
  {
    // 42.6871 is 42 degrees 41.226 minutes, one decimal more than the uncompressed form writes.
    // The slack is met only if the DAO digits are both read and added.
    encode::Report r = Point(42.6871, -71.4306, 'E', '/');
    r.altitudeFeet = 1200;
    r.dao = true;
    rows.push_back({"object: overlay, altitude, DAO",
                    "N0OBJ>APRS:" + encode::ObjectInfo("EVT1", true, encode::StampDhmZulu(3, 12, 0),
                                                       encode::UncompressedBody(r)),
                    1200, 0, 'E', 'W', 42.6871, 71.4306, 0.00002});
  }
  {
    // Near 90 ft a step of the packed altitude is about 0.2 ft, so a slack of 1 covers rounding to
    // whole feet.
    encode::Report r = Point(42.6871, -71.4306, '7', '[');
    r.altitudeFeet = 90;
    rows.push_back({"item: overlay and altitude, compressed",
                    "N0ITM>APRS:" + encode::ItemInfo("RUNNER", true, encode::CompressedBody(r)), 90, 1, '7',
                    std::nullopt, 42.6871, 71.4306, 0.0002});
  }

  const DecodeContext ctx = testing::TestContext();
  for (const Row& row : rows) {
    const Packet p = DecodeLine(row.line, ctx);
    const PositionPost* post = PostOf(p);
    // An assertion, since post is dereferenced below; a line that yields no position ends the
    // whole test, and later rows are not tried.
    ASSERT_NE(post, nullptr) << row.name << ": " << row.line;
    const CarriedValues* v = &post->carried;
    // Presence is compared first, so an altitude found where none was sent fails too. The value is
    // read only when both sides have one.
    EXPECT_EQ(v->altitudeFeet.has_value(), row.altitudeFeet.has_value()) << row.name;
    if (v->altitudeFeet && row.altitudeFeet) {
      EXPECT_NEAR(*v->altitudeFeet, *row.altitudeFeet, row.altitudeSlack) << row.name;
    }
    EXPECT_EQ(v->overlay, row.overlay) << row.name;
    EXPECT_EQ(v->dao.has_value(), row.daoKind.has_value()) << row.name;
    if (v->dao && row.daoKind) {
      // The case of the letter matters: W stands for decimal digits, w for base-91 ones.
      EXPECT_EQ(v->dao->datum, *row.daoKind) << row.name;
    }
    const LatLonPoint at = PreciseOf(*post);
    EXPECT_NEAR(at.lat, row.lat, row.latLonSlack) << row.name;
    EXPECT_NEAR(at.lon, row.lon, row.latLonSlack) << row.name;
  }
}

TEST(CarriedValues, WeatherFromEveryForm) {
  // The readings of the string 220/004g005t077r001p002P003h50b10132, in the units sent: rain in
  // hundredths of an inch, pressure in tenths of a hectopascal. Three rows send them in different
  // frames and must give the same result.
  WeatherValues full;
  full.windDirection = 220;
  full.windSpeed = 4;
  full.gust = 5;
  full.temperature = 77;
  full.rainHour = 1;
  full.rain24h = 2;
  full.rainMidnight = 3;
  full.humidity = 50;
  full.pressure = 10132;
  // Direction and speed are set to 0, which is a reading of calm and not the same as unset. Gust,
  // rain and pressure stay unset because the line does not send them.
  WeatherValues cold;
  cold.windDirection = 0;
  cold.windSpeed = 0;
  cold.temperature = -5;
  // Humidity has two digits on the air, so 100 is sent as h00.
  cold.humidity = 100;

  struct Row {
    std::string name;
    std::string line;
    WeatherValues expected;
  };
  std::vector<Row> rows = {
      {"time-stamped", "N0WX>APRS:@092345z4903.50N/07201.75W_220/004g005t077r001p002P003h50b10132wRSW", full},
      {"untimed", "N0WX>APRS:!4903.50N/07201.75W_220/004g005t077r001p002P003h50b10132", full},
      {"cold, humidity 100 sent as h00", "N0WX>APRS:=4903.50N/07201.75W_000/000t-05h00", cold},
      {"in a beacon text, past the record's end",
       "N0WX>APRS:Weather station on the hill !4903.50N/07201.75W_220/004g005t077r001p002P003h50b10132", full},
  };
  {
    encode::Report r = Point(51.5, -0.12, '/', '_');
    // For a weather symbol the course and speed bytes carry the wind, so it is left out of the
    // text fields below. Both numbers survive the packing: 220 is 55 steps of 4 degrees, and 1.08
    // to the 21st less 1 is 4.03, read as 4. The comparison is exact, so replacements must survive
    // it too.
    r.course = 220;
    r.speed = 4;
    encode::Weather w;
    w.gust = 5;
    w.temperatureF = 77;
    w.humidity = 50;
    r.comment = encode::WeatherFields(w);
    WeatherValues expected;
    expected.windDirection = 220;
    expected.windSpeed = 4;
    expected.gust = 5;
    expected.temperature = 77;
    expected.humidity = 50;
    rows.push_back({"compressed: wind in the c s bytes", "N0WXC>APRS:!" + encode::CompressedBody(r), expected});
  }

  const DecodeContext ctx = testing::TestContext();
  for (const Row& row : rows) {
    const Packet p = DecodeLine(row.line, ctx);
    const PositionPost* post = PostOf(p);
    ASSERT_NE(post, nullptr) << row.name << ": " << row.line;
    const WeatherValues& w = post->carried.weather;
    // Fields are compared one by one, so a failure shows which reading differs; an unset field
    // must be unset on both sides.
    EXPECT_EQ(w.windDirection, row.expected.windDirection) << row.name;
    EXPECT_EQ(w.windSpeed, row.expected.windSpeed) << row.name;
    EXPECT_EQ(w.gust, row.expected.gust) << row.name;
    EXPECT_EQ(w.temperature, row.expected.temperature) << row.name;
    EXPECT_EQ(w.rainHour, row.expected.rainHour) << row.name;
    EXPECT_EQ(w.rain24h, row.expected.rain24h) << row.name;
    EXPECT_EQ(w.rainMidnight, row.expected.rainMidnight) << row.name;
    EXPECT_EQ(w.humidity, row.expected.humidity) << row.name;
    EXPECT_EQ(w.pressure, row.expected.pressure) << row.name;
  }
}



// An item has no time of its own: its record takes the time it was heard,
// marked as the station's clock marks its own stamps, so a station on local
// time does not file it as a UTC time (which would age it by the zone). An
// object keeps the time it was sent with.
TEST(CarriedValues, AnItemTakesTheTimeItWasHeard) {
  struct Row {
    const char* name;
    std::string info;
    // Ends in / for a local clock and z for UTC; that last character has to reach the record with
    // the digits.
    const char* ownStamp;
    // A state mark, six digits and the zone mark. The mark is * for a live item and - for a killed
    // one, which the line itself tells by ! or _ after the name.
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
    // The digits alone, "221107" from "@221107/", so all three times in the context agree and the
    // record can differ only by its marks.
    ctx.stampNow = std::string(row.ownStamp).substr(1, 6);
    ctx.rxStamp = ctx.stampNow + " ";
    const Packet p = DecodeLine("N0ITM>APRS:" + row.info, ctx);
    const Report* report = std::get_if<Report>(&p.body);
    ASSERT_TRUE(report && report->position) << row.name;
    // Column 18 is index 17, counting from 0. In the object row this must be 031200z from the
    // line, although the context says 221107.
    EXPECT_EQ(report->position->record.substr(17, 8), row.entered) << row.name;
  }
}

}  // namespace
}  // namespace velk
