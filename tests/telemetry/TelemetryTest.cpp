// Tests of the telemetry page, the definition messages it is drawn with, the
// space experiment's hexadecimal forms and its position packets. Packets go
// in through the TNC line loop, as on the air, so the page reads what the
// decoders really leave in AllLog and the traffic monitor.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../decode/DecodeTestStation.h"
#include "core/Basic.h"
#include "app/Keys.h"
#include "core/Station.h"
#include "platform/Keyboard.h"
#include "stations/Tables.h"
#include "telemetry/Telemetry.h"

namespace velk {
namespace {

using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

// Every test gets a new Station, prepared the same way. Tests that walk a table make another one
// for each case, so packets and definitions of one case cannot reach the next.
class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareDecodeStation(s); }

  // Blanks at the end are cut so that expected rows need not be filled to the screen width; blanks
  // in front stay and are compared.
  std::string Row(int row) const { return RTrim(s.screen.TextRow(row)); }
  // The outgoing lines count from 1, so the counter is raised before it is used as the index.
  void AddOutgoing(const std::string& line) {
    s.traffic.outMsg[static_cast<std::size_t>(++s.traffic.outCount)] = line;
  }

  Station s;
};

// Items 1..n of a definition array joined with "|".
template <typename Array>
std::string Joined(const Array& items, int n) {
  std::string out;
  // Empty items keep their separator, so ten items always show nine bars and a missing name can be
  // told from a shifted one: Batt|Temp||Wind has an empty third name.
  for (int k = 1; k <= n; ++k) out += (k > 1 ? "|" : "") + items[static_cast<std::size_t>(k)];
  return out;
}

// A data row as the page lays it out: sequence and time, five values, five bits.
std::string DataRow(const std::string& head, const std::vector<std::string>& values,
                    const std::vector<std::string>& bits) {
  // The first five widths belong to the values and the last five to the bits.
  const int widths[] = {9, 9, 7, 7, 7, 7, 7, 7, 5, 5};
  std::string row = head;
  for (int k = 0; k < 5; ++k) row += Pad(" " + values[static_cast<std::size_t>(k)], widths[k]);
  // Values carry their blank in front and bit texts behind, so the two groups need one more blank
  // between them. With a head of 8 characters the values end at column 47 and the bits start at
  // 49.
  row += " ";
  for (int k = 0; k < 5; ++k) row += Pad(bits[static_cast<std::size_t>(k)], widths[5 + k]);
  return RTrim(row);
}

TEST(TelemetryHelpers, NextCsvFieldWalksTheFields) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> fields;  // what five calls return
  };
  // Every case makes five calls, more than most texts have fields, so calls past the end must keep
  // returning an empty text. A brace with a number after the last field is a message number and
  // goes; in a{b,cdef it is part of the field and stays.
  const Case cases[] = {
      {"plain list", "a,bb,c", {"a", "bb", "c", "", ""}},
      {"message number dropped from the last field", "a,b{3", {"a", "b", "", "", ""}},
      {"empty fields kept", "a,,c", {"a", "", "c", "", ""}},
      {"trailing comma", "a,", {"a", "", "", "", ""}},
      {"empty text", "", {"", "", "", "", ""}},
      {"only a number suffix", "{3", {"", "", "", "", ""}},
      {"brace inside a field is text", "a{b,cdef", {"a{b", "cdef", "", "", ""}},
  };
  for (const Case& c : cases) {
    // The position counts from 1 and is moved on by the calls themselves, so all five must share
    // this variable.
    int pos = 1;
    for (std::size_t k = 0; k < c.fields.size(); ++k) {
      EXPECT_EQ(NextCsvField(c.text, pos), c.fields[k]) << c.name << ", field " << k + 1;
    }
  }
  int pos = 0;  // a start before column 1 reads from column 1
  EXPECT_EQ(NextCsvField("x,y", pos), "x");
}

