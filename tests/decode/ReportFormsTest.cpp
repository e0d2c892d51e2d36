/*
 * Tests how the newer report forms are decoded, at three depths. DecodeReportForm is called
 * directly where typed fields or full precision matter, while Feed sends a whole monitored line
 * through the TNC path so that the stored 80-column record, the beacon text and the status label
 * can be checked. PositOf and BeaconText read those back, an empty string meaning that nothing was
 * stored. Many tables use the same call in each row and therefore build a new Station per row,
 * since an earlier record would otherwise hide a missing one.
 */
#include "decode/ReportForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DecodeTestStation.h"
#include "core/Basic.h"
#include "core/PositRecord.h"
#include "core/Station.h"
#include "decode/Header.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using testing::BeaconText;
using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

// One minute of arc in degrees, so 49 + 3.5 * kMinute is 49 degrees 3.5 minutes, or 49.05833.
constexpr double kMinute = 1.0 / 60;

// The test framework constructs a new fixture for each test, so stations heard in one test are
// unknown in the next.
class ReportFormsTest : public ::testing::Test {
 protected:
  ReportFormsTest() {
    PrepareDecodeStation(s);
    // Destinations of today name the program: the forms pass the filter anyway.
    s.cfg.otherFilter = -1;
  }
  Station s;
};

