// The station's links as it sees them over a run (the radio TNC and the
// network feed): opened from their typed names (whichever kind they are),
// watched on every housekeeping pass, and the radio set up again each time
// it comes up, so a TCP bridge that connects late, a USB
// adapter plugged in later or a restarted software TNC gets its init before
// anything else is sent.
#pragma once

#include <memory>
#include <string>

#include "platform/Serial.h"

#include "tnc/TncContext.h"
#include "tnc/TncControl.h"

namespace velk {

struct KissParameters;
struct StationLink;
struct Settings;
struct StationTables;

// The call the feed logs in with: FEED_CALL, else the own call.
std::string FeedLoginCall(const Settings& cfg, const StationTables& tables);

// The KISS parameter file of the station directory.
inline constexpr std::string_view kKissParameterFile = "SYSTEM\\KISS.TNC";

// Opens a text TNC, KISS or feed link (never null for those: a link that is
// not up yet comes up by itself). nullptr for none; for the simulated TNC
// and the script's port (which the program makes itself) too.
std::unique_ptr<SerialPort> OpenTncLink(TncContext s, const LinkSpec& spec);

// SYSTEM\KISS.TNC, or the defaults when it is missing; problems in it are
// shown in the status box.
KissParameters ReadKissParameters(TncContext s);

// Once per housekeeping pass, before anything is sent, for both links: lets
// a dropped link try to come back, runs the TNC set-up when the radio has
// come up since the last pass, and takes what each link has to say (lost,
// back, its login's answer, its notices, input it had to drop) for
// ShowTncLinkNotice. `centre`: for the set-up (BuildUnprotoCmd).
void ServiceTncLink(TncContext s, MapCentre centre);
// What the status box says while a link is down: lost once it has been
// up; while it never was, why, when the link gives a reason ("TNC: no such
// device"), else connecting (a bridge that has not answered yet, a feed
// whose server has not answered the login).
std::string LinkDownNotice(const StationLink& link);
std::string TncDownNotice(TncContext s);  // the radio's
// The same, in full for the prompt line and the error output: the link, why
// it is down and what to do ("" while the link gives no reason).
std::string LinkDownText(const StationLink& link);
std::string TncDownText(TncContext s);  // the radio's
// Shows the links' news in the status box (after the transmit status has
// drawn there) and their states on the top row.
void ShowTncLinkNotice(TncContext s);

// A link's state in a word or two for the top row: "off", "conn" (never up
// yet), "up", "lost", "back" (up again after a loss), and for a link that is
// up but sends nothing, why: "rx,unverified", "rx,xmt off", "rx,no call",
// "rx only" (a port that cannot send).
std::string LinkStateWord(const StationLink& link);
// "RF:up NET:rx,unverified GATE:off", the top row's link field.
std::string LinkStatesText(TncContext s);
// Draws that field while a feed is open.
void ShowLinkStates(TncContext s);

// True when the station may send its packets over the radio now.
bool TncCanTransmit(TncContext s);
// True when the feed is up with a verified login.
bool FeedCanTransmit(TncContext s);

// The receive gateway was asked for (IGATE, --igate).
bool GateWanted(TncContext s);
// ... and can run: a feed up with a verified login.
bool GateRunning(TncContext s);

}  // namespace velk