TEST(TelemetryHelpers, HexadecimalForms) {
  struct Byte {
    std::string text;
    int value;
  };
  // A digit that is missing or not hexadecimal counts as 0 in its place: 9 is read as 90, which is
  // 144, and G1 as 01.
  const Byte bytes[] = {{"00", 0}, {"0A", 10}, {"FF", 255}, {"ff", 255}, {"4a", 74},
                        {"9", 144}, {"", 0},   {"G1", 1},   {" 7", 7}};
  for (const Byte& b : bytes) EXPECT_EQ(HexByte(b.text), b.value) << "HexByte(\"" << b.text << "\")";

  // The result is 64 characters wide whatever the input. Each digit gives four of them, a bad
  // digit gives four blanks so that later bits keep their places, and digits after the sixteenth
  // are dropped.
  EXPECT_EQ(HexToBits("A5"), "10100101" + std::string(56, ' '));
  EXPECT_EQ(HexToBits("1X3"), "0001    0011" + std::string(52, ' '));
  EXPECT_EQ(HexToBits(std::string(20, 'F')), std::string(64, '1'));

  struct Ieee {
    const char* text;
    double value;
  };
  // Eight digits are read as a single and sixteen as a double. In 41200000 the exponent is 130 -
  // 127 = 3 and the fraction 1.25, so the value is 1.25 * 8 = 10. The last number is pi in single
  // precision, hence the digits that differ from the double.
  const Ieee numbers[] = {
      {"3FF0000000000000", 1},       {"C000000000000000", -2},     {"41200000", 10},
      {"41524F8000000000", 4800000}, {"BF800000", -1},             {"3FF8000000000000", 1.5},
      {"40490FDB", 3.1415927410125732},
  };
  for (const Ieee& n : numbers) EXPECT_DOUBLE_EQ(HexIeee(n.text), n.value) << n.text;
  // Zero is not special: it reads as the smallest exponent, a tiny positive number.
  EXPECT_GT(HexIeee("0000000000000000"), 0);
  EXPECT_LT(HexIeee("0000000000000000"), 1e-300);
  EXPECT_TRUE(std::isinf(HexIeee("7FF0000000000000")));
}