// Monitored lines of each newer form: the stored record column by column,
// and the position read back from it.
TEST_F(ReportFormsTest, PositionFormsBuildTheRecord) {
  struct Row {
    const char* name;
    std::string line;
    std::string record;  // columns 1-80 after the call and receive stamp
    // North and west are positive: 3330.00S and 15110.00E are expected as -33.5 and about
    // -151.1667. A change to the usual east-positive sense would break the checks on longitude.
    double lat;
    double lon;
  };
  const std::string mice = "`dINl@O>/\"3r}Hi";
  // In the Mic-E rows the destination holds the latitude: S32U6T reads 3, 3, 2, 5, 6, 4, so
  // 3325.64. Its fourth, fifth and sixth characters also choose north or south, the longitude
  // offset of 100 and west or east. With the offset q gives 85 + 100 = 185, less 80 is 105, and v
  // gives 190, less 190 is 0. Blanked digits are read back as the middle of their range, so 25.__
  // minutes becomes 25.5.
  const std::vector<Row> rows = {
      {"= north west", "N0CALL>APRS,WIDE1-1,WIDE2-1:=4903.50N/07201.75W-Test", "!******/4903.50N/07201.75W-Test",
       49 + 3.5 * kMinute, 72 + 1.75 * kMinute},
      {"= south east, course and speed", "N0CALL>APDW16:=3330.00S\\15110.00E>090/036Moving",
       "!******/3330.00S\\15110.00E>090/036Moving", -(33.5), -(151 + 10 * kMinute)},
      {"= overlay shown with the alternate table", "N0CALL>APRS:=4903.50N107201.75W#Digi",
       "!******/4903.50N\\07201.75W#Digi", 49 + 3.5 * kMinute, 72 + 1.75 * kMinute},
      {"= PHG extension", "N0CALL>APRS:=4903.50N/07201.75W#PHG5132Digi", "!******/4903.50N/07201.75W#PHG5132Digi",
       49 + 3.5 * kMinute, 72 + 1.75 * kMinute},
      {"@ HHMMSSh stamp", "N0CALL>APRS:@092345h4903.50N/07201.75W>Test", "@092345h4903.50N/07201.75W>Test",
       49 + 3.5 * kMinute, 72 + 1.75 * kMinute},
      {"ambiguity, 3 digits", "N0CALL>APRS:!602 .  S/0250 .  W-", "!******/602 .  S/0250 .  W-",
       -(60 + 25 * kMinute), 25 + 5 * kMinute},
      {"DAO removed from the comment", "N0CALL>APRS:=4903.50N/07201.75W-Test !W37!", "!******/4903.50N/07201.75W-Test ",
       // The stored record keeps two decimals of minutes; the decoded value has the third.
       49 + 3.50 * kMinute, 72 + 1.75 * kMinute},
      {"compressed, course and speed", "N0CALL>APRS:!/5L!!<*e7>7P[Comment", "!******/4930.00N/07245.00W>088/036Comment",
       49.5, 72.75},
      {"compressed with stamp", "N0CALL>APRS:@221030z/5L!!<*e7>7P[", "@221030z4930.00N/07245.00W>088/036", 49.5, 72.75},
      {"compressed, range", "N0CALL>APRS:=/5L!!<*e7>{?!", "!******/4930.00N/07245.00W>RNG0020", 49.5, 72.75},
      {"compressed, altitude (GGA)", "N0CALL>APRS:=/5L!!<*e7>S]1", "!******/4930.00N/07245.00W>", 49.5, 72.75},
      {"compressed overlay a-j", "N0CALL>APRS:=a5L!!<*e7#   Digi", "!******/4930.00N\\07245.00W#Digi", 49.5, 72.75},
      {"Mic-E north west, Returning", "N0CALL>S32U6T:" + mice, "!******/3325.64N/07245.50W>251/003Returning Hi",
       33 + 25.64 * kMinute, 72 + 45.5 * kMinute},
      {"Mic-E longitude offset", "N0CALL>S32UPT:" + mice, "!******/3325.04N/17245.50W>251/003Returning Hi",
       33 + 25.04 * kMinute, 172 + 45.5 * kMinute},
      {"Mic-E 180..189 become 100..109", "N0CALL>S32UPT:`qINl@O>/", "!******/3325.04N/10545.50W>251/003Returning ",
       33 + 25.04 * kMinute, 105 + 45.5 * kMinute},
      {"Mic-E 190..199 become 0..9", "N0CALL>S32UPT:`vINl@O>/", "!******/3325.04N/00045.50W>251/003Returning ",
       33 + 25.04 * kMinute, 45.5 * kMinute},
      {"Mic-E south east", "N0CALL>S32569:`dINl@O>/", "!******/3325.69S/07245.50E>251/003Returning ",
       -(33 + 25.69 * kMinute), -(72 + 45.5 * kMinute)},
      {"Mic-E En route", "N0CALL>SR2U6T:`dINl@O>/", "!******/3225.64N/07245.50W>251/003En route ",
       32 + 25.64 * kMinute, 72 + 45.5 * kMinute},
      {"Mic-E custom", "N0CALL>D32U6T:`dINl@O>/", "!******/3325.64N/07245.50W>251/003Custom-3 ",
       33 + 25.64 * kMinute, 72 + 45.5 * kMinute},
      {"Mic-E mixed bits", "N0CALL>DS2U6T:`dINl@O>/", "!******/3325.64N/07245.50W>251/003Unknown ",
       33 + 25.64 * kMinute, 72 + 45.5 * kMinute},
      {"Mic-E ambiguity", "N0CALL>S32ULZ:`dINl@O>/", "!******/3325.  N/07245.  W>251/003Returning ",
       33 + 25.5 * kMinute, 72 + 45.5 * kMinute},
      {"timed report, a bang in the comment", "N0CALL>APRS:@221420z3859.00N/07629.00W>Go!Team.Go",
       "@221420z3859.00N/07629.00W>Go!Team.Go", 38 + 59 * kMinute, 76 + 29 * kMinute},
  };
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    t.cfg.otherFilter = -1;
    Feed(t, row.line);
    const std::string record = PositOf(t, "N0CALL");
    // The call takes 10 columns and the receive stamp with its blank 7, so the expected text
    // starts at column 18. Padding to 80 also proves that nothing else follows it.
    EXPECT_EQ(record, Pad("N0CALL    221107 " + row.record, 80)) << row.name;
    const PositRecord read = ReadPositRecord(record);
    // A hundredth of a minute is about 0.00017 degrees, so this tolerance still catches an error
    // of one in the last stored digit.
    EXPECT_NEAR(read.lat, row.lat, 1e-4) << row.name;
    EXPECT_NEAR(read.lon, row.lon, 1e-4) << row.name;
    // The own station sits in slot 0 and is not counted, so one received station makes 1.
    EXPECT_EQ(t.tables.positCount, 1) << row.name;
  }
}

