// The TNC link as the station sees it over a run: opened from its typed
// name (whichever kind it is), watched on every housekeeping pass, and set
// up again each time it comes up, so a TCP bridge that connects late, a USB
// adapter plugged in later or a restarted software TNC gets its init before
// anything else is sent.
#pragma once

#include <memory>
#include <string>

#include "platform/Serial.h"

namespace velk {

struct Station;
struct KissParameters;

// The KISS parameter file of the station directory.
inline constexpr std::string_view kKissParameterFile = "SYSTEM\\KISS.TNC";

// Opens a text TNC, KISS or feed link (never null for those: a link that is
// not up yet comes up by itself). nullptr for none; for the simulated TNC
// and the script's port (which the program makes itself) too.
std::unique_ptr<SerialPort> OpenTncLink(Station& s, const LinkSpec& spec);

// SYSTEM\KISS.TNC, or the defaults when it is missing; problems in it are
// shown in the status box.
KissParameters ReadKissParameters(Station& s);

// Once per housekeeping pass, before anything is sent: lets a dropped link
// try to come back, runs the TNC set-up when the link has come up since the
// last pass, and takes what the link has to say (lost, back, its notices,
// input it had to drop) for ShowTncLinkNotice.
void ServiceTncLink(Station& s);
// What the status box says while the link is down: lost once it has been
// up; while it never was, why, when the link gives a reason ("TNC: no such
// device"), else connecting (a bridge that has not answered yet).
std::string TncDownNotice(const Station& s);
// The same, in full for the prompt line and the error output: the link, why
// it is down and what to do ("" while the link gives no reason).
std::string TncDownText(const Station& s);
// Shows that in the status box (after the transmit status has drawn there).
void ShowTncLinkNotice(Station& s);

// True when the station may send its packets over the link now.
bool TncCanTransmit(const Station& s);

}  // namespace velk
