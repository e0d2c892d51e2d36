// The program's command line: the DOS-style switches the station always had
// ("/B" reloads the backup, "/MIR" picks a configuration file) and the options
// of this platform (station directory, TNC link, headless runs, scripts).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Serial.h"

namespace velk {

struct Options {
  std::string dosCommandLine;  // the "/..." switches, as one text
  std::string home;            // --home; empty: $VELK_HOME, else ~/.local/share/velk
  // --tnc SPEC, given once for each kind: the radio link (any kind but a
  // feed; "none" closes both links) and the network feed ("net:...").
  // Unset: the configured one of that kind.
  std::optional<LinkSpec> tnc;
  std::optional<LinkSpec> feed;
  bool igate = false;          // --igate: the receive gateway for this run
  bool headless = false;
  std::string script;          // --script FILE
  std::string clock;           // --clock "MM-DD-YYYY HH:MM:SS"
  std::string tncLog;          // --tnc-log FILE
  bool demo = false;           // --demo: the bundled demonstration traffic
  int stations = 0;            // --stations N: other stations the tables hold; 0: the configuration's
  bool help = false;
  bool version = false;        // --version
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace velk