TEST_F(ReportFormsTest, TypedFieldsOfTheRecord) {
  // The destination is passed along with the information because Mic-E keeps half of its position
  // there. The PHG digits stay as sent, 5 and not a number of watts, and the altitude field may
  // hold a minus sign among its six characters.
  DecodedReport r = DecodeReportForm("APRS", "=4903.50N/07201.75W#PHG5132/A=-00079 Digi");
  ASSERT_EQ(r.form, ReportForm::Position);
  ASSERT_TRUE(r.position.phg.has_value());
  EXPECT_EQ(r.position.phg->power, 5);
  EXPECT_EQ(r.position.phg->height, 1);
  EXPECT_EQ(r.position.phg->gain, 3);
  EXPECT_EQ(r.position.phg->directivity, 2);
  EXPECT_EQ(r.position.altitudeFeet, -79);

  // Humidity has two digits, so h00 stands for 100 percent. Pressure stays in tenths of a
  // hectopascal: b09900 is 9900.
  r = DecodeReportForm("APRS", "=4903.50N/07201.75W_220/004g005t-05r010p020P030h00b09900wRSW");
  ASSERT_EQ(r.form, ReportForm::Position);
  const WeatherValues& w = r.position.weather;
  EXPECT_EQ(w.windDirection, 220);
  EXPECT_EQ(w.windSpeed, 4);
  EXPECT_EQ(w.gust, 5);
  EXPECT_EQ(w.temperature, -5);
  EXPECT_EQ(w.rainHour, 10);
  EXPECT_EQ(w.rain24h, 20);
  EXPECT_EQ(w.rainMidnight, 30);
  EXPECT_EQ(w.humidity, 100);
  EXPECT_EQ(w.pressure, 9900);
  // 220/004 has the shape of course and speed, but the symbol code _ makes it wind, so the course
  // must stay empty.
  EXPECT_FALSE(r.position.course.has_value());

  r = DecodeReportForm("APRS", "=4903.50N/07201.75W_.../...g...t...");
  // Dots mean that no reading was made, which has to differ from a reading of zero.
  EXPECT_FALSE(r.position.weather.Any());
  // No wind reading: the other values stand; blanks are no value either.
  r = DecodeReportForm("APRS", "=4903.50N/07201.75W_.../...g   t-12r...p005h..b10132");
  EXPECT_FALSE(r.position.weather.windDirection.has_value());
  EXPECT_FALSE(r.position.weather.gust.has_value());
  EXPECT_EQ(r.position.weather.temperature, -12);
  EXPECT_FALSE(r.position.weather.rainHour.has_value());
  EXPECT_EQ(r.position.weather.rain24h, 5);
  EXPECT_FALSE(r.position.weather.humidity.has_value());
  EXPECT_EQ(r.position.weather.pressure, 10132);
  EXPECT_FALSE(r.position.course.has_value());
  // A compressed weather report: c s are the wind, the comment the rest.
  r = DecodeReportForm("APRS", "=/5L!!<*e7_7P[g012t055h95");
  ASSERT_EQ(r.form, ReportForm::Position);
  EXPECT_EQ(r.position.weather.windDirection, 88);
  EXPECT_EQ(r.position.weather.windSpeed, 36);
  EXPECT_EQ(r.position.weather.gust, 12);
  EXPECT_EQ(r.position.weather.temperature, 55);
  EXPECT_EQ(r.position.weather.humidity, 95);
  // The values come back from the stored record as well.
  Feed(s, "W1WXS>APRS:@221100z4903.50N/07201.75W_277/009g016t043r001p002P003h00b10142");
  // Goes through the stored text on purpose: weather must survive being written into the record
  // and parsed again.
  const WeatherValues stored = ReadPositRecord(PositOf(s, "W1WXS")).weather;
  EXPECT_EQ(stored.windDirection, 277);
  EXPECT_EQ(stored.windSpeed, 9);
  EXPECT_EQ(stored.gust, 16);
  EXPECT_EQ(stored.temperature, 43);
  EXPECT_EQ(stored.rainHour, 1);
  EXPECT_EQ(stored.rain24h, 2);
  EXPECT_EQ(stored.rainMidnight, 3);
  EXPECT_EQ(stored.humidity, 100);
  EXPECT_EQ(stored.pressure, 10142);

  r = DecodeReportForm("APRS", "=/5L!!<*e7>7P[");
  EXPECT_EQ(r.position.course, 88);
  EXPECT_EQ(r.position.speed, 36);
  r = DecodeReportForm("APRS", "=/5L!!<*e7>{?!");
  // The brace marks a range: ? is 63 - 33 = 30, and 2 * 1.08 to the power 30 is about 20 miles.
  EXPECT_EQ(r.position.rangeMiles, 20);
  r = DecodeReportForm("APRS", "=/5L!!<*e7>S]1");
  EXPECT_EQ(r.position.altitudeFeet, static_cast<int>(std::lround(std::pow(1.002, (83 - 33) * 91 + (93 - 33)))));

  r = DecodeReportForm("S32U6T", "`dINl@O>/\"3r}Hi");
  // The altitude is base 91 in metres above -10000: the bytes before the closing brace are 1, 18
  // and 81, so 8281 + 1638 + 81 = 10000, which is 0.
  EXPECT_EQ(r.position.altitudeFeet, 0);
  EXPECT_EQ(r.position.course, 251);
  EXPECT_EQ(r.position.speed, 3);
  EXPECT_FALSE(r.emergency);
  // The first three destination characters are plain digits here, so all three message bits are
  // zero, and that is the emergency code.
  r = DecodeReportForm("332U6T", "`dINl@O>/");
  EXPECT_TRUE(r.emergency);
  EXPECT_EQ(r.position.comment, "Emergency ");
}

