// Writes the bundled demo capture: three hours of invented traffic around
// Denver, Colorado, as a TNC would monitor it, for the simulated TNC to
// replay. Fixed stations, vehicles on the interstates, a raw-NMEA tracker,
// weather stations, objects, messages with their acknowledgements,
// bulletins, status texts, a grid-square report and a compressed report.
// Every call sign is made up. The output is the same on every run.
//
//   make_demo [OUTPUT]      (standard output without an argument)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDay = 15;                 // the day of the month in the time stamps
constexpr int kStartUtcSeconds = 18 * 3600;  // 18:00z, late morning in Denver
constexpr int kLengthSeconds = 3 * 3600;

// A small fixed-seed generator so every run writes the same capture.
struct Lcg {
  std::uint32_t state = 20261215;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

struct Event {
  int at;  // seconds from the start
  int order;
  std::string line;
};

std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// Latitude DDMM.mmN and longitude DDDMM.mmW (west positive).
std::string LatText(double lat) {
  const double a = std::fabs(lat);
  const int deg = static_cast<int>(a);
  double minutes = std::round((a - deg) * 6000) / 100;
  if (minutes >= 60) minutes = 59.99;
  char text[24];
  std::snprintf(text, sizeof text, "%02d%05.2f%c", deg, minutes, lat >= 0 ? 'N' : 'S');
  return text;
}
std::string LonText(double lonWest) {
  const double a = std::fabs(lonWest);
  const int deg = static_cast<int>(a);
  double minutes = std::round((a - deg) * 6000) / 100;
  if (minutes >= 60) minutes = 59.99;
  char text[24];
  std::snprintf(text, sizeof text, "%03d%05.2f%c", deg, minutes, lonWest >= 0 ? 'W' : 'E');
  return text;
}

// "DDHHMM" in UTC for a moment of the capture.
std::string Stamp(int at) {
  const int t = kStartUtcSeconds + at;
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d%02d", kDay + t / 86400, (t / 3600) % 24, (t / 60) % 60);
  return text;
}
std::string HhMmSs(int at) {
  const int t = kStartUtcSeconds + at;
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d%02d", (t / 3600) % 24, (t / 60) % 60, t % 60);
  return text;
}

std::string Pad9(const std::string& call) { return (call + "         ").substr(0, 9); }

// A route of waypoints driven at a steady speed, back and forth.
struct Route {
  std::vector<std::pair<double, double>> points;  // lat, lon (west positive)
  double knots;
};

struct Fix {
  double lat, lon, course, knots;
};

double LegMiles(std::pair<double, double> a, std::pair<double, double> b) {
  const double dy = (b.first - a.first) * 60;
  const double dx = (b.second - a.second) * 60 * std::cos(a.first * M_PI / 180);
  return std::hypot(dx, dy);  // nautical miles
}

Fix Where(const Route& r, double seconds) {
  std::vector<std::pair<double, double>> path = r.points;
  for (int i = static_cast<int>(r.points.size()) - 2; i >= 0; --i) path.push_back(r.points[i]);
  double total = 0;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) total += LegMiles(path[i], path[i + 1]);
  double along = std::fmod(seconds / 3600 * r.knots, total);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double leg = LegMiles(path[i], path[i + 1]);
    if (along <= leg || i + 2 == path.size()) {
      const double f = leg > 0 ? along / leg : 0;
      const auto [la, lo] = path[i];
      const auto [lb, lob] = path[i + 1];
      const double dy = lb - la;
      // West-positive longitude: a growing value heads west.
      const double dx = -(lob - lo) * std::cos(la * M_PI / 180);
      // Whole degrees 0 to 359, never a negative zero.
      const double course = std::fmod(std::round(std::atan2(dx, dy) * 180 / M_PI) + 360, 360) + 0.0;
      return {la + f * dy, lo + f * (lob - lo), course, r.knots};
    }
    along -= leg;
  }
  return {path[0].first, path[0].second, 0, 0};
}

