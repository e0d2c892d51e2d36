// The option list of --help and the README's (and so the manual page's):
// every option the command line takes has its one line in both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "files/Home.h"

namespace velk {
namespace {

// One option as a user would type it. The usage test and the README test walk the same table, so a
// new row is checked in both places.
struct OptionCase {
  const char* option;
  // Passed as an argument of its own after the option, not joined to it.
  const char* value;  // nullptr: the option takes none
};

const OptionCase kOptions[] = {
    {"/B", nullptr},         {"/EXT", nullptr},       {"--home", "DIR"},     {"--tnc", "none"},
    {"--headless", nullptr}, {"--script", "FILE"},    {"--clock", "TEXT"},   {"--tnc-log", "FILE"},
    {"--demo", nullptr},     {"--version", nullptr},  {"--help", nullptr},     {"--igate", nullptr},
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Usage, EveryOptionIsTakenAndHasOneLine) {
  const std::vector<std::string> usage = Lines(Usage());
  for (const OptionCase& c : kOptions) {
    SCOPED_TRACE(c.option);
    std::vector<std::string> args{c.option};
    if (c.value) args.emplace_back(c.value);
    EXPECT_EQ(ParseCommandLine(args).error, "");
    int lines = 0;
    for (const std::string& line : usage) {
      const std::string start = std::string("  ") + c.option;
      // The name must be followed by a blank, a comma or the line's end; otherwise the line of
      // --tnc-log would count for --tnc too and give 2.
      if (line.rfind(start, 0) == 0 && (line.size() == start.size() || line[start.size()] == ' ' ||
                                        line[start.size()] == ',')) {
        ++lines;
      }
    }
    EXPECT_EQ(lines, 1) << Usage();
  }
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
}

// The kind of link decides which place --tnc fills: net: goes to feed, the rest to tnc, in either
// order. A second link for a place already taken is refused. "none" takes the tnc place, which is
// why it goes with a feed but not with a radio.
TEST(Usage, TncGivenTwiceIsARadioAndAFeed) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    bool radio;
    bool feed;
  };
  const Row rows[] = {
      {"a radio", {"--tnc", "kiss-tcp:127.0.0.1:8001"}, true, true, false},
      {"a feed", {"--tnc", "net:127.0.0.1:14580"}, true, false, true},
      {"both", {"--tnc", "kiss-tcp:127.0.0.1:8001", "--tnc", "net:127.0.0.1:14580:12345"}, true, true, true},
      {"both, feed first", {"--tnc", "net:127.0.0.1:14580", "--tnc", "/dev/ttyUSB0"}, true, true, true},
      {"two radios", {"--tnc", "kiss-tcp:127.0.0.1:8001", "--tnc", "tcp:127.0.0.1:8000"}, false, false, false},
      {"two feeds", {"--tnc", "net:a:1", "--tnc", "net:b:2:12345"}, false, false, false},
      {"none and a feed: the feed alone", {"--tnc", "none", "--tnc", "net:a:1"}, true, true, true},
      {"a feed and none", {"--tnc", "net:a:1", "--tnc", "none"}, true, true, true},
      {"a radio and none", {"--tnc", "tcp:a:1", "--tnc", "none"}, false, false, false},
      {"none and a radio", {"--tnc", "none", "--tnc", "tcp:a:1"}, false, false, false},
  };
  for (const Row& row : rows) {
    const ParsedOptions p = ParseCommandLine(row.args);
    EXPECT_EQ(p.error.empty(), row.ok) << row.name << ": " << p.error;
    // Of the refused rows only "two feeds" holds a passcode, so the check bites there. It stands
    // before the continue because accepted rows have no error text.
    EXPECT_EQ(p.error.find("12345"), std::string::npos) << row.name << ": a passcode is never echoed";
    if (!row.ok) continue;
    // Only presence is compared: "none" beside a feed also fills tnc, so radio is true in rows
    // that name no radio.
    EXPECT_EQ(p.options.tnc.has_value(), row.radio) << row.name;
    EXPECT_EQ(p.options.feed.has_value(), row.feed) << row.name;
    if (p.options.feed) {
      EXPECT_EQ(p.options.feed->kind, LinkSpec::Kind::Feed) << row.name;
    }
  }
}

// --help names the station directory the program really takes by default
// (the folder of the shipped files, ~/.local/share/velk, is never one).
TEST(Usage, TheHelpNamesTheDefaultStationDirectory) {
  const HomeChoice chosen = ChooseStationHome("", "/home/op", false, "/usr/share/velk");
  const HomeChoice demo = ChooseStationHome("", "/home/op", true, "/usr/share/velk");
  const std::string usage = Usage();
  for (const HomeChoice& c : {chosen, demo}) {
    // The chosen directory has to lie under /home/op, as the prefix is cut off by its length
    // without being compared.
    const std::string shown = "~" + c.dir.string().substr(std::string("/home/op").size());
    // The ; or ) after the path makes it match to its end, so a longer directory that begins with
    // the same name does not pass for it.
    const bool named = usage.find(shown + ";") != std::string::npos || usage.find(shown + ")") != std::string::npos;
    EXPECT_TRUE(named) << shown << " in\n" << usage;
  }
  EXPECT_EQ(usage.find("~/.local/share/velk)"), std::string::npos) << usage;
}

TEST(Usage, TheReadmeDescribesEveryOption) {
  std::ifstream in(std::filesystem::path(VELK_SOURCE_DIR) / "README.md");
  // Stops at a README that cannot be opened instead of reporting each option as missing.
  ASSERT_TRUE(in);
  std::stringstream readme;
  readme << in.rdbuf();
  for (const OptionCase& c : kOptions) {
    // "/EXT" stands for any three characters; the README shows it as "/MIR".
    const std::string option = std::string(c.option) == "/EXT" ? "/MIR" : c.option;
    // Only the opening backquote is searched for, so the README may show a value inside the same
    // quotes.
    EXPECT_NE(readme.str().find("`" + option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace velk
