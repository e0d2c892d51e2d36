// The decoder as a program: lines in, one packet value out per line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace velk {
namespace {

namespace fs = std::filesystem;

// Runs the velk_packets program through the shell on a small input file and compares its whole
// output with the expected text. The fixed call and stamp on the command line make that output
// independent of the clock.
TEST(PacketsTool, PrintsThePacketOfEachLine) {
  const fs::path dir = fs::temp_directory_path() / ("velk-packets-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the tool reads it.
  std::ofstream(dir / "in.txt") << "N0CALL>VELK:>status text\r\n"
                                   "just some noise here\n"
                                   "N0OWN>VELK,RELAY*:my beacon\n"
                                   "W3XYZ>APRS::N0OWN    :ack5\n"
                                   "N0CALL>VELK:!4903.50N/07201.75W-Hello\n";
  const std::string tool = (fs::path(VELK_BINARY).parent_path() / "velk_packets").string();
  // Error output joins the same file, so an unexpected message also fails the comparison.
  const std::string cmd = tool + " --call N0OWN --stamp 221107 < " + (dir / "in.txt").string() + " > " +
                          (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  std::stringstream out;
  out << in.rdbuf();
  // Noise still yields a Dropped line, keeping one output line per input line.
  EXPECT_EQ(out.str(),
            "StationText text=\">status text\" subject=\"N0CALL\" header=\"N0CALL>VELK:\"\n"
            "Dropped label=\"No>:\"\n"
            "OwnEcho\n"
            "Ack text=\"N0OWN    :ack5\" subject=\"W3XYZ\" header=\"W3XYZ>APRS:\"\n"
            "PositionReport text=\"!4903.50N/07201.75W-Hello\" record=\"N0CALL    221107 !******/4903.50N/07201.75W-Hello\" "
            "subject=\"N0CALL\" header=\"N0CALL>VELK:\"\n");
  // A bad option is said and nothing is read.
  EXPECT_NE(std::system((tool + " --sideways < /dev/null > /dev/null 2>&1").c_str()), 0);
  // After a failure the directory stays for inspection.
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace velk
