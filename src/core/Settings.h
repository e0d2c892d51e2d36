// The station's settings: everything the operator sets that survives a
// restart, kept in the configuration file "\CFIGTK." + extension, plus the
// working values the configuration defaults start. Flags are -1 on, 0 off.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace velk {

inline constexpr int kPathNameCount = 12;   // named digipeater paths, file lines 30-41
inline constexpr int kPathNameWidth = 64;   // two-letter name + path text
inline constexpr int kConfigLineCount = 45;

// A stored map view as the configuration file keeps it; a latitude of 0
// marks an empty entry.
struct StoredView {
  double lat = 0;
  double lon = 0;  // west positive
  double range = 0;
};

// What went wrong while reading or writing the configuration file. The error
// number is the error trap's (0 none), so start-up can hand it on.
struct ConfigProblem {
  int errorNumber = 0;
  int line = 0;          // 1-based file line where reading stopped, 0 none
  std::string detail;    // a short text for the operator
  bool ok() const { return errorNumber == 0; }
};

// The map list the station ships, used when none is configured.
inline constexpr std::string_view kDefaultMapListName = "MAPLIST.TRK";

// The default paths of a new user: the old one (with the old forms), and
// today's for a fixed station and for a mobile one (RELAY and WIDE retired).
inline constexpr std::string_view kOldDefaultPath = " VIA RELAY";
inline constexpr std::string_view kFixedStationPath = " VIA WIDE2-1";
inline constexpr std::string_view kMobileStationPath = " VIA WIDE1-1,WIDE2-1";

struct Settings {
  // --- The configuration file ---------------------------------------------
  std::string configExt = "VLK";               // three characters, blank-padded
  std::string configFileName = "\\CFIGTK.VLK"; // DOS name inside the station directory
  int reloadBackup = 0;         // -1: the command line asked for the backup reload ("/B")
  ConfigProblem lastProblem;    // outcome of the last read or save
  // The file text as last read or saved (time stamps masked), to tell at the
  // quit whether the settings changed since; empty when no file was read.
  std::string savedConfigText;
  std::string ownCall;          // the own callsign, 9 characters (Posits[0].record columns 1-9)
  // Lines after the fixed part whose names this program does not know (a
  // newer program's items): kept as read and written back on the next save.
  std::vector<std::string> unknownConfigLines;

  // --- Serial links (speeds are texts, as the file keeps them) ------------
  int tncPortOn = 0;                 // a TNC port is configured
  std::string tncPortName = "NONE";  // "COM1:" .. "COM4:" or "NONE"
  std::string tncBaud = "9600";
  std::string linkKind = "TNC";
  int aeaTnc = 0;                    // the TNC is of the AEA command family
  int beaconInMinutes = 0;           // the quit beacon value is sent in minutes ("120" as "20")
  std::string port2Name = "NONE";    // the second port, for the pointing device
  std::string port2Baud;
  int pointerOn = 0;                 // the second port carries a pointing device
  int delormeMode = 0;               // the DeLorme link also opens the second port
  int streetsMode = 0;               // external street-map link
  // Today's links, kept in the configuration's extension items: the link
  // by name ("kiss-tcp:127.0.0.1:8001", "kiss:/dev/ttyUSB0:9600",
  // "net:HOST:PORT"; empty: tncPortName, a text TNC, as always), the KISS
  // port frames are taken from and sent to, and the radius of a network
  // feed's range filter. A feed's passcode is never kept here.
  std::string link;
  int kissPort = 0;
  int feedRangeKm = 100;
  // The network feed beside the radio ("net:HOST:PORT", never with its
  // passcode; empty: none), the whole filter its login asks for (empty: a
  // range filter of feedRangeKm around the own position), the receive
  // gateway (radio to network, and messages back) and the path the gateway's
  // packets take on the radio.
  std::string feedLink;
  std::string feedFilter;
  std::string feedCall;  // the call the feed logs in with; empty: the own call
  bool igate = false;
  std::string gatePath = "WIDE1-1";

