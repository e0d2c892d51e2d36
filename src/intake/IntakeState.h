// What the intake keeps while a prompt waits for the operator: who has lines
// held whole for the main loop, and what the lines it applied to the tables
// changed, for the screen to catch up with once the prompt has closed.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stations/TableState.h"

namespace velk {

// The most track-history moves kept for the screen's catching up; past it
// the lines are held whole for the main loop instead (nothing is dropped).
inline constexpr std::size_t kMaxMovesBehindPrompt = 250000;

struct IntakeState {
  // The senders (call fields) with lines held whole: their later lines are
  // held whole too, so each station's packets reach the tables in the order
  // they came.
  std::unordered_set<std::string> wholeSenders;
  // The messages held (sender and text): a sender that hears no ack sends
  // the same again, and one held already needs no second answer.
  std::unordered_set<std::string> heldMessages;

  // For the screen, once the prompt has closed.
  bool pending = false;                  // something below waits for the screen
  std::vector<std::string> changed;      // call fields of the entries whose position changed, first change first
  std::unordered_map<std::string, PositEntry> before;  // each one's entry before its first change
  std::deque<std::string> moves;         // moves for the track history, in order
  std::string lastLine;                  // the last line, for the bottom row
  std::string lastLabel;                 // and its label
  bool lastLabelShown = false;
  std::string lastText;                  // the last new station text, for the prompt line
  bool newText = false;                  // a new text was heard: one tone
  bool telemetryText = false;            // a telemetry text was heard

  // Counted over the run.
  unsigned long long appliedBehindPrompts = 0;  // lines applied to the tables while a prompt waited
  unsigned long long heldBehindPrompts = 0;     // lines held whole for the main loop
  unsigned long long retriesBehindPrompts = 0;  // repeats of a held message, answered with it
};

}  // namespace velk