TEST_F(ReportFormsTest, MicEEmergencyRaisesTheAlarm) {
  // An ordinary Mic-E report goes first, to show that the form by itself leaves the alarm unset.
  Feed(s, "N0CALL>S32U6T:`dINl@O>/");
  EXPECT_EQ(s.tables.alarmDue, 0);
  Feed(s, "K1SOS>332U6T:`dINl@O>/");
  s.tables.curPosit = FindPosit(s.tables, Call10("K1SOS")).value_or(-1);
  // Slot 0 belongs to the own station and -1 means not found, so a received station has to be
  // above 0.
  ASSERT_GT(s.tables.curPosit, 0);
  EXPECT_EQ(s.tables.alarmPosit, s.tables.curPosit);
  EXPECT_NE(s.tables.alarmDue, 0);
}

TEST_F(ReportFormsTest, DaoAddsAThirdDecimalAwayFromTheEquator) {
  struct Row {
    const char* name;
    std::string info;
    double latMinutes;
    double lonMinutes;
  };
  // The extra digits enlarge the minutes in either hemisphere: W37 turns 3.50 into 3.503 and 1.75
  // into 1.757, also for south and east. The lower-case form divides a hundredth of a minute by
  // 91, so the quote character, value 1, adds 0.00011.
  const std::vector<Row> rows = {
      {"digits", "=4903.50S/07201.75E-!W37!", 3.503, 1.757},
      {"base 91", "=4903.50N/07201.75W-!w\"Z!", 3.50 + (34 - 33) / 91.0 * 0.01, 1.75 + (90 - 33) / 91.0 * 0.01},
      {"blanks add nothing", "=4903.50N/07201.75W-!W  !", 3.5, 1.75},
  };
  for (const Row& row : rows) {
    const DecodedReport r = DecodeReportForm("APRS", row.info);
    ASSERT_EQ(r.form, ReportForm::Position) << row.name;
    // Such a tight tolerance works only on the decoded value; the stored record is limited to two
    // decimals of minutes.
    EXPECT_NEAR(std::fabs(r.position.lat), 49 + row.latMinutes * kMinute, 1e-9) << row.name;
    EXPECT_NEAR(std::fabs(r.position.lon), 72 + row.lonMinutes * kMinute, 1e-9) << row.name;
    EXPECT_EQ(r.position.courseText + r.position.comment, "") << row.name;
  }
}