TEST(TelemetryDefinitions, ComeFromDefaultsMessagesAndOwnLines) {
  struct Case {
    const char* name;
    std::string firstStation;            // fed first, so it is WriteBeaconRecord(Beacons[1].record)
    std::vector<std::string> received;   // packets fed after it
    std::vector<std::string> outgoing;   // own outgoing lines
    std::string names;
    std::string units;
    std::array<double, 3> eqns1;         // channel 1 coefficients
    std::string bitsText;
    std::string sense;
  };
  const std::string defaultNames = "Analog1|Analog2|Anlog3|Anlog4|Reltv4|Digtl1|Digtl2|Digtl3|Dig4|Dig5";
  const std::string defaultUnits = "units1|units2|units3|units4|unts5|on|on|on|on|on";
  // The cases build up an order of precedence: the default set, then received messages with the
  // latest winning whichever station sent it, then the station's own outgoing lines. Which default
  // set applies depends on the station heard first. In the last case the bit text is kept as
  // received, while the x and the three missing digits count as 0.
  const Case cases[] = {
      {"defaults", "N0ABC>VELK:hello", {}, {}, defaultNames, defaultUnits, {0, 1, 0}, "11111,DEFAULT TITLE", "11111"},
      {"the experiment's set while XZ9QQ was heard first", "XZ9QQ>VELK:hello", {}, {},
       "L-Temp|BoxTemp|H-Temp|X-Temp|12v-PS|5v LO|5v HI|ERR|CPU|Comm",
       "deg C|deg C|deg C|deg C|Volts|LO|HI|ERR!|T|ERR!", {0, -0.495, 87},
       "11111,SPARTAN PACKET RADIO EXPERIMENT", "11111"},
      {"received definitions, message numbers dropped", "N0ABC>VELK:hello",
       {"N0ABC>VELK:N0ABC    :PARM.Batt,Temp,,Wind{4", "N0ABC>VELK:N0ABC    :UNIT.V,C{5",
        "N0ABC>VELK:N0ABC    :EQNS.0,-.495,87{6", "N0ABC>VELK:N0ABC    :BITS.10101,Weather Box{7"},
       {}, "Batt|Temp||Wind||||||", "V|C||||||||", {0, -0.495, 87}, "10101,Weather Box", "10101"},
      {"a later ring line wins", "N0ABC>VELK:hello",
       {"N0ABC>VELK:N0ABC    :BITS.11111,First", "W1XYZ>VELK:W1XYZ    :BITS.00000,Second"}, {},
       defaultNames, defaultUnits, {0, 1, 0}, "00000,Second", "00000"},
      {"an own outgoing definition overrides a received one", "N0ABC>VELK:hello",
       {"N0ABC>VELK:N0ABC    :BITS.11111,Theirs{2"}, {"To N0OWN    :BITS.01100,Mine{3"}, defaultNames,
       defaultUnits, {0, 1, 0}, "01100,Mine", "01100"},
      {"an acknowledged own line is no definition", "N0ABC>VELK:hello", {},
       {"To N0OWN    :*ACK* 01100,Mine{3"}, defaultNames, defaultUnits, {0, 1, 0}, "11111,DEFAULT TITLE",
       "11111"},
      {"other messages are not definitions", "N0ABC>VELK:hello",
       {"N0ABC>VELK:W1XYZ    :parm.lower case", "N0ABC>VELK:W1XYZ    :hello PARM.x"}, {}, defaultNames,
       defaultUnits, {0, 1, 0}, "11111,DEFAULT TITLE", "11111"},
      {"odd bit senses read as 0", "N0ABC>VELK:hello", {"N0ABC>VELK:N0ABC    :BITS.1x"}, {}, defaultNames,
       defaultUnits, {0, 1, 0}, "1x", "10000"},
  };
  for (const Case& c : cases) {
    Station st;
    PrepareDecodeStation(st);
    Feed(st, c.firstStation);
    for (const std::string& line : c.received) Feed(st, line);
    for (const std::string& line : c.outgoing) st.traffic.outMsg[static_cast<std::size_t>(++st.traffic.outCount)] = line;
    // The definitions are loaded directly, so this test depends on no drawing.
    LoadTelemetryDefinitions(st.telemetry, st.tables, st.traffic.OutLines());
    const TelemetryState& t = st.telemetry;
    EXPECT_EQ(Joined(t.names, 10), c.names) << c.name;
    EXPECT_EQ(Joined(t.units, 10), c.units) << c.name;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(t.eqns[1][i], c.eqns1[i]) << c.name << ", coefficient " << i;
    EXPECT_EQ(t.bitsText, c.bitsText) << c.name;
    std::string sense;
    // Names, units, equations and senses are all used from index 1, as the channels are numbered.
    for (int k = 1; k <= 5; ++k) sense += std::to_string(t.bitSense[static_cast<std::size_t>(k)]);
    EXPECT_EQ(sense, c.sense) << c.name;
  }
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(TelemetryTest, PageShowsTitleHeadingsAndDefaultRow) {
  // The packet brings four analog values and five bits. The fifth column has no value of its own
  // and repeats the raw fourth, so 25 stands twice in row 7 under the default equations.
  Feed(s, "N0ABC>VELK:T#005,199,100,050,025,10101");
  TelemetryPage(s, s.traffic.OutLines(), 1);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Telemetry);
  EXPECT_EQ(Row(2), "   VELK TELEMETRY FOR DEFAULT TITLE");
  EXPECT_EQ(Row(4), "SER TIME Analog1  Analog2  Anlog3 Anlog4 Reltv4 Digtl1 Digtl2 Digtl3 Dig4 Dig5");
  EXPECT_EQ(Row(5), "         units1   units2   units3 units4 unts5  BIT    BIT    BIT    BIT  BIT");
  EXPECT_EQ(Row(6), "--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----");
  EXPECT_EQ(Row(7), "005 1107 199      100      50     25     25     on     ...    on     ...  on");
  EXPECT_EQ(Row(8), "");
  // The title frame: colour 5 outside, colour 14 inset by 5 pixels.
  EXPECT_EQ(s.screen.Point(2, 2), 5);
  EXPECT_EQ(s.screen.Point(639, 30), 5);
  EXPECT_EQ(s.screen.Point(6, 6), 14);
}

TEST_F(TelemetryTest, AltTClearsTheScreenAndDrawsThePage) {
  Feed(s, "N0ABC>VELK:T#005,199,100,050,025,10101");
  // Row 20 lies in the area of the data rows, but one packet fills row 7 only, so this text can go
  // away only if the screen is cleared before the page is drawn.
  s.screen.Print(20, 1, "left over from the map", 15, 0);
  s.core.key = AltKey('T');
  DispatchKey(s);
  EXPECT_EQ(s.core.screenMode, ScreenMode::Telemetry);
  EXPECT_EQ(Left(Row(7), 3), "005");
  EXPECT_EQ(Row(20), "");
}