  // --- Transmission --------------------------------------------------------
  double beaconInterval = 120;       // current decaying intervals, seconds
  double positInterval = 30;
  double maxInterval = 1200;         // ceiling of every decaying interval
  double positPeriod = 540;          // the fixed position period
  double displayPeriod = 30;         // shown on the settings row before positPeriod
  int fixedRate = 0;                 // a changed position restarts at positPeriod, not 8 s
  int xmtEnabled = -1;
  int uplinksEnabled = -1;
  std::string unprotoPath = " VIA RELAY";  // the default path, leading blank
  // The path of a new user, who has neither saved nor typed one: today's
  // fixed station's, until a GPS makes the station a mobile one.
  bool newUserPath = false;
  std::string tncPath = " VIA RELAY";      // the path the TNC holds now
  std::vector<std::string> pathNames =
      std::vector<std::string>(kPathNameCount, "*" + std::string(kPathNameWidth - 1, ' '));
  std::string queryText = "?VELK?";
  int queryCount = 0;                // queries sent since the new-user setup

  // --- Modes ---------------------------------------------------------------
  int hfMode = 0;
  int gridMode = 0;
  int spaceMode = 0;
  int altNetMode = 0;
  int ignoreMode = 0;
  int amtorMode = 0;
  int arnavMode = 0;
  int ownGps1 = 0;                   // the own position comes from a GPS
  int ownGps2 = 0;

  // --- Filters (the fine position filter is StationTables::finePosFilter) --
  int junkFilter = 0;                // hide lines with control characters on the bottom row
  int directOnly = 0;
  int otherFilter = 0;               // FILTERS "Other/BCNS"
  int gridInToFilter = -1;           // read grid squares in the destination field
  int gateFilter = 0;                // drop packets that mention "GATE" after the source call
  // Saved as the configuration item HOP_FILTER.
  bool hopFilter = true;             // positions over 2 or more digipeaters are not used
  int fadeOn = -1;                   // fade old stations to grey

  // --- Clock, screen, sound -------------------------------------------------
  double timeZone = -5;              // hours to add to UTC for local time
  int pcClockZulu = 0;
  int soundOff = 0;
  int screenSaver = 0;
  int weatherLetters = 0;            // letters A-J keep their weather meaning
  std::string ssidSymbols = "aBfbYX's>SOjRkv";
  int textRowsMax = 25;              // as the file holds it; the display test decides the real one

  // --- Antennas, own position, files ----------------------------------------
  double vhfBeamwidth = 40;          // degrees
  double uhfBeamwidth = 30;
  double beamAz = 180;               // degrees
  double beamEl = 16;
  double groundLevel = 0;            // feet above sea level
  double ownLat = 0;                 // degrees, north positive
  double ownLon = 0;                 // degrees, west positive
  int logOn = -1;
  long netSavePeriod = 0;            // seconds between network saves
  std::string netPath;               // directory of the network save, "" none
  MonoTime lastNetSave;              // when the last network save was made

  // --- Table size and on-air forms (named items of the file) ---------------
  int stationsHeld = 78;             // other stations the tables hold (kDefaultStations)
  int stationsOnCommandLine = 0;     // --stations N of this run, 0 none; it replaces stationsHeld
  // Messages, acks, rejects, bulletins, objects and positions go out in
  // today's forms (":ADDRESSEE:", ";NAME", "=", "@...z"); off sends the old ones.
  bool todaysForms = true;

  // --- Map view -------------------------------------------------------------
  // FIXME: these belong to the map view; until the map code reads the file
  // itself, the configuration keeps them here and copies them to and from
  // Station::map (ApplyMapSettings / CollectMapSettings in files/Config.h).
  std::string mapListName = std::string(kDefaultMapListName);
  double mapCentreLat = 0;
  double mapCentreLon = 0;
  double viewRange = 8192;
  std::array<StoredView, 11> HotViews{};   // by digit; the file keeps 3, 5, 7 and 9

  // --- Reserved items: no meaning here, written back as they were read ------
  std::string reservedText10;
  double reserved12 = 0;
  std::array<double, 2> reserved13{};
  double reserved18 = 0;
  std::array<double, 5> reserved19{};
  std::array<double, 2> reserved23{};
  double reserved24 = 0;
  std::array<double, 6> reserved25{999, -99, 99, 99, 0, 1024};
  std::string reservedText26;
};

}  // namespace velk