// A report whose position is not one keeps its text and makes no record.
TEST_F(ReportFormsTest, BadPositionsStayText) {
  const std::vector<std::string> infos = {
      "!9500.00N/07201.75W-latitude beyond 90",
      "!4903.50N/19000.00W-longitude beyond 180",
      "!3875.00N/07201.75W-75 minutes",
      "!38x9.00N/07201.75W-letter for a digit",
      "!-859.00N/07201.75W-sign",
      "!4903.50X/07201.75W-hemisphere",
      "!4903.50N/07201.75X-hemisphere",
      "@221030z9500.00N/07201.75W-timed",
      "=4903.50N/07260.00W-60 minutes",
      "=/{{{{5L!!>7P[beyond the pole",
      "=/5L!|<*e7>7P[byte out of range",
      "`dINl@O>/ Mic-E too short",
      "`dI",
  };
  // M is no latitude character in this coding, A is allowed only among the first three characters,
  // and S3 is shorter than the six that are needed.
  const std::vector<std::string> micEDestinations = {"S32M6T", "S32A6T", "S3"};
  for (const std::string& info : infos) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, "N0CALL>APRS:" + info);
    EXPECT_EQ(t.tables.positCount, 0) << info;
    // The text is kept whole, including its type character, and compared without trailing blanks
    // because BeaconText removes them.
    EXPECT_EQ(BeaconText(t, "N0CALL"), RTrim(info)) << info;
  }
  {
    // The station's own compressed form carries half the position in a
    // 6-character destination: a shorter one carries none.
    Station t;
    PrepareDecodeStation(t);
    // The literal is split because a hex escape takes as many hex digits as follow, and A to F
    // would all be read as part of it.
    Feed(t, "N0CALL>VELK:\x1c" "ABCDEF");
    EXPECT_EQ(t.tables.positCount, 0);
    EXPECT_EQ(t.core.statusLabel, "Pos?");
  }
  for (const std::string& destination : micEDestinations) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, "N0CALL>" + destination + ":`dINl@O>/");
    EXPECT_EQ(t.tables.positCount, 0) << destination;
  }
}

TEST_F(ReportFormsTest, ObjectsAndItems) {
  struct Row {
    const char* name;
    std::string info;
    std::string key;
    std::string record;  // after key and receive stamp
  };
  // The stored stamp is always day, hour and minute: 092345h becomes 220923z with the station's
  // day 22 and the seconds dropped. An item has no stamp, so it gets the station's own, 221107z.
  // Names are padded to the ten columns of a call.
  const std::vector<Row> rows = {
      {"object live", ";LEADER   *092345z4903.50N/07201.75W>Moving", "LEADER    ",
       "*092345z4903.50N/07201.75W>Moving"},
      {"object with h stamp", ";LEADER   *092345h4903.50N/07201.75W>", "LEADER    ", "*220923z4903.50N/07201.75W>"},
      {"item live", ")AID #2!4903.50N/07201.75WA", "AID #2    ", "*221107z4903.50N/07201.75WA"},
      {"compressed object", ";LEADER   *092345z/5L!!<*e7>7P[", "LEADER    ", "*092345z4930.00N/07245.00W>088/036"},
  };
  for (const Row& row : rows) {
    Station t;
    PrepareDecodeStation(t);
    Feed(t, "N0CALL>APRS:" + row.info);
    const std::string record = PositOf(t, row.key);
    // Asserted first, because the column checks below mean nothing on an empty record.
    ASSERT_FALSE(record.empty()) << row.name;
    EXPECT_EQ(Mid(record, 18, static_cast<int>(row.record.size())), row.record) << row.name;
    // The owner's call ends the record.
    EXPECT_EQ(Mid(record, 77, 4), "<ALL") << row.name;
  }
  // Killed: the object goes away.
  Station t;
  PrepareDecodeStation(t);
  Feed(t, "N0CALL>APRS:;LEADER   *092345z4903.50N/07201.75W>");
  ASSERT_FALSE(PositOf(t, "LEADER").empty());
  Feed(t, "N0CALL>APRS:;LEADER   _092346z4903.50N/07201.75W>");
  // The killed object's record is still found; only the mark in column 18 changes from * to -.
  EXPECT_EQ(Mid(PositOf(t, "LEADER"), 18, 1), "-");
  Feed(t, "N0CALL>APRS:)NEVER!4903.50N/07201.75WA");
  // GHOST was never heard live, yet its kill is still reported. Feed sets the label to Hrd: before
  // each line, so Kld: can only come from this one.
  Feed(t, "N0CALL>APRS:)GHOST_4903.50N/07201.75WA");
  EXPECT_EQ(t.core.statusLabel, "Kld:");
}

