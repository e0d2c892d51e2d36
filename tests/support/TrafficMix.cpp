/*
 * Produces monitored APRS lines whose kinds come in fixed shares and which can be repeated
 * exactly. Two sources of chance work side by side: hashes of the seed and the sender's number
 * give what stays with a station, such as its call, home and usual destination, while draws from
 * the running state give what changes from line to line. Next steps the feed clock, draws a sender
 * and a kind, fills an encoder report and returns header and encoded body. The draws share one
 * state, so adding, removing or moving one changes the lines after it.
 */
#include "TrafficMix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TrafficEncoder.h"

namespace velk::mix {

namespace {

// Hashes without keeping state: equal input gives equal output, and neighbouring inputs such as
// senders 7 and 8 give unrelated bits. Callers can therefore cut several choices out of different
// bit ranges of one result. The unsigned arithmetic wraps at 64 bits.
std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Where the feed's stations live: around a few busy areas.
struct Area {
  double lat;
  double lon;
  double spread;  // degrees
};
// Next picks a row with h % 15, so the number of rows and that constant must change together. The
// same holds for the 25 prefixes, 10 destinations, 7 servers and 7 digipeaters below, whose counts
// are written out where they are indexed.
constexpr Area kAreas[] = {
    {39.7, -104.9, 4}, {34.0, -118.2, 3}, {40.7, -74.0, 3},  {41.8, -87.6, 3}, {29.7, -95.3, 3},
    {51.5, -0.1, 2},   {52.5, 13.4, 3},   {48.8, 2.3, 3},    {45.4, 9.2, 2},   {35.7, 139.7, 2},
    {-33.9, 151.2, 2}, {-37.8, 145.0, 2}, {-23.5, -46.6, 2}, {49.2, -123.1, 2}, {59.3, 18.1, 2},
};

const char* const kPrefixes[] = {"K", "N", "W", "KA", "KB", "KC", "KD", "KE", "AA", "AB", "VE", "G", "M",
                                 "DL", "DO", "F", "I", "JA", "JH", "VK", "ZL", "PY", "SM", "OH", "EA"};
const char* const kDestinations[] = {"APRS", "APDR16", "APDW17", "APMI06", "APN391", "APX219", "APZVLK", "APK102",
                                     "APOT30", "APWW11"};
const char* const kServers[] = {"T2USANE", "T2GRAZ", "T2CSNGRAD", "T2SYDNEY", "T2TOKYO3", "T2NUERNBG", "T2HUB2"};
const char* const kDigis[] = {"N0DIGI-1", "W0RDI-2", "K0MTN", "DB0ABC-10", "VK2RHR", "JA1DIG-3", "WA0HIL"};

// Four of the 16 entries are 0, so about a quarter of the senders go without a suffix.
int Ssid(std::uint64_t h) {
  static const int kSsids[] = {0, 0, 0, 9, 9, 7, 5, 1, 2, 10, 14, 15, 6, 3, 0, 12};
  return kSsids[h % 16];
}

}  // namespace

bool CarriesPosition(Kind kind) {
  switch (kind) {
    case Kind::WeatherNoPosition:
    case Kind::Message:
    case Kind::Status:
    case Kind::Telemetry: return false;
    default: return true;
  }
}

// At least one sender is needed, because Below(senders_) takes a remainder and would divide by
// zero.
TrafficMix::TrafficMix(std::uint64_t seed, int senders)
    : state_(SplitMix(seed)), seed_(seed), senders_(senders < 1 ? 1 : senders) {}

std::uint64_t TrafficMix::Random() {
  state_ = SplitMix(state_);
  return state_;
}

// Works from the seed and the number alone and leaves the running state untouched, so a station
// keeps its call however often and in whatever order it is asked for.
std::string TrafficMix::Call(int sender) const {
  const std::uint64_t h = SplitMix(seed_ * 0x100000001b3ULL + static_cast<std::uint64_t>(sender));
  std::string call = kPrefixes[h % 25];
  call += static_cast<char>('0' + (h >> 8) % 10);
  const int letters = 1 + static_cast<int>((h >> 12) % 3);
  // The sender's number is in the letters, so every sender has a call of its own.
  int n = sender;
  // Writes the number in base 26, lowest digit first, and pads with A up to the drawn length:
  // sender 30 gives E (30 % 26 = 4), then B (30 / 26 = 1).
  for (int i = 0; i < letters || n > 0; ++i) {
    call += static_cast<char>('A' + n % 26);
    n /= 26;
  }
  // The cut comes before the suffix is added, so the suffix is kept whole.
  if (call.size() > 9) call.resize(9);
  const int ssid = Ssid(h >> 20);
  if (ssid != 0) call += "-" + std::to_string(ssid);
  return call;
}

// The result starts with a comma because Header puts it straight after the destination.
std::string TrafficMix::Path(bool network) {
  if (network) return std::string(",TCPIP*,qAC,") + kServers[Below(7)];
  const std::string base = Call(Below(senders_));
  // The gateway is a random sender with its own suffix replaced by -10: KA5BCD-9 becomes
  // KA5BCD-10. Without a suffix find gives npos, and min then limits the cut to 6 characters.
  const std::string gate = ",qAR," + base.substr(0, std::min<std::size_t>(6, base.find('-'))) + "-10";
  switch (Below(4)) {
    case 0: return ",WIDE1-1,WIDE2-1" + gate;                            // heard direct by the gateway
    case 1: return std::string(",") + kDigis[Below(7)] + "*,WIDE2-1" + gate;  // one digipeater
    case 2: return std::string(",") + kDigis[Below(7)] + "*,WIDE2*" + gate;   // a used-up alias
    default: return ",WIDE2-1" + gate;
  }
}

std::string TrafficMix::Header(int sender, const std::string& destination, bool network) {
  return Call(sender) + ">" + destination + Path(network) + ":";
}

void TrafficMix::Advance() {
  // A busy feed: a few hundred lines a minute.
  if (++lineCount_ % 300 == 0) ++minutes_;
}

std::string TrafficMix::Next() {
  Advance();
  const int sender = Below(senders_);
  // Fixed for the sender; the bits from 8, 24 and 40 upwards choose latitude, longitude and
  // destination below.
  const std::uint64_t h = SplitMix(seed_ ^ (static_cast<std::uint64_t>(sender) * 0x9e3779b97f4a7c15ULL));
  const Area& area = kAreas[h % 15];
  // Home, and a drift for the moving ones.
  double lat = area.lat + (static_cast<double>((h >> 8) % 10000) / 5000 - 1) * area.spread;
  // The remainder is mapped to -1 up to just under 1: 7500 gives 0.5, which with a spread of 4 is
  // 2.6 degrees east of the area's centre.
  double lon = area.lon + (static_cast<double>((h >> 24) % 10000) / 5000 - 1) * area.spread * 1.3;
  // An angle in radians that grows by 0.001 a feed minute; the sender's number shifts it, so
  // stations are at different points of their loops.
  const double drift = (minutes_ + sender) * 0.001;
  const bool network = Below(10) < 3;
  const std::string destination = kDestinations[(h >> 40) % 10];
  // Months have 28 days here, so the day is valid in any month. Minute 1500 gives day 2, 01:00.
  const int day = 1 + minutes_ / 1440 % 28;
  const int hour = minutes_ / 60 % 24;
  const int minute = minutes_ % 60;
  // The limits below add up, so a kind's share is the difference to the limit before it: 50 up to
  // 69 is 20 % plain positions.
  const int kind = Below(100);

  encode::Report r;
  r.lat = lat;
  r.lon = lon;
  if (kind < 30) {
    last_ = Kind::MicE;
    // Mic-E: trackers and radios on the move.
    r.lat += std::sin(drift) * 0.05;
    r.lon += std::cos(drift) * 0.05;
    r.symbol = ">kvuj["[Below(6)];
    r.table = Below(10) == 0 ? '\\' : '/';
    r.course = Below(360) + 1;
    r.speed = Below(70);
    if (Below(2)) r.altitudeFeet = 1000 + Below(9000);
    static const char* const kComments[] = {"", "]", "`_%", " on the road", ">Mic-E test", "'149.540MHz"};
    r.comment = kComments[Below(6)];
    const int code = 1 + Below(7);
    // Mic-E carries the latitude in the destination field, so the header is built here and the
    // sender's usual destination is left out.
    return Call(sender) + ">" + encode::MicEDestination(r.lat, r.lon, code, false) + Path(network) + ":" +
           encode::MicEInfo(r, Below(2) ? '`' : '\'');
  }
  if (kind < 50) {
    last_ = Kind::Compressed;
    // Compressed: newer trackers and gateways.
    r.lat += std::sin(drift) * 0.02;
    r.symbol = "->#&_k"[Below(6)];
    // One in six gets S, and a fifth of the other five sixths, again one in six, gets the
    // backslash.
    r.table = Below(6) == 0 ? 'S' : Below(5) == 0 ? '\\' : '/';
    // At most one of the three is set, as the compressed form has a single field for them; 3
    // leaves it out.
    const int extra = Below(4);
    if (extra == 0) {
      r.course = Below(360);
      r.speed = Below(90);
    } else if (extra == 1) {
      r.altitudeFeet = 100 + Below(20000);
    } else if (extra == 2) {
      r.rangeMiles = 5 + Below(40);
    }
    r.comment = Below(2) ? "" : " compressed beacon";
    const std::string head = Below(3) == 0 ? "@" + encode::StampDhmZulu(day, hour, minute) : Below(2) ? "!" : "=";
    return Header(sender, destination, network) + head + encode::CompressedBody(r);
  }
  if (kind < 70) {
    last_ = Kind::Plain;
    // Plain positions.
    r.symbol = "-#&>yK"[Below(6)];
    r.table = Below(8) == 0 ? static_cast<char>('0' + Below(10)) : '/';
    const int form = Below(4);
    // Course with speed and PHG exclude each other, since both fill the same extension after the
    // symbol.
    if (Below(3) == 0) {
      r.course = Below(360) + 1;
      r.speed = Below(80);
    } else if (Below(3) == 0) {
      r.extension = "PHG" + std::to_string(Below(10)) + std::to_string(Below(10)) + std::to_string(Below(10)) +
                    std::to_string(Below(9));
    }
    if (Below(3) == 0) r.altitudeFeet = Below(12000) - 100;
    if (Below(8) == 0) r.ambiguity = 1 + Below(3);
    if (Below(10) == 0) r.dao = true;
    r.comment = Below(2) ? " Home station" : " Digi and iGate on 144.390";
    std::string head = form == 0 ? "!" : form == 1 ? "=" : form == 2 ? "@" + encode::StampDhmZulu(day, hour, minute)
                                                                     : "/" + encode::StampHms(hour, minute, Below(60));
    return Header(sender, destination, network) + head + encode::UncompressedBody(r);
  }
  if (kind < 77) {
    encode::Weather w;
    w.windDirection = Below(360);
    w.windSpeed = Below(30);
    w.gust = *w.windSpeed + Below(15);
    w.temperatureF = Below(110) - 10;
    w.rainHour = Below(20);
    w.rain24h = Below(100);
    w.humidity = 10 + Below(91);
    w.pressureTenths = 9800 + Below(500);
    last_ = Kind::Weather;
    if (Below(5) == 0) {
      // Corrected before the return, so that CarriesPosition(LastKind()) is false for this line.
      last_ = Kind::WeatherNoPosition;
      return Header(sender, destination, network) +
             encode::PositionlessWeatherInfo(1 + minutes_ / 40320 % 12, day, hour, minute, w);
    }
    r.symbol = '_';
    r.comment = encode::WindText(w) + encode::WeatherFields(w) + "wRSW";
    return Header(sender, destination, network) + "@" + encode::StampDhmZulu(day, hour, minute) +
           encode::UncompressedBody(r);
  }
  if (kind < 83) {
    // Objects and items, some taken off the air.
    last_ = Kind::Object;
    r.lat += (Below(100) - 50) * 0.001;
    r.symbol = "/nEh;"[Below(5)];
    r.table = Below(4) == 0 ? '\\' : '/';
    r.comment = " Net or event";
    const bool live = Below(8) != 0;
    const std::string body = Below(3) == 0 ? encode::CompressedBody(r) : encode::UncompressedBody(r);
    // The remainder keeps the name at six characters or fewer, so senders 5 and 1002 both use
    // number 5.
    const std::string name = (Below(2) ? "EVT" : "NET") + std::to_string(sender % 997);
    if (Below(3) == 0) return Header(sender, destination, network) + encode::ItemInfo(name, live, body);
    return Header(sender, destination, network) +
           encode::ObjectInfo(name, live, encode::StampDhmZulu(day, hour, minute), body);
  }
  if (kind < 89) {
    last_ = Kind::Message;
    const std::string other = Call(Below(senders_));
    const int m = Below(6);
    std::string info;
    if (m < 3) {
      info = encode::MessageInfo(other, "Hello, are you on tonight?", std::to_string(messageId_++ % 1000));
    } else if (m == 3) {
      info = encode::MessageInfo(other, "Reply-ack form", "M" + std::to_string(Below(99)) + "}");
    } else if (m == 4) {
      info = encode::AckInfo(other, std::to_string(Below(1000)));
    } else {
      info = encode::MessageInfo("BLN" + std::to_string(Below(10)), "Club meeting Thursday 19:30", "");
    }
    return Header(sender, destination, network) + info;
  }
  if (kind < 93) {
    last_ = Kind::Status;
    const std::string text = Below(2) ? "On the air from the shack" : "QRV 145.500 and 433.500";
    return Header(sender, destination, network) + ">" +
           (Below(2) ? encode::StampDhmZulu(day, hour, minute) : std::string()) + text;
  }
  if (kind < 96) {
    last_ = Kind::Telemetry;
    // Braced values are evaluated from left to right, so the order of these five draws is fixed.
    const int analog[5] = {Below(256), Below(256), Below(256), Below(256), Below(256)};
    return Header(sender, destination, network) +
           encode::TelemetryInfo(lineCount_ % 1000, analog, static_cast<unsigned>(Below(256)));
  }
  if (kind < 98) {
    // Third-party: a gateway passes on a station it heard on the network.
    last_ = Kind::ThirdParty;
    const int inner = Below(senders_);
    r.symbol = '-';
    r.comment = " via the network";
    // The outer header takes a radio path, and the inner one ends with the gateway's call and an
    // asterisk.
    return Header(sender, destination, false) + "}" + Call(inner) + ">" + destination + ",TCPIP," + Call(sender) +
           "*:=" + encode::UncompressedBody(r);
  }
  // Locators.
  last_ = Kind::Locator;
  const std::string locator = encode::Locator(lat, lon, Below(2) ? 6 : 4);
  if (Below(2)) return Header(sender, destination, network) + ">" + locator + "/-" + " Grid only";
  return Header(sender, destination, network) + "[" + locator + "]Grid beacon";
}

std::vector<std::string> TrafficMix::Lines(int count) {
  std::vector<std::string> lines;
  // A negative count becomes 0 here, as the cast would turn it into a huge size; the loop then
  // adds nothing.
  lines.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) lines.push_back(Next());
  return lines;
}

}  // namespace velk::mix