std::string NmeaChecksum(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char text[4];
  std::snprintf(text, sizeof text, "%02X", sum);
  return text;
}

// The compressed report: the destination holds the degrees and minutes,
// the information field (after character 28) the hundredths, course and speed.
char DestDigit(int v) { return static_cast<char>(v <= 8 ? '0' + v : '0' + v + 8); }
char InfoDigit(int v) { return static_cast<char>('@' + v); }

std::string Compressed(double lat, double lonWest, int course, int knots, std::string* destination) {
  const double alat = std::fabs(lat), alon = std::fabs(lonWest);
  int latDeg = static_cast<int>(alat), lonDeg = static_cast<int>(alon);
  int latMin = static_cast<int>((alat - latDeg) * 60), lonMin = static_cast<int>((alon - lonDeg) * 60);
  int latHund = static_cast<int>(((alat - latDeg) * 60 - latMin) * 100);
  int lonHund = static_cast<int>(((alon - lonDeg) * 60 - lonMin) * 100);
  // 63 would make the character DEL; a hundredth of a minute does not matter.
  if (latHund % 64 == 63) --latHund;
  if (lonHund % 64 == 63) --lonHund;
  const int t = (latDeg / 10) * 10 + (lonDeg / 10) % 10;
  const int d1 = (lat >= 0 ? 16 : 0) + (lonWest >= 0 ? 8 : 0) + 4 * (lonDeg / 100) + t / 32;
  std::string dest;
  dest += DestDigit(d1);
  dest += DestDigit(t % 32);
  dest += DestDigit(latDeg % 10 + 16 * (latMin / 32));
  dest += DestDigit(latMin % 32);
  dest += DestDigit(lonDeg % 10 + 16 * (lonMin / 32));
  dest += DestDigit(lonMin % 32);
  *destination = dest;

  int rest = course % 100;
  if (rest % 64 == 63) --rest;
  const int b1 = 32 + 2 * (latHund / 64) + lonHund / 64;
  const int b4 = 8 * (course / 100) + 4 * (rest / 64) + (knots / 64);
  std::string info = "\x1c";
  info += InfoDigit(b1);
  info += InfoDigit(latHund % 64);
  info += InfoDigit(lonHund % 64);
  info += InfoDigit(b4);
  info += InfoDigit(rest % 64);
  info += InfoDigit(knots % 64);
  return info;
}

}  // namespace