TEST_F(ReportFormsTest, StatusWithALocatorPlacesTheStation) {
  Feed(s, "G4ABC>APRS:>IO91SX/G");
  const std::string record = PositOf(s, "G4ABC");
  ASSERT_FALSE(record.empty());
  const PositRecord read = ReadPositRecord(record);
  // The bracketed locator fills the eight columns where other records have their stamp.
  EXPECT_EQ(Mid(record, 18, 8), "[IO91SX]");
  EXPECT_EQ(read.symbolTable, '/');
  EXPECT_EQ(read.symbolCode, 'G');
  // IO91SX covers latitude 51.9583 to 52.0 and longitude 0.4167 to 0.5 west. The limits accept a
  // point inside the square, and the positive longitude again means west.
  EXPECT_GT(read.lat, 51.95);
  EXPECT_LT(read.lat, 52.0);
  EXPECT_GT(read.lon, 0.4);
  EXPECT_LT(read.lon, 0.55);
  // A four-character locator with a comment behind the symbol is enough to place a station.
  Feed(s, "G4DEF>APRS:>IO91/G Club");
  EXPECT_FALSE(PositOf(s, "G4DEF").empty());
  // A plain status is text only.
  Feed(s, "G4GHI>APRS:>at home now");
  EXPECT_TRUE(PositOf(s, "G4GHI").empty());
  EXPECT_EQ(BeaconText(s, "G4GHI"), ">at home now");
}

TEST_F(ReportFormsTest, WeatherWithoutPositionIsText) {
  Feed(s, "W1WX>APRS:_10090556c220s004g005t077r000p000P000h50b09900wRSW");
  // Without a position there is nothing to put on the map, so the whole report is kept as beacon
  // text.
  EXPECT_EQ(s.tables.positCount, 0);
  EXPECT_EQ(BeaconText(s, "W1WX"), "_10090556c220s004g005t077r000p000P000h50b09900wRSW");
  // Wind is written here as c220s004 instead of 220/004, and ReadWeather must accept this form as
  // well.
  const WeatherValues w = ReadWeather("c220s004g005t077r000p000P000h50b09900");
  EXPECT_EQ(w.windDirection, 220);
  EXPECT_EQ(w.windSpeed, 4);
  EXPECT_EQ(w.humidity, 50);
  EXPECT_EQ(w.pressure, 9900);
}