TEST_F(TelemetryTest, PageRowsFollowTheDefinitions) {
  struct Case {
    const char* name;
    std::vector<std::string> packets;  // fed in order
    std::string row7;
    std::string row8;
  };
  const std::vector<std::string> allOff(5, "...    ");
  const std::vector<std::string> allOn(5, "on");
  // An equation is a * v * v + b * v + c. In the first case 100 gives -49.5 + 87 = 37.5. In the
  // second, raw 40 gives 0.01 * 1600 = 16 in channel 4 and 0.5 * 40 - 10 = 10 in channel 5. With
  // the senses 00100 and the bits 01110, places 1, 3 and 5 agree and are shown as on. In the last
  // case the values are taken every four columns, so 1,2,3,4,5 is read as 1, 3 and 5 with nothing
  // left for the others.
  const Case cases[] = {
      {"an equation scales channel 1; missing triples give 0",
       {"N0ABC>VELK:N0ABC    :EQNS.0,-.495,87{6", "N0ABC>VELK:T#001,100,100,100,100,11111"},
       DataRow("001 1107", {"37.5", "0", "0", "0", "0"}, allOn), ""},
      {"channel 5 scales channel 4's raw value with its own equation",
       {"N0ABC>VELK:N0ABC    :EQNS.0,1,0,0,1,0,0,1,0,.01,0,0,0,.5,-10",
        "N0ABC>VELK:T#002,001,002,003,040,00000"},
       DataRow("002 1107", {"1", "2", "3", "16", "10"}, allOff), ""},
      {"bits are on where they match the sense digits",
       {"N0ABC>VELK:N0ABC    :BITS.00100,Mine", "N0ABC>VELK:N0ABC    :UNIT.a,b,c,d,e,Door,Fan,Heat,Pump,Lamp",
        "N0ABC>VELK:T#003,001,002,003,004,01110"},
       DataRow("003 1107", {"1", "2", "3", "4", "4"}, {"Door", "...    ", "Heat", "...  ", "Lamp"}), ""},
      {"a value too wide for its column is cut",
       {"N0ABC>VELK:N0ABC    :EQNS.0,-123456.7,0", "N0ABC>VELK:T#004,999,1,1,1,1"},
       DataRow("004 1107", {"-1.23333", "0", "0", "0", "0"}, allOff), ""},
      {"a packet without the comma at column 23 is not listed",
       {"N0ABC>VELK:T#12,100,100,100,100,11111", "N0ABC>VELK:T#005"}, "", ""},
      {"odd packets give zeros, newest first",
       {"N0ABC>VELK:T#", "N0ABC>VELK:T#001,", "N0ABC>VELK:T#001,abc,xyz,,,,,,,,,,,,,,,,,,,,,,,,"},
       DataRow("001 1107", {"0", "0", "0", "0", "0"}, allOff), DataRow("001 1107", {"0", "0", "0", "0", "0"}, allOff)},
      {"today's form: five values of any width, a decimal, eight bits",
       {"N0ABC>APRS:T#12,1,20,300,4.5,55,10101000"},
       DataRow("12  1107", {"1", "20", "300", "4.5", "55"}, {"on", "...    ", "on", "...  ", "on"}), ""},
      {"other texts are skipped; values are read at fixed columns", {"N0ABC>VELK:>hello T#001,", "N0ABC>VELK:T#007,1,2,3,4,5"},
       DataRow("007 1107", {"1", "3", "5", "0", "0"}, allOff), ""},
  };
  for (const Case& c : cases) {
    Station st;
    PrepareDecodeStation(st);
    for (const std::string& line : c.packets) Feed(st, line);
    TelemetryPage(st, st.traffic.OutLines(), 1);
    EXPECT_EQ(RTrim(st.screen.TextRow(7)), c.row7) << c.name;
    EXPECT_EQ(RTrim(st.screen.TextRow(8)), c.row8) << c.name;
  }
}

