// The named configuration items after the fixed lines: the value kinds, the
// read-write round trip, missing and unreadable values, unknown lines kept.
#include "files/ConfigItems.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velk {
namespace {

// Settings that the fixed lines do not hold, so the test's own table can
// stand for the items other parts of the station add.
std::string FadeText(const Settings& c) { return c.fadeOn ? "ON" : "OFF"; }
bool SetFade(Settings& c, std::string_view text) {
  const std::optional<bool> on = ParseConfigBool(text);
  if (!on) return false;
  c.fadeOn = *on ? -1 : 0;
  return true;
}

const std::vector<ConfigItem> kTestItems = {
    {"QUERY_COUNT", &Settings::queryCount, "7"},
    {"BEACON_INTERVAL", &Settings::beaconInterval, "2.5"},
    {"QUERY_TEXT", &Settings::queryText, "?VELK?"},
    {"FADE", ConfigAccessor{FadeText, SetFade}, "ON"},
};

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ConfigItemsTest, ValueKinds) {
  struct Row {
    const char* text;
    std::optional<bool> asBool;
    std::optional<int> asInt;
    std::optional<double> asDouble;
  };
  const Row rows[] = {
      {"1", true, 1, 1.0},
      {"0", false, 0, 0.0},
      {"-1", true, -1, -1.0},
      {" yes ", true, std::nullopt, std::nullopt},
      {"Off", false, std::nullopt, std::nullopt},
      {"+42", std::nullopt, 42, 42.0},
      {"2147483647", std::nullopt, 2147483647, 2147483647.0},
      {"2147483648", std::nullopt, std::nullopt, 2147483648.0},
      {"-12.25", std::nullopt, std::nullopt, -12.25},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt, std::nullopt},
      {"maybe", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ParseConfigBool(row.text), row.asBool) << "'" << row.text << "'";
    EXPECT_EQ(ParseConfigInt(row.text), row.asInt) << "'" << row.text << "'";
    EXPECT_EQ(ParseConfigDouble(row.text), row.asDouble) << "'" << row.text << "'";
  }
}

TEST(ConfigItemsTest, WrittenValuesReadBack) {
  Settings a;
  a.queryCount = -3;
  a.beaconInterval = 0.1;
  a.queryText = "?APRS? with = sign";
  a.fadeOn = 0;
  const std::string text = ConfigItemsText(a, kTestItems);
  EXPECT_EQ(text, "QUERY_COUNT=-3\r\nBEACON_INTERVAL=0.1\r\nQUERY_TEXT=?APRS? with = sign\r\nFADE=OFF\r\n");

  Settings b;
  ReadConfigItems(b, SplitCrLf(text), kTestItems);
  EXPECT_EQ(b.queryCount, -3);
  EXPECT_EQ(b.beaconInterval, 0.1);
  EXPECT_EQ(b.queryText, "?APRS? with = sign");
  EXPECT_EQ(b.fadeOn, 0);
  EXPECT_TRUE(b.unknownConfigLines.empty());
  EXPECT_EQ(ConfigItemsText(b, kTestItems), text);
}

TEST(ConfigItemsTest, MissingItemsTakeTheirDefaults) {
  Settings c;
  c.queryCount = 99;  // left by an earlier file: a missing item does not keep it
  c.fadeOn = 0;
  ReadConfigItems(c, std::vector<std::string>{"query_text = typed by hand"}, kTestItems);
  EXPECT_EQ(c.queryCount, 7);
  EXPECT_EQ(c.beaconInterval, 2.5);
  EXPECT_EQ(c.fadeOn, -1);
  EXPECT_EQ(c.queryText, " typed by hand");  // a text is kept as written after '='
}

TEST(ConfigItemsTest, UnreadableValuesKeepTheDefault) {
  struct Row {
    const char* line;
  };
  const Row rows[] = {
      {"QUERY_COUNT=12abc"}, {"QUERY_COUNT="}, {"QUERY_COUNT=99999999999"}, {"QUERY_COUNT=3.5"},
      {"BEACON_INTERVAL=nan"}, {"BEACON_INTERVAL=1e999"}, {"BEACON_INTERVAL=fast"}, {"FADE=maybe"},
  };
  for (const Row& row : rows) {
    Settings c;
    ReadConfigItems(c, std::vector<std::string>{row.line}, kTestItems);
    EXPECT_EQ(c.queryCount, 7) << row.line;
    EXPECT_EQ(c.beaconInterval, 2.5) << row.line;
    EXPECT_EQ(c.fadeOn, -1) << row.line;
    // A known name with a bad value is the program's own item, not an unknown one.
    EXPECT_TRUE(c.unknownConfigLines.empty()) << row.line;
  }
}

