// One of the station's two links: the radio (a TNC of any kind, the
// simulated one, the script's port) and the network feed. Each keeps its own
// port, the text it received that no line end has closed yet, the state it
// was last shown in, the set-up it still owes and the notices it has for the
// operator, so both can be up, down or coming back at once.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/LineBuffer.h"
#include "platform/Serial.h"

namespace velk {

enum class LinkKind { Radio, Feed };

// Where a station or a packet was heard.
enum class HeardOn { Nowhere, Radio, Network, Both };

// The colours of the link notices in the status box.
inline constexpr int kLinkNoticeColour = 14;
inline constexpr int kLinkLostColour = 12;
inline constexpr int kLinkBackColour = 10;

struct StationLink {
  explicit StationLink(LinkKind k) : kind(k) {}

  LinkKind kind;
  std::unique_ptr<SerialPort> port;  // null when closed
  LineBuffer rxBuffer;               // received text not yet ended by a line end
  // The feed's lines taken while a prompt was up, for the decoder once it is
  // closed (the radio's wait in TncState::heldLines with its command replies'
  // frames).
  std::deque<std::string> heldLines;
  // A link named on the command line ("--tnc"), opened at start-up in place
  // of the configured one of its kind.
  std::optional<LinkSpec> commandLine;
  // The kind of the link open now. Only a text TNC keeps the settings sent
  // to it once the program ends (its own beacon among them); a KISS TNC's
  // and a feed's TNC lives inside the station and ends with it.
  LinkSpec::Kind openKind = LinkSpec::Kind::Text;

  // The link over the run: the state last shown, whether the set-up has gone
  // out since it last came up (and on which of the port's connections), whether
  // the link now open was ever up (one that never was is still connecting,
  // not lost), and the received lines dropped whole over the run (too long,
  // or a link that had to let them go).
  LinkState shownState = LinkState::Closed;
  bool setupSent = false;
  unsigned long setUpConnection = 0;
  bool wasUp = false;
  bool cameBack = false;  // up again after it was lost (or reconnected under us) since it was opened
  unsigned long long droppedLines = 0;
  std::string reportedDownReason;  // the link's failure last said in full, so it is said once

  // Notices for the status box with their colours, shown one a housekeeping
  // pass so none is written over before it could be read; bounded.
  std::deque<std::pair<std::string, int>> notices;
  std::string notice;  // the one shown after this pass, empty none
  int noticeColour = kLinkNoticeColour;
  bool noticeQueued = false;  // `notice` is the queue's first, to go once shown
  // Why the link does not transmit although it is up ("unverified", "xmt
  // off", "no call"): it stays on the top row for as long as it holds, and
  // the status box says it each time it changes.
  std::string transmitOffWhy;

  // The state the station works with: a link still waiting for the answer
  // to its set-up (a feed's login) counts as down, still connecting.
  LinkState State() const {
    if (!port) return LinkState::Closed;
    const LinkState state = port->State();
    return state == LinkState::Up && port->AwaitingAnswer() ? LinkState::Down : state;
  }
  bool Open() const { return port != nullptr; }
  bool Up() const { return State() == LinkState::Up; }
  bool Down() const { return State() == LinkState::Down; }
  bool CanTransmit() const { return Up() && port->CanTransmit(); }
};

}  // namespace velk