TEST_F(TelemetryTest, PageHoldsSixteenRowsAndFollowsNewPackets) {
  // Serial numbers are filled to three digits: 7 becomes 007, and 0020 is cut to 020.
  for (int i = 1; i <= 20; ++i) Feed(s, "N0ABC>VELK:T#" + Right("00" + std::to_string(i), 3) + ",1,2,3,4,11111");
  TelemetryPage(s, s.traffic.OutLines(), 1);
  EXPECT_EQ(Left(Row(7), 3), "020");
  // Rows 7 to 22 hold the newest 16 of the 20 packets, from 020 down to 005; the older four find
  // no room.
  EXPECT_EQ(Left(Row(22), 3), "005");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(s.telemetry.rowCount, 16);

  // While the page is shown a new packet redraws it, without a clear.
  Feed(s, "N0ABC>VELK:T#021,1,2,3,4,11111");
  EXPECT_EQ(Left(Row(7), 3), "021");
  EXPECT_EQ(Left(Row(22), 3), "006");
  EXPECT_EQ(Row(2), "   VELK TELEMETRY FOR DEFAULT TITLE");

  // On another screen nothing is drawn.
  s.core.screenMode = ScreenMode::Map;
  // The rows drawn before are wiped first, so an empty row 7 can only mean that packet 022 drew
  // nothing.
  s.screen.Cls();
  Feed(s, "N0ABC>VELK:T#022,1,2,3,4,11111");
  EXPECT_EQ(Row(7), "");
}

TEST_F(TelemetryTest, LongTitleStaysOnItsRow) {
  AddOutgoing("To N0OWN    :BITS.11111," + std::string(90, 'T') + "{3");
  TelemetryPage(s, s.traffic.OutLines(), 1);
  // The fixed text takes 22 columns, which leaves 58 of the 80 for the title. The rest must be cut
  // and not run over into row 3, just above the headings.
  EXPECT_EQ(Row(2), "   VELK TELEMETRY FOR " + std::string(58, 'T'));
  EXPECT_EQ(Row(3), "");
}

TEST_F(TelemetryTest, ExperimentRowsReadTaggedHexValues) {
  // The older packet carries only one tag: its other channels are read at
  // the columns the newer row found them.
  Feed(s, "XZ9QQ>VELK:SPRE_TE 02 12:04:00 0A:11");
  // The tags are not in numerical order, so a channel has to be found by its tag and not by its
  // place. The experiment's equation turns 0A:10, raw 16, into 87 - 7.92 = 79.08, and 03:20, raw
  // 32, into 71.16.
  Feed(s, "XZ9QQ>VELK:SPRE_TE 01 12:05:30 0A:10 03:20 0B:30 00:40 05:50 07:AA 08:4A");
  TelemetryPage(s, s.traffic.OutLines(), 1);
  EXPECT_EQ(Row(2), "   VELK TELEMETRY FOR SPARTAN PACKET RADIO EXPERIMENT");
  EXPECT_EQ(Row(4), "SER TIME L-Temp   BoxTemp  H-Temp X-Temp 12v-PS 5v LO  5v HI  ERR    CPU  Comm");
  EXPECT_EQ(Row(7), DataRow("12:05:30", {"79.08", "71.16", "63.24", "55.32", "4.688"},
                            {"LO", "...    ", "ERR!", "T", "ERR!"}));
  // Raw 17 gives 78.585. The channels without a tag read as raw 0, which the equations turn into
  // 87 for the temperatures and 0 for the supply.
  EXPECT_EQ(Row(8), DataRow("12:04:00", {"78.585", "87", "87", "87", "0"},
                            {"...    ", "...    ", "...    ", "...  ", "...  "}));

  struct Bits {
    const char* tags;
    std::vector<std::string> shown;
  };
  // Tag 07 is tried on both sides of a limit: AA above and 00 here show LO, AB shows neither and
  // AC shows HI. Tag 08 is read by its bits: 08 sets ERR alone, 42 sets CPU and Comm, and 4A
  // above, which is both together, sets all three.
  const Bits bits[] = {
      {"07:AB 08:00", {"...    ", "...    ", "...    ", "...  ", "...  "}},
      {"07:AC 08:08", {"...    ", "HI", "ERR!", "...  ", "...  "}},
      {"07:00 08:42", {"LO", "...    ", "...    ", "T", "ERR!"}},
  };
  for (const Bits& b : bits) {
    Station st;
    PrepareDecodeStation(st);
    Feed(st, std::string("XZ9QQ>VELK:SPRE_TE 03 01:02:03 ") + b.tags);
    TelemetryPage(st, st.traffic.OutLines(), 1);
    EXPECT_EQ(RTrim(st.screen.TextRow(7)), DataRow("01:02:03", {"87", "87", "87", "87", "0"}, b.shown)) << b.tags;
  }
}

