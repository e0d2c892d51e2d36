#include "traffic/Packets.h"

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "core/StampText.h"
#include "stations/Tables.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"
#include "traffic/Handoffs.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kSendingColour = Colour::Yellow;
constexpr Colour kLinkDownColour = Colour::LightRed;
constexpr int kOwnerTagColumn = 77;  // "<" + the last three characters of a heard object's sender
constexpr double kSendToneHz = 3000;
constexpr int kBeaconTextWidth = 125;  // Beacons[0].record columns 26-150
constexpr double kRestartBeaconSeconds = 8;

// The own records are fixed-width; one written short by an older file still
// reads and writes by column.
PositRecord& OwnPosit(StationTables& tables) { return tables.Posits[0].record; }

BeaconRecord& OwnBeacon(StationTables& tables) { return tables.Beacons[0].record; }

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool TncLinkDown(const StationLink& radio) { return radio.port && radio.port->State() == LinkState::Down; }

std::string FeedPacketLine(const TncState& tnc, const StationTables& tables, std::string_view info) {
  // The destination the radio's packets carry ("UN VELK" gives VELK).
  std::string destination = RTrim(LTrim(Mid(tnc.unprotoCmd, 4)));
  destination = destination.substr(0, destination.find(' '));
  if (destination.empty()) destination = "VELK";
  return OwnCall(tables) + ">" + destination + ",TCPIP*:" + std::string(info);
}

bool SendLine(TrafficContext s, const std::string& text, Route route) {
  // Nothing goes on the air under a placeholder or a malformed call.
  if (!IsOwnCallsign(OwnCall(s.tables))) {
    StatusBox(s, kNoCallNotice, kLinkDownColour);
    return false;
  }
  const bool toRadio = route != Route::Network && s.radio.port;
  const bool toFeed = route != Route::Radio && s.feed.port;
  bool sent = false;
  if (toFeed && FeedCanTransmit(s)) {
    // The network gets the packet as one server line; the login has been
    // verified, or the feed would not take it.
    sent = s.feed.port->Write(FeedPacketLine(s.tnc, s.tables, text) + "\r\n");
  }
  if (toRadio && TncLinkDown(s.radio)) {
    StatusBox(s, TncDownNotice(s), kLinkDownColour);
    return sent;
  }
  if (toRadio || !s.feed.port) {
    // Without any link the line goes nowhere, as it always did.
    SendTncLine(s, text);
    sent = true;
  }
  if (!sent) {
    StatusBox(s, s.feed.Down() ? LinkDownNotice(s.feed) : std::string(" Feed: transmit off"), kLinkDownColour);
    return false;
  }
  if (s.core.screenMode != ScreenMode::ScreenSaver) {
    StatusBox(s, toRadio ? " Sending to TNC " : " Sending to feed ", kSendingColour);
  }
  s.speaker.Tone(kSendToneHz, 1);
  s.traffic.lastSendTime = s.Mono();
  return true;
}

std::string BuildPosit(TrafficContext s) {
  PositRecord& rec = OwnPosit(s.tables);
  const StationTables& t = s.tables;

  double speedKnots = 0;
  const std::string_view course(rec.courseText);
  const std::string_view speed = course.substr(std::min<std::size_t>(4, course.size()), 3);
  if (Col(course, 4) == '/' && speed.find('%') == std::string_view::npos) speedKnots = Val(speed);
  if (Col(course, 1) == 'P') speedKnots = 0;  // a power-height-gain extension, not a course

  if (s.cfg.gridMode == 0) {
    // A moving station and a weather station keep the stamp of the report
    // that set their position; everyone else is "here, now".
    const char symbol = rec.symbolCode;
    const bool refresh =
        EndsWith(RTrimView(PositText(rec).View()), "(auto)") || (speedKnots == 0 && symbol != 'W' && symbol != '_');
    if (refresh) {
      SetReceivedTime(rec, t.stampNow);
      SetOwnStamp(rec, t.ownStamp);
    } else if (s.core.screenMode == ScreenMode::Map) {
      RedrawStationSymbol(s, 0);
    }
    // The packet is the record from its type on.
    return RTrim(PositText(rec).View().substr(17));
  }
  // Grid mode: the locator form where the type and stamp stand, then the beacon text.
  const PositText text(rec);
  return std::string(text.View().substr(17, 8)) + std::string(RTrimView(text.View().substr(44)));
}

