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
  bool noTnc = false;           // "--tnc none": no link opens, whatever the configuration names
  bool igateForRun = false;     // "--igate": the receive gateway for this run
  // The traffic a bare "sim" link replays: the capture the station ships.
  std::string shippedCapture;
  double lineTimeout = kLineTimeoutSeconds;  // the time-out of the current read

  // The 13 most recent raw lines; viewIndex is the slot written next (the oldest).
  std::array<std::string, kViewRingSlots> viewRing;
  int viewIndex = 0;

  // The destination command of every own packet ("UN VELK", or the mode's
  // own destination); TNC initialisation builds it, the path change reuses it.
  std::string unprotoCmd = "UN VELK";

  // The --tnc-log file every link is logged to.
  std::FILE* logFile = nullptr;
  // Lines that came while the station could not take them (a command reply
  // was awaited, a prompt waited for the operator), for the decoder once
  // control is back with the main loop; and those a full hold had to drop.
  std::deque<std::string> heldLines;
  unsigned long long heldLinesDropped = 0;

  long packetCount = 0;         // lines received; the channel-load display resets it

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
