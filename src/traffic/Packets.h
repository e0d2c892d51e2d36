// The texts of the packets the station sends, and the one routine that hands
// a packet to the TNC. The own station is stored like every other station,
// so the position and beacon packets are the tails of the own records: what
// an editing step writes there is what goes on the air.
#pragma once

#include <string>
#include <string_view>

#include "core/Link.h"
#include "core/LinkTraffic.h"
#include "core/PositRecord.h"
#include "core/Settings.h"
#include "stations/TableState.h"
#include "tnc/TncState.h"
#include "platform/Clock.h"
#include "traffic/TrafficContext.h"

namespace velk {


// Hands one packet to the TNC in converse mode: the text and a carriage
// return, the short pause, " Sending to TNC " in the status box, a short
// tone, and the time in lastSendTime. While the TNC link is down nothing is
// written and nothing shown as sent: " TNC link lost" (or " TNC connecting"
// for a link that was never up) stands in the status box and the result is
// false.
//
// With a feed as well, the packet also goes to the network, once, as
// "OWNCALL>DEST,TCPIP*:text", when its login is verified; `route` sends it
// to one link only (a message to a station heard on one link, an ack back
// the way its message came). True when it went out on some link.
bool SendLine(TrafficContext s, const std::string& text, Route route = Route::Both);
// The server line of an own packet.
std::string FeedPacketLine(const TncState& tnc, const StationTables& tables, std::string_view info);
// What the status box says when a packet is refused for want of a callsign.
inline constexpr std::string_view kNoCallNotice = " No callsign: unsent";
// Whether the TNC link dropped and is not back yet (no link at all is not down).
bool TncLinkDown(const StationLink& radio);

// The own position packet, cut from Posits[0].record. A stationary station (and one
// whose comment ends "(auto)") gets a fresh time stamp in its record first.
std::string BuildPosit(TrafficContext s);
// The own beacon packet: Beacons[0].record from column 18 (from column 26, without
// the time stamp, in space mode).
std::string BuildBeacon(const StationTables& tables, const Settings& cfg);
// The TNC's own beacon command for a position packet: "BT /" + the packet
// from its second character.
std::string TncBeaconCommand(std::string_view positPacket);

// Alt-B: the operator edits the own beacon text. True when the text changed
// (the caller shows the new own line where a list shows it).
bool EditBeaconText(TrafficContext s);

// An own object record as sent: name (9) + "*" while uplinked ("_" while
// being killed) + the record from column 19.
std::string ObjectPacket(std::string_view record);
// A message or bulletin: addressee (9) + ":" + text (at most 67) + "{" + digit.
std::string MessagePacket(std::string_view addressee, std::string_view text, char digit);
// The answer to a message: sender (9) + ":ack" (or ":rej" when the buffer is
// full) + the message's digit; `digit` is empty when the message had none.
enum class Answer { Ack, Reject };
std::string AnswerPacket(std::string_view sender, Answer answer, std::string_view digit);
// The area query: "?VELK?" + latitude (6) + "," + east-positive longitude
// (7) + "," + the radius in miles. Longitude is given west positive.
std::string AreaQueryPacket(double lat, double lonWest, double radiusMiles);
// A query directed at one station: call (9) + ":?VELK?".
std::string DirectedQueryPacket(std::string_view call);
// The OPERATIONS Ping test packet.
std::string TestPacket(const Settings& cfg);

// --- Today's forms ----------------------------------------------------------
// Stations of today read only the newer layouts. The packets above are built
// in the old forms (they are stored that way too: the message lines, the
// backups); these turn one into the form that goes on the air when the
// "today's forms" setting is on, and give it back unchanged when it is off.

// The DDHHMM of a stamp in UTC: a "z" stamp is UTC already, a local one ("/")
// is taken back by the configured time zone; `now` is the station clock's
// "MM-DD-YYYY" and "HH:MM:SS", which give the stamp its month.
struct ClockTexts {
  std::string date;  // "MM-DD-YYYY"
  std::string time;  // "HH:MM:SS"
  bool clockIsUtc = false;
  double timeZone = 0;
};
std::string UtcStamp(const ClockTexts& now, std::string_view ddhhmm, char zone);
// The UTC DDHHMM of now.
std::string UtcNow(const ClockTexts& now);
// "ADDRESSEE:text{N" (also acks, rejects and bulletins) -> ":ADDRESSEE:text{N".
std::string TodaysMessage(std::string_view oldForm);
// An own object record -> ";NAME_____*DDHHMMz" + position and comment; "_"
// for a killed object. An object without a stamp goes out stamped now.
std::string TodaysObject(const ClockTexts& now, std::string_view record);
// An own position packet (type, DDHHMM, zone, position...) -> "@DDHHMMz..."
// in UTC, or "=" + position when it has no stamp; with messaging off "/" and
// "!" instead.
std::string TodaysPosit(const ClockTexts& now, std::string_view oldPacket, bool messaging);

// The own beacon packet (BuildBeacon) as today's stations read it: a status
// report, ">DDHHMMz" + text (the stamp in UTC) or ">" + text when it has no
// stamp; a locator beacon ("[FN42ab]text") stays as it is. An "@DDHHMM/"
// beacon would read as a broken compressed position today.
std::string TodaysBeacon(const ClockTexts& now, std::string_view oldPacket);

// What goes on the air for each kind, by the setting.
ClockTexts StationClockTexts(const StationClock& clock, const Settings& cfg);
std::string OnAirMessage(const Settings& cfg, std::string_view oldForm);
std::string OnAirObject(const Settings& cfg, const StationClock& clock, const PositRecord& record);
std::string OnAirPosit(const Settings& cfg, const StationClock& clock, const StationTables& tables,
                       std::string_view oldPacket);
std::string OnAirBeacon(const Settings& cfg, const StationClock& clock, std::string_view oldPacket);

}  // namespace velk