int main(int argc, char** argv) {
  std::FILE* out = stdout;
  if (argc > 2) {
    std::fprintf(stderr, "usage: make_demo [OUTPUT]\n");
    return 2;
  }
  if (argc == 2) {
    out = std::fopen(argv[1], "wb");
    if (!out) {
      std::fprintf(stderr, "make_demo: cannot write %s\n", argv[1]);
      return 1;
    }
  }

  Lcg rng;
  std::vector<Event> events;
  int order = 0;
  auto add = [&](int at, const std::string& line) {
    if (at >= 0 && at < kLengthSeconds) events.push_back({at, order++, line});
  };
  auto every = [&](int first, int period, int jitter, auto make) {
    for (int at = first; at < kLengthSeconds; at += period + (jitter ? rng.Below(jitter) : 0)) make(at);
  };

  // Fixed stations: untimed positions with a status comment, now and then a
  // status text alone.
  struct Home {
    const char* call;
    double lat, lon;
    char table, symbol;
    const char* comment;
    const char* path;
  };
  const Home homes[] = {
      {"N0DEMO", 39.7392, 104.9903, '/', '-', "PHG5360/Demo station downtown", ",RELAY*"},
      {"KD0TST", 39.6133, 105.0166, '/', '-', "PHG2230/Littleton home QTH", ""},
      {"W0EXA-1", 39.8561, 104.6737, '/', '#', "PHG7780/Airport hill digi", ""},
      {"N0SAMP", 39.5480, 104.9700, '/', '-', "Highlands Ranch, mon 145.01", ",RELAY*"},
      {"K0XMPL", 40.0150, 105.2705, '\\', 'a', "EOC Boulder demo", ",WIDE*"},
  };
  for (const Home& h : homes) {
    every(20 + rng.Below(300), 600, 120, [&](int at) {
      add(at, std::string(h.call) + ">VELK" + h.path + ":!" + LatText(h.lat) + h.table + LonText(h.lon) + h.symbol +
                  h.comment);
    });
  }
  every(400, 1800, 200, [&](int at) { add(at, "N0DEMO>BEACON,RELAY*:Demo club net Tuesdays 8 pm on 147.225"); });
  every(900, 2400, 300, [&](int at) { add(at, "KD0TST>VELK:>Listening on 146.52, QRV all afternoon"); });

  // Vehicles: time-stamped positions with course and speed.
  struct Mobile {
    const char* call;
    char symbol;
    Route route;
    int period;
    const char* comment;
  };
  const Mobile mobiles[] = {
      {"N0TEST-9", '>', {{{39.5000, 104.8700}, {39.7392, 104.9903}, {40.0000, 104.9800}, {40.3900, 105.0700}}, 58}, 90,
       "/A=005280 I-25 demo run"},
      {"KD0SIM-7", 'k', {{{39.7400, 105.5100}, {39.7200, 105.2000}, {39.7500, 104.8200}, {39.7500, 104.4000}}, 52}, 120,
       " I-70 pickup"},
      {"W0EXA-14", 'u', {{{39.6800, 104.9500}, {39.6800, 104.8300}, {39.7700, 104.8300}, {39.7700, 104.9500}}, 25}, 150,
       " delivery loop"},
  };
  for (const Mobile& m : mobiles) {
    every(30 + rng.Below(60), m.period, 30, [&](int at) {
      const Fix f = Where(m.route, at);
      add(at, std::string(m.call) + ">VELK,RELAY*:@" + Stamp(at) + "z" + LatText(f.lat) + "/" + LonText(f.lon) +
                  m.symbol + Fmt("%03.0f/%03.0f", std::round(f.course), std::round(f.knots)) + m.comment);
    });
  }

  // A tracker that sends its GPS sentences raw.
  const Route tracker{{{39.7000, 105.0800}, {39.7500, 105.0800}, {39.7900, 105.1500}}, 30};
  every(60, 75, 20, [&](int at) {
    const Fix f = Where(tracker, at);
    const std::string lat = LatText(f.lat), lon = LonText(f.lon);
    const std::string body = "GPRMC," + HhMmSs(at) + ",A," + lat.substr(0, 7) + "," + lat.substr(7) + "," +
                             lon.substr(0, 8) + "," + lon.substr(8) + "," +
                             Fmt("%03.0f,%03.0f,", std::round(f.knots), std::round(f.course)) +
                             "151226,,";
    add(at, "N0GPS-9>GPS,RELAY*:$" + body + "*" + NmeaChecksum(body));
  });

  // Weather stations.
  struct Weather {
    const char* call;
    double lat, lon;
    int temperatureF, windDir;
  };
  const Weather weather[] = {
      {"N0WX", 39.6700, 105.1100, 41, 270},
      {"KD0WX-2", 39.9200, 104.9500, 38, 300},
  };
  for (const Weather& w : weather) {
    every(120 + rng.Below(200), 600, 60, [&](int at) {
      const int wind = 4 + rng.Below(9), gust = wind + 3 + rng.Below(8);
      const int temp = w.temperatureF + at / 1800 + rng.Below(3);
      char values[64];
      std::snprintf(values, sizeof values, "%03d/%03dg%03dt%03dr000p000h%02db10%03d", w.windDir + rng.Below(30),
                    wind, gust, temp, 30 + rng.Below(20), 120 + rng.Below(40));
      add(at, std::string(w.call) + ">VELK:@" + Stamp(at) + "z" + LatText(w.lat) + "/" + LonText(w.lon) + "_" +
                  values + " demo wx");
    });
  }

  // Objects: a race checkpoint and a road closure, the closure killed later.
  every(300, 900, 60, [&](int at) {
    add(at, "N0DEMO>VELK,RELAY*:" + Pad9("RACE-CP3") + "*" + Stamp(at) + "z" + LatText(39.7500) + "/" +
                LonText(105.0000) + "/Checkpoint 3 aid station");
  });
  every(600, 1200, 0, [&](int at) {
    if (at > 7200) return;
    add(at, "K0XMPL>VELK,WIDE*:" + Pad9("CLOSURE") + "*" + Stamp(at) + "z" + LatText(39.9900) + "\\" +
                LonText(105.2300) + "!Road closed, rockslide");
  });
  add(7500, "K0XMPL>VELK,WIDE*:" + Pad9("CLOSURE") + "_" + Stamp(7500) + "z" + LatText(39.9900) + "\\" +
                LonText(105.2300) + "!Road open again");

  // Messages and their acknowledgements; the first goes unanswered twice.
  struct Message {
    int at;
    const char* from;
    const char* to;
    const char* text;
    int number;
    int repeats;
  };
  const Message messages[] = {
      {1500, "N0TEST-9", "KD0TST", "Passing Castle Rock, ETA 40 min", 1, 2},
      {1700, "KD0TST", "N0TEST-9", "Roger, coffee is on", 1, 0},
      {4000, "N0SAMP", "N0DEMO", "Net control tonight?", 3, 1},
      {4100, "N0DEMO", "N0SAMP", "Yes, 8 pm sharp", 4, 0},
      {8000, "KD0SIM-7", "W0EXA-1", "Digi sounds great from the tunnel", 7, 0},
  };
  for (const Message& m : messages) {
    int at = m.at;
    for (int i = 0; i <= m.repeats; ++i) {
      add(at, std::string(m.from) + ">VELK,RELAY*:" + Pad9(m.to) + ":" + m.text + "{" + std::to_string(m.number));
      at += 30 + 15 * i;
    }
    add(at - 20, std::string(m.to) + ">VELK,RELAY*:" + Pad9(m.from) + ":ack" + std::to_string(m.number));
  }

  // Bulletins.
  every(700, 3600, 0, [&](int at) {
    add(at, "N0DEMO>VELK,RELAY*:" + Pad9("BLN1") + ":Club meeting Thursday 7 pm, library room B");
    add(at + 45, "N0DEMO>VELK,RELAY*:" + Pad9("BLN2") + ":Bring radios for the race on Saturday");
  });
  every(5000, 4000, 0, [&](int at) {
    add(at, "K0XMPL>VELK,WIDE*:" + Pad9("BLN1") + ":Canyon road closed until further notice");
  });

  // A portable station that gives only its grid square.
  every(1000, 1500, 100, [&](int at) { add(at, "N0GRID>VELK:[DM79LR]Portable on Lookout Mountain"); });

  // A compressed report.
  const Route hiker{{{39.5500, 105.2000}, {39.5900, 105.2400}}, 3};
  every(200, 480, 60, [&](int at) {
    const Fix f = Where(hiker, at);
    std::string destination;
    const std::string info = Compressed(f.lat, f.lon, static_cast<int>(std::round(f.course)) % 360,
                                        static_cast<int>(std::round(f.knots)), &destination);
    add(at, "N0CMP-7>" + destination + ",RELAY*:" + info);
  });

  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  std::fprintf(out, "# VELK demo capture: three hours of invented traffic around Denver, Colorado.\n");
  std::fprintf(out, "# Every call sign is made up. Written by tools/make_demo; \"+SECONDS\" waits that long.\n");
  int previous = 0;
  for (const Event& e : events) {
    std::fprintf(out, "+%d %s\n", e.at - previous, e.line.c_str());
    previous = e.at;
  }
  if (out != stdout) std::fclose(out);
  return 0;
}
