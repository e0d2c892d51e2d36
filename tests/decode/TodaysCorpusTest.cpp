// A corpus of today's traffic built with the encoder of the protocol
// (tests/support/TrafficEncoder), every line fed to the station as a TNC
// hands it over and checked against what it was made from: each valid
// report placed where it was sent (and nowhere else), each text-only form
// kept as text, each malformed or hostile line neither placed nor harmful.
// The table by form (tried / right / wrong / not placed) is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "DecodeTestStation.h"
#include "TrafficEncoder.h"
#include "core/Basic.h"
#include "core/PositRecord.h"
#include "app/Station.h"
#include "stations/Tables.h"

namespace velk {
namespace {

using namespace std::string_literals;
using testing::Feed;
using testing::PositOf;
using testing::PrepareDecodeStation;

constexpr double kMinute = 1.0 / 60;

// Decides which check the test makes after feeding a line. Only Placed can end as "not placed"; a
// failure of the other two counts as wrong.
enum class Expect {
  Placed,    // a position record for `key` at lat/lon
  Killed,    // the object `key` is marked killed (or gone)
  TextOnly,  // no position record for `key` (nor for anyone else)
};

// Corpus fills this by position in a braced list, so a new or moved field must be matched in both
// Add and AddKeyed.
struct CorpusLine {
  std::string form;
  std::string line;
  Expect expect = Expect::Placed;
  std::string key;
  double lat = 0;  // north positive
  double lon = 0;  // east positive, as the protocol writes it
  // A hundredth of a minute, the last digit of an uncompressed position, is about 0.000167
  // degrees. The default lets a value be off by one such step but not by two.
  double toleranceDegrees = 0.0002;
};

struct Point {
  double lat;
  double lon;
};

// Points on every side of the equator and the prime meridian, near the
// poles and the date line, with longitudes of one, two and three digits.
const std::vector<Point>& Points() {
  // The builders pick points by index, and the highest one used without wrapping is 14, in the DAO
  // loop. Removing points can therefore run past the end, and reordering them changes which place
  // each form is tried at.
  static const std::vector<Point> points = {
      {39.7417, -104.9833}, {-33.8688, 151.2093}, {51.5074, -0.1278},   {48.8566, 2.3522},
      {-22.9068, -43.1729}, {35.6762, 139.6503},  {64.1466, -21.9426},  {-54.8019, -68.3030},
      {1.3521, 103.8198},   {21.3069, -157.8583}, {-41.2865, 174.7762}, {0.5, -0.5},
      {89.5, 179.9},        {-89.9, -179.99},     {5.05, 5.05},         {45.0, 9.99},
  };
  return points;
}

// The two letters alone differ for any two numbers below 676, so senders do not collide in that
// range. For example, 27 gives prefix "F", digit 2, letters "BB" and, being divisible by 3, the
// SSID 27 % 16 = 11: "F2BB-11". Number 48 gives "EABW-0", which brings in an SSID of zero.
std::string CallFor(int n) {
  static const char* const kPrefixes[] = {"K", "N", "W", "G", "VK2", "DL", "JA1", "F", "EA", "ZL"};
  std::string call = kPrefixes[n % 10];
  if (call.size() == 1) call += std::to_string(n / 10 % 10);
  call += static_cast<char>('A' + n / 26 % 26);
  call += static_cast<char>('A' + n % 26);
  if (n % 3 == 0) call += "-" + std::to_string(n % 16);
  return call;
}

// Collects the lines in feeding order and hands out sender calls. Add and NextCall share one
// counter, so a sender is not reused: a record left by an earlier line would otherwise make a
// later check pass or fail for the wrong reason.
class Corpus {
 public:
  std::vector<CorpusLine> lines;