TEST_F(ReportFormsTest, ThirdPartyIsDecodedAsHeardFromItsSource) {
  // The position belongs to K1ABC, the inner source; the relaying station must not get a record
  // from it.
  Feed(s, "RELAY>APRS,WIDE1*:}K1ABC>APRS,TCPIP,RELAY*:=4903.50N/07201.75W-Inner");
  EXPECT_EQ(PositOf(s, "K1ABC"), Pad("K1ABC     221107 !******/4903.50N/07201.75W-Inner", 80));
  EXPECT_EQ(PositOf(s, "RELAY"), "");
  // The header record of the source notes the station that relayed it.
  s.tables.curBeacon = FindBeacon(s.tables, Call10("K1ABC")).value_or(-1);
  // This guards the index below: -1 for an unknown call would become a huge unsigned value.
  ASSERT_GE(s.tables.curBeacon, 1);
  EXPECT_EQ(RTrim(WriteHeaderRecord(s.tables.Beacons[static_cast<std::size_t>(s.tables.curBeacon)].header)),
            " K1ABC>APRS,TCPIP,RELAY*: via RELAY");
  s.tables.curBeacon = FindBeacon(s.tables, Call10("RELAY")).value_or(-1);
  ASSERT_GE(s.tables.curBeacon, 1);
  EXPECT_EQ(RTrim(WriteHeaderRecord(s.tables.Beacons[static_cast<std::size_t>(s.tables.curBeacon)].header)), " RELAY>APRS,WIDE1*:");
}

// The path rule: digipeaters actually used.
TEST(DigipeaterHopsTest, CountsTheUsedDigipeaters) {
  struct Row {
    std::string header;
    int hops;
  };
  // An asterisk means that the calls before it were used too, so DIGI1,DIGI2* counts 2. An alias
  // behind a call adds nothing, DIGI1,WIDE1* being 1, and two used aliases without a call count as
  // one. TCPIP and what follows a q construct are no digipeaters.
  const std::vector<Row> rows = {
      {"N0CALL>APRS,WIDE1-1,WIDE2-1:", 0},
      {"N0CALL>APRS,DIGI1*,WIDE2-1:", 1},
      {"N0CALL>APRS,DIGI1,WIDE1*,WIDE2-1:", 1},
      {"N0CALL>APRS,DIGI1,WIDE1,DIGI2,WIDE2*:", 2},
      {"N0CALL>APRS,WIDE1*,WIDE2*:", 1},
      {"N0CALL>APRS,TCPIP*,qAC,T2TEST:", 0},
      {"N0CALL>APRS,DIGI1*,qAR,GATE:", 1},
      {"N0CALL>APRS,DIGI1,DIGI2*,qAR,GATE:", 2},
      {"N0CALL>APRS:", 0},
  };
  for (const Row& row : rows) {
    // The x gives the header some information to precede, so that a complete line is parsed.
    EXPECT_EQ(DigipeaterHops(ParseHeader(row.header + "x", false).path), row.hops) << row.header;
  }
  // In the AEA order each used hop has its own asterisk and the destination comes last.
  const PacketHeader aea = ParseHeader("N0CALL>DIGI1*>DIGI2*>APRS:x", true);
  EXPECT_EQ(aea.destination, "APRS");
  EXPECT_EQ(DigipeaterHops(aea.path), 2);
}

TEST_F(ReportFormsTest, PathTestAndItsToggle) {
  // The leading colon ends the header, so each path below can be joined directly to the report.
  const std::string report = ":=4903.50N/07201.75W-Test";
  Feed(s, "K1AAA>APRS,WIDE1-1,WIDE2-1" + report);
  EXPECT_FALSE(PositOf(s, "K1AAA").empty()) << "direct with an unused path";
  // Each case uses a new call, so a position stored by an earlier line cannot satisfy a later
  // check.
  Feed(s, "K1BBB>APRS,DIGI1,DIGI2*,WIDE2-1" + report);
  EXPECT_TRUE(PositOf(s, "K1BBB").empty()) << "two used";
  Feed(s, "K1CCC>APRS,DIGI1*,qAR,GATE" + report);
  EXPECT_FALSE(PositOf(s, "K1CCC").empty()) << "network markers";
  // The same path that was refused for K1BBB must now pass, which shows that the hop test alone
  // kept it out.
  s.cfg.hopFilter = false;
  Feed(s, "K1DDD>APRS,DIGI1,DIGI2*,WIDE2-1" + report);
  EXPECT_FALSE(PositOf(s, "K1DDD").empty()) << "test off";
}

}  // namespace
}  // namespace velk