std::string BuildBeacon(const StationTables& tables, const Settings& cfg) {
  // The text, or without its stamp (its first eight characters) in space mode.
  const std::string& text = tables.Beacons[0].record.text;
  if (cfg.spaceMode != 0) return RTrim(Mid(text, 9));
  return RTrim(text);
}

std::string TncBeaconCommand(std::string_view positPacket) {
  return RTrim("BT /" + Mid(positPacket, 2));
}

bool EditBeaconText(TrafficContext s) {
  BeaconRecord& beacon = OwnBeacon(s.tables);
  const int rows = s.core.textRows;
  // The answer is typed on the prompt line, so the current text stands on
  // the row above it and on the bottom row.
  s.screen.Print(rows - 2, 1, Pad(" Beacon Text is: " + Mid(beacon.text, 1, 63), 80), Colour::White);
  s.screen.Print(rows, 1, Pad(Mid(beacon.text, 64, 46), 80), Colour::White);

  std::string text = InputPrompt(s, "Enter BText (or NONE) ? ");
  s.screen.Print(rows - 2, 1, std::string(80, ' '), Colour::White);
  s.screen.Print(rows, 1, std::string(80, ' '), Colour::White);
  if (text.empty()) return false;
  if (Upper(RTrim(LTrim(text))) == "NONE") text.clear();
  text = Left(text, kBeaconTextWidth);

  StationTables& t = s.tables;
  beacon.call10 = Pad(Left(OwnPosit(s.tables).call10, 9), 10);
  const std::string stamp = Left(t.rxStamp, 7);
  beacon.rxStamp = stamp + beacon.rxStamp.substr(std::min(stamp.size(), beacon.rxStamp.size()));
  // The stamp takes the first eight characters of the text (a locator's "]" stays), the words the rest.
  if (Col(beacon.text, 8) != ']') SetBeaconText(beacon, 0, Left(t.ownStamp, 8));
  SetBeaconText(beacon, 8, Pad(text, kBeaconTextWidth));
  if (s.cfg.gridMode != 0) SetCourseAndComment(OwnPosit(s.tables), Pad(text, kPositWidth - 44));

  // New words go out soon, then back off again.
  s.cfg.beaconInterval = kRestartBeaconSeconds;
  s.traffic.beaconNext = s.Mono();
  AppendAll(s, WriteBeaconRecord(beacon));
  return true;
}

namespace {

// A heard object keeps its owner's tag ("<" and the end of the call) in the
// last columns; that is this station's note, not the object's text.
std::string_view WithoutOwnerTag(std::string_view record) {
  if (Col(record, kOwnerTagColumn) == '<') return record.substr(0, kOwnerTagColumn - 1);
  return record;
}

}  // namespace

std::string ObjectPacket(std::string_view record) {
  const char type = Col(record, 18);
  const char sent = type == '+' ? '*' : type;
  return Left(record, 9) + std::string(1, sent) + RTrim(Mid(WithoutOwnerTag(record), 19));
}

std::string MessagePacket(std::string_view addressee, std::string_view text, char digit) {
  return Pad(addressee, 9) + ":" + Left(text, 67) + "{" + std::string(1, digit);
}

std::string AnswerPacket(std::string_view sender, Answer answer, std::string_view digit) {
  return Pad(sender, 9) + (answer == Answer::Ack ? ":ack" : ":rej") + Left(digit, 1);
}

std::string AreaQueryPacket(double lat, double lonWest, double radiusMiles) {
  // The receiver reads the fields by column, so each is padded as well as
  // cut: a latitude of 0 must not shift the longitude.
  return "?VELK?" + Pad(Str(lat), 6) + "," + Pad(Str(-lonWest), 7) + "," + Str(radiusMiles);
}

std::string DirectedQueryPacket(std::string_view call) { return Pad(call, 9) + ":?VELK?"; }

std::string TestPacket(const Settings& cfg) { return "Ping! (test pkt" + cfg.unprotoPath; }

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