  // A line from a new sender; returns the sender.
  std::string Add(const std::string& form, const std::string& path, const std::string& info, Expect expect,
                  const Point& p = {}, double tolerance = 0.0002, std::string destination = "APRS") {
    // The sender is also the key, which suits reports that place the station sending them.
    // Objects, items and relayed packets go through AddKeyed, since their record stands under
    // another name.
    const std::string call = CallFor(next_++);
    lines.push_back({form, call + ">" + destination + path + ":" + info, expect, call, p.lat, p.lon, tolerance});
    return call;
  }
  void AddKeyed(const std::string& form, const std::string& line, Expect expect, const std::string& key,
                const Point& p = {}, double tolerance = 0.0002) {
    lines.push_back({form, line, expect, key, p.lat, p.lon, tolerance});
  }
  std::string NextCall() { return CallFor(next_++); }

 private:
  int next_ = 1;
};

// An entry is appended straight to the destination, so it starts with a comma unless it is empty,
// which means heard direct. PathFor wraps at 7, the length of this list, and has to change with
// it.
const char* const kPaths[] = {",WIDE1-1,WIDE2-1", ",WIDE2-1", "", ",DIGI1*,WIDE2-1", ",TCPIP*,qAC,T2SERVER",
                              ",DIGI1,WIDE1*,WIDE2-1", ",WIDE2-2,qAR,N0GATE-10"};
std::string PathFor(int i) { return kPaths[i % 7]; }

encode::Report At(const Point& p, char symbol = '>') {
  encode::Report r;
  r.lat = p.lat;
  r.lon = p.lon;
  r.symbol = symbol;
  return r;
}

// The middle of the box an ambiguous position leaves open, for `n` digits blanked.
Point BoxMiddle(const Point& p, int n) {
  // Indexed by the number of blanked digits, 0 to 4; a larger n would read past the table.
  static const double kBoxMinutes[] = {0.01, 0.1, 1, 10, 60};
  // Blanking removes digits from the magnitude, so the box is found on the absolute value and the
  // sign is put back afterwards. With n = 2, latitude 39.7417 is 2384.502 minutes; the box of one
  // minute starts at 2384, its middle is 2384.5, and the result is 39.74167. Flooring the signed
  // value would pick the wrong box for south and west.
  auto centre = [&](double v) {
    const double box = kBoxMinutes[n];
    const double minutes = std::fabs(v) * 60;
    const double c = std::floor(minutes / box) * box + box / 2;
    return std::copysign(c / 60, v);
  };
  return {centre(p.lat), centre(p.lon)};
}

void AddPositions(Corpus& c) {
  int i = 0;
  for (const Point& p : Points()) {
    encode::Report r = At(p, i % 2 ? '-' : '>');
    r.comment = "Plain " + std::to_string(i);
    c.Add("uncompressed, no stamp", PathFor(i), (i % 2 ? "!" : "=") + encode::UncompressedBody(r), Expect::Placed, p);
    // Adding 1 after the remainder keeps the course within 1 to 360, so it is never 0.
    r.course = (i * 37) % 360 + 1;
    r.speed = (i * 13) % 120;
    c.Add("uncompressed, no stamp", PathFor(i + 1), "=" + encode::UncompressedBody(r), Expect::Placed, p);
    // Starts from a fresh report because course/speed and PHG, RNG or DFS use the same seven
    // characters after the symbol; r already carries a course.
    encode::Report ext = At(p, '#');
    ext.extension = i % 3 == 0 ? "PHG5132" : i % 3 == 1 ? "RNG0050" : "DFS2360";
    ext.altitudeFeet = i % 2 ? -79 + i * 100 : 1234 + i;
    ext.comment = " ext";
    c.Add("extensions and altitude", PathFor(i + 2), "!" + encode::UncompressedBody(ext), Expect::Placed, p);
    const std::string stamps[] = {"@" + encode::StampDhmZulu(3, 16, i % 60), "/" + encode::StampDhmLocal(3, 11, i % 60),
                                  "@" + encode::StampHms(16, i % 60, 30), "/" + encode::StampDhmZulu(2, 23, 59),
                                  "@" + encode::StampDhmLocal(1, 0, 0)};
    // The first pass sends a bare position and the second adds course, speed and altitude.
    // Stepping the stamp by i + k gives the two passes different stamp kinds and takes each pass
    // through all five.
    for (int k = 0; k < 2; ++k) {
      encode::Report t = At(p, k ? 'k' : '>');
      if (k) {
        t.course = 90;
        t.speed = 36;
      }
      t.altitudeFeet = k ? std::optional<int>(5280) : std::nullopt;
      t.comment = "Stamped";
      c.Add("uncompressed, time stamp", PathFor(i + k), stamps[(i + k) % 5] + encode::UncompressedBody(t),
            Expect::Placed, p);
    }
    ++i;
  }
  // Ambiguity: points at the middle of their boxes, 1 to 4 digits blanked.
  for (int n = 1; n <= 4; ++n) {
    for (int k = 0; k < 4; ++k) {
      // The index runs from 4 to 19 and wraps at 16, so each point is used once. The point is
      // moved to the middle of its box before encoding, so the expected position is the middle and
      // not the original place.
      const Point p = BoxMiddle(Points()[static_cast<std::size_t>(n * 4 + k) % Points().size()], n);
      encode::Report r = At(p, '-');
      r.ambiguity = n;
      c.Add("ambiguity", PathFor(k), (k % 2 ? "!" : "@" + encode::StampDhmZulu(3, 12, 0)) + encode::UncompressedBody(r),
            Expect::Placed, p, 0.0003);
    }
  }
  // DAO: the third decimal of minutes, after every form.
  const std::string prefixes[] = {"!", "=", "@" + encode::StampDhmZulu(3, 12, 1), "/" + encode::StampDhmLocal(3, 7, 1),
                                  "@" + encode::StampHms(12, 1, 2)};
  // Fifteen lines over five prefixes try each prefix three times, each time at another point.
  for (int k = 0; k < 15; ++k) {
    const Point p = Points()[static_cast<std::size_t>(k)];
    encode::Report r = At(p, '>');
    r.dao = true;
    r.comment = "dao ";
    c.Add("DAO", PathFor(k), prefixes[k % 5] + encode::UncompressedBody(r), Expect::Placed, p, 0.0003);
  }
  // Overlays in the table place of every position form.
  const char overlays[] = {'S', 'T', '1', '9', 'A', 'W', '0', 'R', 'L', '5', 'I', 'N'};
  // The loop bound matches the twelve overlay characters; a letter or digit stands where '/' or
  // '\\' would be.
  for (int k = 0; k < 12; ++k) {
    const Point p = Points()[static_cast<std::size_t>(k + 2)];
    encode::Report r = At(p, k % 2 ? '#' : '&');
    r.table = overlays[k];
    r.comment = "Digi";
    c.Add("overlay", PathFor(k), prefixes[k % 5] + encode::UncompressedBody(r), Expect::Placed, p);
  }
}

void AddCompressed(Corpus& c) {
  const char tables[] = {'/', '\\', 'S', '3'};
  int k = 0;
  for (const Point& p : Points()) {
    for (int kind = 0; kind < 4; ++kind) {
      encode::Report r = At(p, kind == 3 ? '_' : '>');
      // Stepping by k + kind shows each point with all four table characters, one for each kind.
      r.table = tables[(k + kind) % 4];
      // The compressed form has one small field that holds either course and speed, a range or an
      // altitude, so a kind sets only one of them. Kind 2 alternates range and altitude from point
      // to point; kind 3 carries the wind as course and speed, with the other weather fields in
      // the comment.
      if (kind == 1 || kind == 3) {
        r.course = (k * 29) % 360;
        r.speed = k * 7 % 200;
      } else if (kind == 2) {
        if (k % 2) r.rangeMiles = 20 + k;
        else r.altitudeFeet = 1000 + 100 * k;
      }
      r.comment = kind == 3 ? "g012t055h95" : "cmp";
      const std::string head = (k + kind) % 3 == 0 ? "@" + encode::StampDhmZulu(3, 12, k % 60) : (kind % 2 ? "!" : "=");
      c.Add(kind == 3 ? "weather, compressed" : "compressed", PathFor(k + kind), head + encode::CompressedBody(r),
            Expect::Placed, p, 0.0002);
    }
    ++k;
  }
}

void AddMicE(Corpus& c) {
  int k = 0;
  for (const Point& p : Points()) {
    for (int v = 0; v < 3; ++v) {
      encode::Report r = At(p, v == 2 ? 'k' : '>');
      r.course = (k * 23 + v * 100) % 360;
      r.speed = (k * 11 + v) % 150;
      if (v == 1) r.altitudeFeet = 100 * k + 10;
      r.dao = v == 2 && k % 2;
      r.comment = v == 0 ? "" : "Mic-E";
      const int code = (k + v) % 8;
      const bool custom = (k + v) % 3 == 0;
      // Mic-E puts the latitude into the destination address, along with the message code and the
      // signs, so the destination has to be built from the same point as the info. The dao flag
      // goes to both halves for the same reason.
      const std::string destination = encode::MicEDestination(p.lat, p.lon, code, custom, 0, r.dao);
      c.Add("Mic-E", PathFor(k + v), encode::MicEInfo(r, v == 1 ? '\'' : '`'), Expect::Placed, p, 0.0003, destination);
    }
    ++k;
  }
  // Only the destination is told about the blanked digits; the info keeps its full longitude.
  // Since p is already the middle of its box in both directions, the expected place holds whether
  // or not the reader widens the longitude too.
  for (int n = 1; n <= 2; ++n) {
    for (int j = 0; j < 3; ++j) {
      const Point p = BoxMiddle(Points()[static_cast<std::size_t>(j + 4 * n)], n);
      encode::Report r = At(p, '>');
      c.Add("Mic-E, ambiguity", PathFor(j), encode::MicEInfo(r), Expect::Placed, p, 0.0003,
            encode::MicEDestination(p.lat, p.lon, 7, false, n));
    }
  }
}

void AddObjects(Corpus& c) {
  const char tables[] = {'/', '\\', 'S', '5'};
  int k = 0;
  for (const Point& p : Points()) {
    encode::Report r = At(p, k % 2 ? 'E' : '/');
    r.table = tables[k % 4];
    r.comment = "Object " + std::to_string(k);
    const std::string name = "OBJ" + std::to_string(k);
    // Every third object carries a stamp in hours, minutes and seconds; the others use day, hours
    // and minutes.
    const std::string stamp = k % 3 == 2 ? encode::StampHms(12, 0, k % 60) : encode::StampDhmZulu(3, 12, k % 60);
    const std::string body = k % 2 ? encode::CompressedBody(r) : encode::UncompressedBody(r);
    const std::string sender = c.NextCall();
    const std::string head = sender + ">APRS" + PathFor(k) + ":";
    // The record is looked up under the object's name. The sender has only sent the position and
    // is not expected to get a record from it.
    c.AddKeyed(k % 2 ? "object, compressed" : "object", head + encode::ObjectInfo(name, true, stamp, body),
               Expect::Placed, name, p);
    // The kill repeats the name, stamp and body of the live object and must come right after it.
    // The test checks after each line, so the live object is verified before this one marks it.
    if (k % 4 == 0) {
      c.AddKeyed("object, killed", head + encode::ObjectInfo(name, false, stamp, body), Expect::Killed, name, p);
    }
    // Item names need at least three characters, which "IT0" just meets; the malformed lines
    // include a two-character name. The X gives the compressed items names of their own shape.
    const std::string item = "IT" + std::to_string(k) + (k % 2 ? "X" : "");
    c.AddKeyed(k % 2 ? "item, compressed" : "item", head + encode::ItemInfo(item, true, body), Expect::Placed, item, p);
    if (k % 4 == 1) c.AddKeyed("item, killed", head + encode::ItemInfo(item, false, body), Expect::Killed, item, p);
    ++k;
  }
}

void AddWeather(Corpus& c) {
  int k = 0;
  for (const Point& p : Points()) {
    // Ten points keep the humidity at 94 or less. The next step would be 100, which does not fit
    // the two-digit field as it stands.
    if (k >= 10) break;
    encode::Weather w;
    w.windDirection = k * 35 % 360;
    w.windSpeed = k * 3;
    w.gust = k * 4;
    // Runs from -20 to 61, so the first three reports have a temperature below zero. Only the
    // position is compared, so these fields show that the weather text does not disturb it.
    w.temperatureF = k * 9 - 20;
    w.rainHour = k;
    w.humidity = 40 + k * 6;
    w.pressureTenths = 10000 + k * 17;
    encode::Report r = At(p, '_');
    r.comment = encode::WindText(w) + encode::WeatherFields(w) + "wRSW";
    c.Add("weather", PathFor(k), "@" + encode::StampDhmZulu(3, 12, k) + encode::UncompressedBody(r), Expect::Placed, p);
    // This form has no coordinates, so the new sender must stay without a record.
    if (k < 6) {
      c.Add("weather, no position", PathFor(k), encode::PositionlessWeatherInfo(1, 3, 12, k, w), Expect::TextOnly);
    }
    ++k;
  }
}

void AddTexts(Corpus& c) {
  for (int k = 0; k < 6; ++k) {
    c.Add("status", PathFor(k), ">Status text number " + std::to_string(k), Expect::TextOnly);
    c.Add("status, stamped", PathFor(k), ">" + encode::StampDhmZulu(3, 12, k) + "On the air", Expect::TextOnly);
  }
  for (int k = 0; k < 8; ++k) {
    const Point p = Points()[static_cast<std::size_t>(k)];
    const std::string six = encode::Locator(p.lat, p.lon, 6);
    const std::string four = encode::Locator(p.lat, p.lon, 4);
    // Where the station lands: inside its square (spread by its call).
    const double e = p.lon + 180;
    const double n = p.lat + 90;
    // A six-character square is 1/24 degree high and 1/12 degree wide, and its middle is half of
    // each further on. Latitude 39.7417 becomes 129.7417 from the south pole; the square starts at
    // 3113/24 = 129.7083, so the middle is 39.7292.
    const Point square6{std::floor(n * 24) / 24 - 90 + 1.0 / 48, std::floor(e * 12) / 12 - 180 + 1.0 / 24};
    // A four-character square is 1 degree by 2. Longitude -104.9833 is 75.0167 from the date line,
    // its square starts at 74, and the middle is -105.
    const Point square4{std::floor(n) - 90 + 0.5, std::floor(e / 2) * 2 - 180 + 1};
    // The tolerance has to cover the whole square, as the station may be put anywhere in it. Half
    // a small square is at most 0.042 degrees and half a large one at most 1, hence 0.1 and 1.5.
    // The destinations BEACON and ID also have to pass the destination filter that the test turns
    // on.
    c.Add("locator status", PathFor(k), ">" + six + "/G Club", Expect::Placed, square6, 0.1,
          k % 2 ? "APRS" : "BEACON");
    c.Add("locator status", PathFor(k), ">" + four + "/G", Expect::Placed, square4, 1.5, "ID");
    c.Add("locator beacon", PathFor(k), "[" + six + "]Grid " + std::to_string(k), Expect::Placed, square6, 0.1);
    if (k < 4) c.Add("locator beacon", PathFor(k), "[" + four + "]Grid", Expect::Placed, square4, 1.5);
  }
  for (int k = 0; k < 6; ++k) {
    c.Add("message", PathFor(k), encode::MessageInfo(CallFor(900 + k), "Hello " + std::to_string(k), k % 2 ? "1" : "AB" + std::to_string(k)),
          Expect::TextOnly);
    // Addressed to N0OWN; even lines carry a number with the "}" reply form, odd ones have no
    // number at all. Neither sender nor addressee may get a position from a message.
    c.Add("message", PathFor(k), encode::MessageInfo("N0OWN", "To me " + std::to_string(k), k % 2 ? "" : "M" + std::to_string(k) + "}A"),
          Expect::TextOnly);
    c.Add("ack/reject", PathFor(k), encode::AckInfo(CallFor(910 + k), std::to_string(k)), Expect::TextOnly);
    if (k < 3) c.Add("ack/reject", PathFor(k), encode::RejectInfo("N0OWN", "AB" + std::to_string(k)), Expect::TextOnly);
    c.Add("bulletin", PathFor(k), encode::MessageInfo("BLN" + std::to_string(k), "Net tonight", ""), Expect::TextOnly);
  }
  for (int k = 0; k < 6; ++k) {
    // The fourth value is 255, the top of an eight-bit channel, and the digital bits reach 5 * 37
    // = 185, which also fits in eight.
    const int analog[5] = {k, 10 * k, 100 + k, 255, 7};
    c.Add("telemetry", PathFor(k), encode::TelemetryInfo(k * 17 % 1000, analog, static_cast<unsigned>(k * 37)),
          Expect::TextOnly);
  }
}

void AddThirdParty(Corpus& c) {
  for (int k = 0; k < 8; ++k) {
    const Point p = Points()[static_cast<std::size_t>(k + 3)];
    const std::string inner = c.NextCall();
    const std::string relay = c.NextCall();
    encode::Report r = At(p, '>');
    r.comment = "via gate";
    const std::string info = k % 2 ? "=" + encode::UncompressedBody(r) : "!" + encode::CompressedBody(r);
    // Only the inner sender is keyed as placed, although the header in front is the relay's.
    c.AddKeyed("third-party", relay + ">APRS,WIDE1*:}" + inner + ">APRS,TCPIP," + relay + "*:" + info, Expect::Placed,
               inner, p);
    // The relaying station is not placed at the inner position.
    c.AddKeyed("third-party", relay + ">APRS:>gate", Expect::TextOnly, relay);
  }
}

// Malformed and hostile lines: none is placed, none does harm.
void AddHostile(Corpus& c) {
  // The trailing words in many entries name the rule that is broken and travel as part of the
  // packet. Each line gets a sender of its own, so a record made for it cannot be hidden by an
  // earlier one.
  const std::vector<std::string> infos = {
      "!9500.00N/07201.75W-beyond the pole",
      "!4903.50N/19000.00W-beyond the date line",
      "=3875.00N/07201.75W-75 minutes",
      "=4903.50N/07260.00W-60 minutes",
      "!38x9.00N/07201.75W-letter for a digit",
      "!-859.00N/07201.75W-sign",
      "!4903.50X/07201.75W-hemisphere",
      "!4903.50N/07201.75X-hemisphere",
      "!4903.50N%07201.75W-table",
      "=4903.50N/0720",
      "=4903.50",
      "!",
      "=",
      "@",
      "@221030z",
      "@221030x4903.50N/07201.75W-stamp kind",
      "@99999",
      "@221030z9500.00N/07201.75W-timed beyond",
      "=/{{{{5L!!>7P[beyond the pole",
      "=/5L!|<*e7>7P[byte out of range",
      "!/5L!!<*e7",
      "!/5L!!<*e7\x7f  !bad symbol",
      "!0000.00N/00000.00E-no fix",
      "=0000.00S/00000.00W-no fix",
      "@221030z0000.00N/00000.00W>no fix",
      "!/NN!!NN!!>  !no fix",
      ";OBJ",
      ";OBJECT   x221030z4903.50N/07201.75W>bad marker",
      ";OBJECT   *221030z9500.00N/07201.75W>beyond",
      ";OBJECT   *221030z",
      ")LONGITEMNAME!4903.50N/07201.75WA",
      ")AB!4903.50N/07201.75WA",
      ")NONAME",
      ")!4903.50N/07201.75WA",
      ":N0OWN",
      ":N0OWN    :",
      "::::::::::::::::",
      ":BLN1     :{{{{{{",
      "T#",
      "T#abc,def",
      "T#999,1,2,3,4,5,101010101010",
      "_99999999",
      "_0103",
      ">",
      "}",
      "}garbage without a header",
      "}N0X>APRS:}N0Y>APRS:}N0Z>APRS:}N0W>APRS:}N0V>APRS:}N0U>APRS:=4903.50N/07201.75W-deep",
      "}>APRS:=4903.50N/07201.75W-no source",
      "`",
      "`dI",
      "`dINl@O",
      "[ZZ99]not a locator",
      "[IO91S]seven",
      ">ZZ99ZZ/G not a locator",
      std::string("=\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8\xf7\xf6\xf5\xf4\xf3\xf2\xf1\xf0\xef\xee\xed"),
      std::string(">status \0 with a nul"s),
      "$GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,*00",
      std::string("\x1c") + "ab",
  };
  for (const std::string& info : infos) c.Add("malformed", ",WIDE2-1", info, Expect::TextOnly);
  // Mic-E destinations that are no latitude.
  for (const std::string destination : {"S32M6T", "S32A6T", "S3", "SSSSSSSS", "Y5PPPP", "Y0SPPP", "S32U6T-999"}) {
    // The info is the same each time; only the destination changes. The empty point and the zero
    // tolerance are there just to reach the last parameter, since a text-only check reads neither.
    c.Add("malformed", "", "`dINl@O>/", Expect::TextOnly, {}, 0, destination);
  }
  // Valid reports with hostile comments are placed all the same.
  const Point here{49 + 3.5 * kMinute, -(72 + 1.75 * kMinute)};
  c.Add("hostile comment", "", std::string("=4903.50N/07201.75W-\x01\x02\x1b[2J control"), Expect::Placed, here);
  // The s suffix keeps the full length; a plain literal would end at the nul and the bytes after
  // it would never be sent.
  c.Add("hostile comment", "", "=4903.50N/07201.75W-\0 nul"s, Expect::Placed, here);
  // Broken DAO and altitude groups must be left alone: the position has to stay within the normal
  // tolerance of the plain digits.
  c.Add("hostile comment", "", "=4903.50N/07201.75W-!Wxx! !W9", Expect::Placed, here);
  c.Add("hostile comment", "", "=4903.50N/07201.75W-/A=abcdef /A=", Expect::Placed, here);
  // Headers that are no header: nothing of them is placed.
  const std::vector<std::string> headers = {
      "N0ABC",           ">APRS:=4903.50N/07201.75W-",         "ABCDEFGHIJ>APRS:=4903.50N/07201.75W-",
      "AB,CD>APRS:=4903.50N/07201.75W-", "N0AB C>APRS:=4903.50N/07201.75W-", "N0ABC>AP RS:=4903.50N/07201.75W-",
      "N0ABC>APRS,WI DE:=4903.50N/07201.75W-", "N0ABC>APRS,WIDE1-1,,WIDE2-1:=4903.50N/07201.75W-",
      "N0ABC>APRS",      "N0ABC>APRS:",                          "N0ABC-123>APRS:=4903.50N/07201.75W-",
      "N0ABC>APRS,qAC,T2 X:=4903.50N/07201.75W-",
  };
  // These lines need a broken header, which Add could not build. Some have a sender other than
  // N0ABC; for those it is the unchanged record count that proves nothing was placed.
  for (const std::string& line : headers) c.AddKeyed("malformed header", line, Expect::TextOnly, "N0ABC");
}

// One station receives all groups in this order, and calls are numbered as lines are added. A line
// put into an early group therefore changes the senders of the groups after it.
std::vector<CorpusLine> BuildCorpus() {
  Corpus c;
  AddPositions(c);
  AddCompressed(c);
  AddMicE(c);
  AddObjects(c);
  AddWeather(c);
  AddTexts(c);
  AddThirdParty(c);
  AddHostile(c);
  return c.lines;
}

struct Tally {
  int tried = 0;
  int right = 0;
  int wrong = 0;
  int notPlaced = 0;
};

TEST(TodaysCorpusTest, EveryLineIsPlacedRightOrKeptAsText) {
  const std::vector<CorpusLine> corpus = BuildCorpus();
  // Guards against a builder that silently adds little or nothing, which would let the loop pass
  // without testing much.
  ASSERT_GE(corpus.size(), 300u);
  Station s;
  // Records pile up over the whole run, so the tables get room for far more than the few hundred
  // lines of the corpus.
  SizeTables(s.tables, 2000);
  PrepareDecodeStation(s);
  s.cfg.otherFilter = -1;  // the destination filter on, as a new station has it
  s.cfg.hopFilter = false;  // the corpus's paths are today's; their hop count is another test's
  std::map<std::string, Tally> tallies;
  std::vector<std::string> order;
  for (const CorpusLine& entry : corpus) {
    // A text-only line must not create a record under any name, and a lookup by key would miss one
    // made for somebody else.
    const int positsBefore = s.tables.positCount;
    Feed(s, entry.line);
    // Has to run before the lookup below, which creates the entry. The map sorts by name, so this
    // list keeps the forms in order of first appearance for the printed table.
    if (!tallies.count(entry.form)) order.push_back(entry.form);
    Tally& tally = tallies[entry.form];
    ++tally.tried;
    const std::string record = PositOf(s, entry.key);
    bool right = false;
    bool wrong = false;
    switch (entry.expect) {
      case Expect::Placed: {
        // Leaves both flags false, which is what counts the line as not placed instead of wrong.
        if (record.empty()) break;
        const PositRecord read = ReadPositRecord(record);
        // The station keeps longitudes west positive.
        right = std::fabs(read.lat - entry.lat) <= entry.toleranceDegrees &&
                std::fabs(read.lon + entry.lon) <= entry.toleranceDegrees;
        wrong = !right;
        break;
      }
      case Expect::Killed:
        // A killed object may be gone altogether or still be there with '-' in column 18; both are
        // accepted.
        right = record.empty() || Col(record, 18) == '-';
        wrong = !right;
        break;
      case Expect::TextOnly:
        right = record.empty() && s.tables.positCount == positsBefore;
        wrong = !right;
        break;
    }
    if (right) ++tally.right;
    else if (wrong) ++tally.wrong;
    else ++tally.notPlaced;
    // Does not stop the test, so one run reports each failing line and still prints the complete
    // table.
    EXPECT_TRUE(right) << entry.form << ": " << entry.line << "\n  record: " << record;
  }
  Tally total;
  std::printf("%-26s %6s %6s %6s %10s\n", "form", "tried", "right", "wrong", "not placed");
  for (const std::string& form : order) {
    const Tally& t = tallies[form];
    std::printf("%-26s %6d %6d %6d %10d\n", form.c_str(), t.tried, t.right, t.wrong, t.notPlaced);
    total.tried += t.tried;
    total.right += t.right;
    total.wrong += t.wrong;
    total.notPlaced += t.notPlaced;
  }
  std::printf("%-26s %6d %6d %6d %10d\n", "all", total.tried, total.right, total.wrong, total.notPlaced);
  EXPECT_EQ(total.wrong, 0);
  EXPECT_EQ(total.notPlaced, 0);
}

}  // namespace
}  // namespace velk