TEST_F(TelemetryTest, GpsLocPacketsBecomePositions) {
  // X and Y are equal in size, so the longitude is 45 degrees or, with both negative, 135 west.
  const std::string x45 = "41524F8000000000";   //  4 800 000
  const std::string xm45 = "C1524F8000000000";  // -4 800 000
  const std::string zero = "0000000000000000";
  struct Case {
    const char* name;
    std::string coordinates;  // X, Y, Z
    std::string position;     // columns 26-44, "" when nothing is stored
    std::string altitude;
    std::string label;  // a new station is labelled by the table it joins
  };
  // The distance from the centre in the first case is 4 800 000 times the root of 2, about 6 788
  // 225, which is 388 thousand above 6 400 000 and gives /A=000388. The third case has X 3 000
  // 000, Y -4 800 000 and Z 4 800 000: the distance is about 7 421 590, and 1021.59 is rounded to
  // 1022. With X and Y both negative their quotient is the same as in the first case, so the signs
  // must be looked at separately to get 135 west.
  const Case cases[] = {
      {"over the equator at 45 east; the unused numbers after Z ignored", x45 + x45 + zero + "0000000000000000ABCD1234", "0000.00N/04500.00ES", "/A=000388", "Add:"},
      {"the quadrant is kept: 135 west", xm45 + xm45 + zero, "0000.00N/13500.00WS", "/A=000388", "Add:"},
      {"north and west, altitude rounded", "4146E36000000000C1524F800000000041524F8000000000",
       "4017.87N/05759.67WS", "/A=001022", "Add:"},
      {"below the surface", "408F400000000000408F400000000000408F400000000000", "3515.86N/04500.00ES",
       "/A=991199", "Add:"},
      {"coordinates cut short", x45 + x45, "", "", "Spr?"},
      {"a damaged digit", x45 + x45 + "00000000000000G0", "", "", "Spr?"},
      {"an infinite coordinate", x45 + x45 + "7FF0000000000000", "", "", "Spr?"},
  };
  for (const Case& c : cases) {
    Station st;
    PrepareDecodeStation(st);
    Feed(st, "XZ9QQ>VELK:GPS_LOC 0123 14:32:10   " + c.coordinates);
    EXPECT_EQ(st.core.statusLabel, c.label) << c.name;
    const std::string record = PositOf(st, "XZ9QQ");
    // A packet with unusable coordinates must leave no record at all, so there is nothing more to
    // compare.
    if (c.position.empty()) {
      EXPECT_EQ(record, "") << c.name;
      continue;
    }
    // The time in front is the station's own. In the stamp, day 22 is the station's, while 14:32
    // comes from the packet.
    EXPECT_EQ(RTrim(record), "XZ9QQ     221107 @221432z" + c.position + " Spartan SPRE" + c.altitude) << c.name;
  }
}

TEST_F(TelemetryTest, DamagedPacketsDoNoHarm) {
  // These lines have no expected rows. They only have to be taken in and drawn over without a
  // crash, with the page still shown and its row count within bounds.
  const std::string lines[] = {
      "N0ABC>VELK:T#,,,,,,,,,,,,,,,,,,,,,",
      "N0ABC>VELK:T#001," + std::string(120, '9'),
      "N0ABC>VELK:T#001,1E300,1E300,-1E300,1E300,99999",
      "N0ABC>VELK:SPRE_TE",
      "N0ABC>VELK:SPRE_TE 0A:",
      "N0ABC>VELK:SPRE_TE 01 12:05:30 0A:" ,
      "N0ABC>VELK:SPRE_TE 01 12:05:30 07:",
      "N0ABC>VELK:SPRE_TE 01 12:05:30 08:\xff\xff 0A:\x01",
      "N0ABC>VELK:GPS_LOC",
      "N0ABC>VELK:GPS_LOC" + std::string(100, 'F'),
      "N0ABC>VELK:N0ABC    :PARM.",
      "N0ABC>VELK:N0ABC    :EQNS.1E300,1E300,1E300,,,,{",
      "N0ABC>VELK:N0ABC    :BITS{",
  };
  for (const std::string& line : lines) {
    // All lines go to the same station, so each page is drawn over everything fed so far, and a
    // damaged definition meets the damaged packets before it.
    Feed(s, line);
    TelemetryPage(s, s.traffic.OutLines(), 1);
    EXPECT_EQ(s.core.screenMode, ScreenMode::Telemetry) << line;
    EXPECT_LE(s.telemetry.rowCount, 16) << line;
  }
}

}  // namespace
}  // namespace velk
