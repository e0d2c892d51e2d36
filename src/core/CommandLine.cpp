/*
 * Turns the argument list into one options record, or into an error text that names the first
 * argument it could not take. A single pass runs left to right; an option with a value also
 * consumes the argument after it, and the first mistake ends the pass. Links are sorted into a
 * radio slot and a feed slot as they come, so the clash checks look at what earlier arguments
 * filled. The default link of a script is settled only after the pass, when order no longer
 * matters.
 */
#include "core/CommandLine.h"

#include <charconv>
#include <cstdlib>

#include "core/RecordLayout.h"

namespace velk {

// Only builds the text; showing it is left to the caller. The default of 78 stations is written
// out by hand here, while the limits that the parser checks come from constants.
std::string Usage() {
  return "usage: velk [/B | /EXT] [--home DIR] [--tnc SPEC [--tnc net:...]] [--igate]\n"
         "            [--headless] [--script FILE] [--clock \"MM-DD-YYYY HH:MM:SS\"] [--tnc-log FILE]\n"
         "            [--demo] [--stations N]\n"
         "  /B            reload the backup at start-up\n"
         "  /EXT          use the configuration file CFIGTK.EXT\n"
         "  --home DIR    station directory (default $VELK_HOME, else ~/.local/share/velk-station;\n"
         "                the demo's ~/.local/share/velk-demo)\n"
         "  --tnc SPEC    TNC link: DEVICE[:SPEED], tcp:HOST:PORT (a text TNC), kiss:DEVICE[:SPEED],\n"
         "                kiss-tcp:HOST:PORT, net:HOST:PORT[:PASSCODE] (a network feed), sim (the\n"
         "                simulated TNC on the demo traffic) or sim:FILE (a capture), script or\n"
         "                none (no link; with a net: beside it, the feed alone); given\n"
         "                twice, a radio link and a net: feed at once\n"
         "  --igate       pass what the radio hears to the feed (needs a verified login)\n"
         "  --headless    no window; the screen lives in memory\n"
         "  --script FILE run a timeline of keys, received lines, waits and captures\n"
         "  --clock TEXT  start the (simulated) clock at this local date and time\n"
         "  --tnc-log FILE  log every byte written to the TNC\n"
         "  --demo        run on the simulated TNC with the bundled demo traffic\n"
         "  --stations N  hold N other stations (default 78; kept in the configuration)\n"
         "  --version     print the program's version\n"
         "  --help, -h    print this list\n";
}

// On an error the options read so far stay in the result, so test the error text before using
// them. A repeated --home, --script, --clock, --tnc-log or --stations keeps its last value.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps the loop's own index, so the value is not read again as an option. Whatever follows is
    // taken as it is: "--home --demo" makes the directory "--demo" and starts no demo.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--home") {
      if (!value(o.home)) return r;
    } else if (a == "--tnc") {
      std::string text;
      if (!value(text)) return r;
      // A device named without a speed runs at 9600 baud.
      std::string why;
      std::optional<LinkSpec> spec = ParseLinkSpec(text, 9600, {}, &why);
      // A feed's name may hold its passcode: it is not echoed.
      const bool feed = text.size() >= 4 && (text.compare(0, 4, "net:") == 0 || text.compare(0, 4, "NET:") == 0);
      // The feed test above reads the raw text because a failed parse leaves no link whose kind
      // could be asked.
      if (!spec) {
        r.error = "cannot understand --tnc " + (feed ? std::string("net:...") : text) + ": " + why;
        return r;
      }
      // One link of each kind: a second radio or a second feed is a mistake
      // the station cannot guess the meaning of.
      // "none" closes the configured links; a feed named beside it still
      // opens (a feed-only run of a station that has a radio configured), a
      // radio would contradict it.
      const bool none = spec->kind == LinkSpec::Kind::None;
      const bool noneBefore = o.tnc && o.tnc->kind == LinkSpec::Kind::None;
      // "none" then "net:..." passes, as does the reverse, since a feed never fills the radio
      // slot. "sim" then "none", "none" then "sim", and "none" twice all stop here.
      if ((none && o.tnc) || (noneBefore && spec->kind != LinkSpec::Kind::Feed)) {
        r.error = "--tnc none closes the radio link and goes with no other radio link";
        return r;
      }
      if (spec->kind == LinkSpec::Kind::Feed) {
        if (o.feed) {
          r.error = "two network feeds given (--tnc net:... twice); the station takes one";
          return r;
        }
        o.feed = std::move(spec);
      } else {
        if (o.tnc) {
          r.error = "two radio links given (--tnc twice); the station takes one radio link and one net: feed";
          return r;
        }
        // "none" is stored too: an empty slot means the configured link, a stored "none" means no
        // link.
        o.tnc = std::move(spec);
      }
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--clock") {
      if (!value(o.clock)) return r;
    } else if (a == "--tnc-log") {
      if (!value(o.tncLog)) return r;
    } else if (a == "--stations") {
      std::string text;
      if (!value(text)) return r;
      int n = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      // The end check refuses trailing characters, so "78x" fails although 78 was read. Empty
      // text, a leading blank or plus sign, and a number too large for an int fail as well.
      if (ec != std::errc() || end != text.data() + text.size() || n < kMinStations || n > kMaxStations) {
        r.error = "--stations wants a number from " + std::to_string(kMinStations) + " to " +
                  std::to_string(kMaxStations) + ", not \"" + text + "\"";
        return r;
      }
      o.stations = n;
    } else if (a == "--igate") {
      o.igate = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (!a.empty() && a[0] == '/') {
      // Switches are joined by one blank in the order given, "/B" and "/EXT" becoming "/B /EXT";
      // an unfamiliar one is kept, not refused.
      if (!o.dosCommandLine.empty()) o.dosCommandLine += ' ';
      o.dosCommandLine += a;
    } else {
      r.error = "unknown argument \"" + a + "\"";
      return r;
    }
  }
  // A script feeds the TNC channel itself, unless the demo traffic does.
  if (!o.script.empty() && !o.tnc && !o.demo) o.tnc = LinkSpec::Of(LinkSpec::Kind::Script);
  // Reached only with an empty error. With a script, an explicit --tnc radio link or "none" is
  // kept, while a feed alone still gets the script link beside it.
  return r;
}

}  // namespace velk