TEST(ConfigItemsTest, UnknownLinesAreKeptInOrderAfterTheItems) {
  Settings c;
  const std::vector<std::string> lines = {"NEWER_THING=5", "QUERY_COUNT=3", "", "   ",
                                          "OLDER=x", "QUERY_COUNT=4", "no name at all"};
  ReadConfigItems(c, lines, kTestItems);
  EXPECT_EQ(c.queryCount, 4);  // the last line of a name wins
  EXPECT_EQ(c.unknownConfigLines, (std::vector<std::string>{"NEWER_THING=5", "OLDER=x", "no name at all"}));
  EXPECT_EQ(ConfigItemsText(c, kTestItems),
            "QUERY_COUNT=4\r\nBEACON_INTERVAL=2.5\r\nQUERY_TEXT=?VELK?\r\nFADE=ON\r\n"
            "NEWER_THING=5\r\nOLDER=x\r\nno name at all\r\n");
}

// Every default in the station's table must be a value of its kind, and a
// name must appear once: a second row of a name could never be read.
TEST(ConfigItemsTest, TheHopFilterIsSavedAndOnByDefault) {
  Settings off;
  off.hopFilter = false;
  Settings back;
  ReadConfigItems(back, SplitCrLf(ConfigItemsText(off, ConfigItems())), ConfigItems());
  EXPECT_FALSE(back.hopFilter);
  Settings fresh;
  fresh.hopFilter = false;
  ReadConfigItems(fresh, std::vector<std::string>{}, ConfigItems());
  EXPECT_TRUE(fresh.hopFilter) << "a file from before the item";
}

TEST(ConfigItemsTest, TheStationTableIsSound) {
  Settings c;
  std::vector<std::string> names;
  for (const ConfigItem& item : ConfigItems()) {
    EXPECT_TRUE(SetConfigItem(c, item, item.defaultValue)) << item.name;
    for (char ch : item.name) {
      EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_') << item.name;
    }
    for (const std::string& seen : names) EXPECT_NE(seen, item.name);
    names.emplace_back(item.name);
  }
}

TEST(ConfigItemsTest, TheLinkItemsKeepNoSecretAndRefuseWhatIsNoLink) {
  Settings c;
  const auto item = [](std::string_view name) -> const ConfigItem& {
    for (const ConfigItem& i : ConfigItems()) {
      if (i.name == name) return i;
    }
    throw std::runtime_error("no item");
  };
  EXPECT_TRUE(SetConfigItem(c, item("TNC_LINK"), "kiss-tcp:127.0.0.1:8001"));
  EXPECT_EQ(c.link, "kiss-tcp:127.0.0.1:8001");
  EXPECT_FALSE(SetConfigItem(c, item("TNC_LINK"), "kiss:relative/path"));
  // The simulated TNC is a radio link too: the shipped traffic, or a capture
  // by its full path (a relative one would move with the folder started from).
  EXPECT_FALSE(SetConfigItem(c, item("TNC_LINK"), "sim:relative/capture"));
  EXPECT_FALSE(SetConfigItem(c, item("TNC_LINK"), "script"));
  EXPECT_EQ(c.link, "kiss-tcp:127.0.0.1:8001");
  EXPECT_TRUE(SetConfigItem(c, item("TNC_LINK"), "sim:/tmp/capture"));
  EXPECT_EQ(c.link, "sim:/tmp/capture");
  EXPECT_TRUE(SetConfigItem(c, item("TNC_LINK"), "SIM"));
  EXPECT_EQ(c.link, "sim");
  // A feed an older program kept as the TNC link is the feed now.
  EXPECT_TRUE(SetConfigItem(c, item("TNC_LINK"), "net:rotate.example.net:14580:12345"));
  EXPECT_EQ(c.link, "");
  EXPECT_EQ(c.feedLink, "net:rotate.example.net:14580") << "the passcode is not kept";
  EXPECT_TRUE(SetConfigItem(c, item("FEED_LINK"), "net:other.example.net:14580:12345"));
  EXPECT_EQ(c.feedLink, "net:other.example.net:14580") << "the passcode is not kept";
  EXPECT_EQ(ConfigItemsText(c).find("12345"), std::string::npos);
  EXPECT_FALSE(SetConfigItem(c, item("FEED_LINK"), "kiss-tcp:127.0.0.1:8001")) << "no feed";
  EXPECT_EQ(c.feedLink, "net:other.example.net:14580");
  EXPECT_TRUE(SetConfigItem(c, item("FEED_LINK"), "none"));
  EXPECT_EQ(c.feedLink, "");
  EXPECT_TRUE(SetConfigItem(c, item("KISS_PORT"), "15"));
  EXPECT_FALSE(SetConfigItem(c, item("KISS_PORT"), "16"));
  EXPECT_EQ(c.kissPort, 15);
  EXPECT_TRUE(SetConfigItem(c, item("FEED_RANGE_KM"), "250"));
  EXPECT_FALSE(SetConfigItem(c, item("FEED_RANGE_KM"), "0"));
  EXPECT_EQ(c.feedRangeKm, 250);
}

