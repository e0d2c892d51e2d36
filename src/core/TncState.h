// What the TNC link keeps between lines: the text received but not yet ended,
// the view ring of recent raw lines, the line counter the channel-load display
// reads, and the status label of the packet being handled.
#pragma once

#include <array>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/LineBuffer.h"
#include "platform/Serial.h"

namespace velk {

inline constexpr int kViewRingSlots = 13;

struct TncState {
  LineBuffer rxBuffer;          // received text not yet ended by a carriage return
  bool noTnc = false;           // "--tnc none": no port opens, whatever the configuration names
  double lineTimeout = kLineTimeoutSeconds;  // the time-out of the current read

  // The 13 most recent raw lines; viewIndex is the slot written next (the oldest).
  std::array<std::string, kViewRingSlots> viewRing;
  int viewIndex = 0;

  // The destination command of every own packet ("UN VELK", or the mode's
  // own destination); TNC initialisation builds it, the path change reuses it.
  std::string unprotoCmd = "UN VELK";

  // The link over the run: the state last shown, whether the TNC set-up has
  // gone out since it last came up, whether the link now open was ever up (one
  // that never was is still connecting, not lost), and the received lines
  // dropped whole over the run (too long, or a link that had to let them go).
  LinkState shownLinkState = LinkState::Up;
  bool setupSent = false;
  unsigned long setUpConnection = 0;  // the port's connection the set-up went out on
  bool linkWasUp = false;
  unsigned long long droppedLines = 0;
  std::string linkNotice;       // for the status box after this pass, empty none
  std::string reportedDownReason;  // the link's failure last said in full, so it is said once
  int linkNoticeColour = 14;
  // A link named on the command line ("--tnc"), opened at start-up in place
  // of the configured one; the --tnc-log file every link is logged to.
  std::optional<LinkSpec> commandLineLink;
  // The kind of the link open now. Only a text TNC keeps the settings sent
  // to it once the program ends (its own beacon among them); a KISS TNC's
  // and a feed's TNC lives inside the station and ends with it.
  LinkSpec::Kind linkKind = LinkSpec::Kind::Text;
  std::FILE* logFile = nullptr;
  // Lines that came while the station could not take them (a command reply
  // was awaited, a prompt waited for the operator), for the decoder once
  // control is back with the main loop; and those a full hold had to drop.
  std::deque<std::string> heldLines;
  unsigned long long heldLinesDropped = 0;

  long packetCount = 0;         // lines received; the channel-load display resets it
  std::string statusLabel;      // what became of the packet: "Hrd:", "VLK:", "SKP:", ...

  // Hand-over from the NMEA decoder to the line loop: a waiting radio-GPS
  // record that a newer fix displaced, the record that waits for its course
  // line (for the station s.tables.pendingFixStation), and whether a course
  // line completed the waiting record during the current line.
  int flushFixStation = -1;
  std::string flushFixRec;
  std::string pendingFixRec;
  int vtgMerged = 0;
};

}  // namespace velk
