// An encoder of the report forms stations send today, written from the
// protocol and independent of the station's decoder: it turns a position (and
// what travels with it) into the information field and, for Mic-E, the
// destination. The corpus test checks the decoder against it, the traffic mix
// builds its lines with it. Positions here are in the protocol's sense:
// latitude north positive, longitude EAST positive.
#pragma once

#include <optional>
#include <string>

namespace velk::encode {

// What a position report carries besides the point itself.
struct Report {
  double lat = 0;          // degrees, north positive
  double lon = 0;          // degrees, east positive
  char table = '/';        // "/", "\" or an overlay character (a letter or digit)
  char symbol = '>';
  int ambiguity = 0;       // uncompressed only: digits blanked from the end (0-4)
  bool dao = false;        // uncompressed and Mic-E: add a "!Wxy!" third decimal of minutes
  std::optional<int> course;        // degrees 1-360 (0 none in the protocol)
  std::optional<int> speed;         // knots
  std::optional<int> altitudeFeet;  // "/A=" in the comment (uncompressed), or the c s bytes
  std::optional<int> rangeMiles;    // compressed only
  std::string extension;            // uncompressed: a 7-character PHGphgd, RNGrrrr or DFSshgd
  std::string comment;
};

// "DDMM.mmN" and "DDDMM.mmE", minutes rounded to hundredths (or, with a DAO,
// truncated from the rounded thousandths), the last `ambiguity` digits blank.
std::string LatitudeText(double lat, int ambiguity = 0, bool thirdDecimalFollows = false);
std::string LongitudeText(double lon, int ambiguity = 0, bool thirdDecimalFollows = false);
// The "!Wxy!" precision extension of a point (the thousandths digits).
std::string DaoText(double lat, double lon);

// The uncompressed body: latitude, table, longitude, symbol, extension
// (course/speed, PHG, ...), comment with "/A=" and the DAO.
std::string UncompressedBody(const Report& r);
// The 13-byte compressed body and the comment. An overlay digit travels as
// "a".."j"; course/speed, range or altitude in the c s T bytes.
std::string CompressedBody(const Report& r);

// Time stamps: DDHHMMz, DDHHMM/ (local), HHMMSSh.
std::string StampDhmZulu(int day, int hour, int minute);
std::string StampDhmLocal(int day, int hour, int minute);
std::string StampHms(int hour, int minute, int second);

// Mic-E: the 6-character destination (latitude, the message code, hemisphere,
// longitude offset; `ambiguity` digits blank) and the information field.
// messageCode 0-7 as the three bits (7 Off duty ... 0 Emergency), `custom`
// uses the custom bits for the 1s.
// With `thirdDecimalFollows` (a DAO in the comment) the hundredths are cut
// from the rounded thousandths.
std::string MicEDestination(double lat, double lon, int messageCode, bool custom, int ambiguity = 0,
                            bool thirdDecimalFollows = false);
std::string MicEInfo(const Report& r, char type = '`');

// Objects and items around a body (uncompressed or compressed).
std::string ObjectInfo(const std::string& name, bool live, const std::string& stamp, const std::string& body);
std::string ItemInfo(const std::string& name, bool live, const std::string& body);

// Messages: ":ADDRESSEE:text{ID" (no ID when empty), acks and rejects.
std::string MessageInfo(const std::string& addressee, const std::string& text, const std::string& id);
std::string AckInfo(const std::string& addressee, const std::string& id);
std::string RejectInfo(const std::string& addressee, const std::string& id);

// Weather in a position report (symbol "_"): the wind as the course column
// and the fields after it; and weather without a position (_MMDDHHMM).
struct Weather {
  std::optional<int> windDirection, windSpeed, gust, temperatureF, rainHour, rain24h, rainMidnight, humidity,
      pressureTenths;
};
std::string WeatherFields(const Weather& w);  // "gGGGtTTTrRRR..." after the wind
std::string WindText(const Weather& w);       // "DDD/SSS" ("..." for a missing value)
std::string PositionlessWeatherInfo(int month, int day, int hour, int minute, const Weather& w);

// Maidenhead locator of 4 or 6 characters.
std::string Locator(double lat, double lon, int characters);

// Telemetry "T#sss,a1,a2,a3,a4,a5,bbbbbbbb".
std::string TelemetryInfo(int sequence, const int analog[5], unsigned bits);

}  // namespace velk::encode