TEST(ConfigItemsTest, TheGatewayItemsTakeOnlyWhatTheyCanUse) {
  struct Row {
    const char* name;
    const char* value;
    bool taken;
  };
  const Row rows[] = {
      {"GATE_PATH", "wide1-1", true},         {"GATE_PATH", "WIDE1-1,WIDE2-1", true},
      {"GATE_PATH", "", true},                {"GATE_PATH", "WIDE1-1 VIA X", false},
      {"GATE_PATH", "WIDE1-1\r\nuser", false}, {"FEED_FILTER", "r/40/-75/200 b/W1AW*", true},
      {"FEED_FILTER", "", true},              {"FEED_FILTER", "r/1/2/3\x01", false},
      {"IGATE", "1", true},                   {"IGATE", "maybe", false},
      {"FEED_CALL", "w1aw-10", true},         {"FEED_CALL", "", true},
      {"FEED_CALL", "W1AW pass 1", false},    {"FEED_CALL", "NOCALL", false},
  };
  for (const Row& row : rows) {
    Settings c;
    const ConfigItem* item = nullptr;
    for (const ConfigItem& i : ConfigItems()) {
      if (i.name == row.name) item = &i;
    }
    ASSERT_NE(item, nullptr) << row.name;
    EXPECT_EQ(SetConfigItem(c, *item, row.value), row.taken) << row.name << "=" << row.value;
  }
  Settings c;
  SetConfigItemDefaults(c);
  EXPECT_EQ(c.gatePath, "WIDE1-1");
  EXPECT_EQ(c.feedFilter, "") << "the range filter";
  EXPECT_FALSE(c.igate) << "the gateway is off by default";
  const std::string text = ConfigItemsText(c);
  for (const char* line : {"FEED_LINK=\r\n", "IGATE=0\r\n", "GATE_PATH=WIDE1-1\r\n", "FEED_FILTER=\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// The station's own items: a file from before them gets the defaults (78
// stations, today's forms on); values out of range keep what was set.
TEST(ConfigItemsTest, TableSizeAndTodaysForms) {
  Settings c;
  c.stationsHeld = 500;
  c.todaysForms = false;
  ReadConfigItems(c, std::vector<std::string>{});
  EXPECT_EQ(c.stationsHeld, 78);
  EXPECT_TRUE(c.todaysForms);

  ReadConfigItems(c, std::vector<std::string>{"STATIONS=10000", "TODAYS_FORMS=0"});
  EXPECT_EQ(c.stationsHeld, 10000);
  EXPECT_FALSE(c.todaysForms);
  const std::string text = ConfigItemsText(c);
  EXPECT_NE(text.find("STATIONS=10000\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("TODAYS_FORMS=0\r\n"), std::string::npos) << text;

  for (const char* bad : {"STATIONS=9", "STATIONS=50001", "STATIONS=lots", "STATIONS=-78"}) {
    Settings d;
    ReadConfigItems(d, std::vector<std::string>{bad});
    EXPECT_EQ(d.stationsHeld, 78) << bad;
  }
}

}  // namespace
}  // namespace velk