std::string UtcStamp(const ClockTexts& now, std::string_view ddhhmm, char zone) {
  const std::string stamp = Left(ddhhmm, 6);
  if (zone == 'z' || !AllDigits(stamp) || stamp.size() < 6) return stamp;
  // A local stamp: its day is this month's unless it lies ahead of today,
  // then it is last month's; the clock's calendar takes the zone off.
  int month = static_cast<int>(Val(Mid(now.date, 1, 2)));
  int year = static_cast<int>(Val(Mid(now.date, 7, 4)));
  const int today = static_cast<int>(Val(Mid(now.date, 4, 2)));
  const int day = static_cast<int>(Val(Left(stamp, 2)));
  if (day > today && --month < 1) {
    month = 12;
    --year;
  }
  const std::string date = TwoDigits(month) + "-" + TwoDigits(day) + "-" + std::to_string(year);
  const std::string time = Mid(stamp, 3, 2) + ":" + Mid(stamp, 5, 2) + ":00";
  return StampFromClock(date, time, true, now.timeZone).stampNow;
}

std::string UtcNow(const ClockTexts& now) {
  return StampFromClock(now.date, now.time, !now.clockIsUtc, now.timeZone).stampNow;
}

std::string TodaysMessage(std::string_view oldForm) {
  // Only an addressee field ends at column 10; anything else goes as it is.
  if (Col(oldForm, 10) != ':') return std::string(oldForm);
  return ":" + std::string(oldForm);
}

std::string TodaysObject(const ClockTexts& now, std::string_view record) {
  const char type = Col(record, 18);
  const char sent = type == '+' ? '*' : type;
  const std::string time = FieldText(record, PositLayout::pktTime);
  const std::string stamp =
      AllDigits(time) ? UtcStamp(now, time, Col(record, PositLayout::pktZone.column)) : UtcNow(now);
  return ";" + Pad(Left(record, 9), 9) + std::string(1, sent) + stamp + "z" +
         RTrim(Mid(WithoutOwnerTag(record), PositLayout::lat.column));
}

std::string TodaysPosit(const ClockTexts& now, std::string_view oldPacket, bool messaging) {
  // The packet is the own record from column 18: type, DDHHMM, zone, position.
  const std::string time = Mid(oldPacket, 2, 6);
  const std::string position = Mid(oldPacket, 9);
  if (!AllDigits(time)) return std::string(messaging ? "=" : "!") + position;
  return std::string(messaging ? "@" : "/") + UtcStamp(now, time, Col(oldPacket, 8)) + "z" + position;
}

std::string TodaysBeacon(const ClockTexts& now, std::string_view oldPacket) {
  if (Col(oldPacket, 1) == '[') return std::string(oldPacket);
  const std::string time = Mid(oldPacket, 2, 6);
  const char type = Col(oldPacket, 1);
  const char zone = Col(oldPacket, 8);
  if ((type == '@' || type == '/') && AllDigits(time) && time.size() == 6 && (zone == 'z' || zone == '/')) {
    return ">" + UtcStamp(now, time, zone) + "z" + Mid(oldPacket, 9);
  }
  return ">" + std::string(oldPacket);
}

ClockTexts StationClockTexts(const StationClock& clock, const Settings& cfg) {
  return {clock.DateText(), clock.TimeText(), cfg.pcClockZulu != 0, cfg.timeZone};
}

std::string OnAirMessage(const Settings& cfg, std::string_view oldForm) {
  return cfg.todaysForms ? TodaysMessage(oldForm) : std::string(oldForm);
}

std::string OnAirObject(const Settings& cfg, const StationClock& clock, const PositRecord& record) {
  // The object goes out as its record's text says.
  const PositText text(record);
  return cfg.todaysForms ? TodaysObject(StationClockTexts(clock, cfg), text.View()) : ObjectPacket(text.View());
}

std::string OnAirBeacon(const Settings& cfg, const StationClock& clock, std::string_view oldPacket) {
  if (!cfg.todaysForms || cfg.gridMode != 0) return std::string(oldPacket);
  return TodaysBeacon(StationClockTexts(clock, cfg), oldPacket);
}

std::string OnAirPosit(const Settings& cfg, const StationClock& clock, const StationTables& tables,
                       std::string_view oldPacket) {
  // Grid mode sends a locator report of its own kind.
  if (!cfg.todaysForms || cfg.gridMode != 0) return std::string(oldPacket);
  // A SLAVE station answers no messages.
  return TodaysPosit(StationClockTexts(clock, cfg), oldPacket, tables.stationMode != -1);
}

}  // namespace velk
