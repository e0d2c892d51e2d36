// The first run's link questions: the link to the radio, then the network
// feed beside it, each with the kinds of link it takes listed above the
// prompt line, as SETUP's Links menu offers them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/FilesContext.h"
#include "platform/Serial.h"
#include "files/FilesContext.h"

namespace velk {



// What an answer to the radio question names: a PC port (COM1: to COM4:),
// a link of today by name (a text TNC on a device, a pty or a TCP bridge, a
// KISS TNC on a device or TCP, the simulated TNC), or no radio. Refused: a
// feed (asked next), the script's port, anything that is no link, and a
// capture named by a relative path.
struct RadioAnswer {
  enum class Kind { Refused, ComPort, Named, None };
  Kind kind = Kind::Refused;
  std::string comPort;      // ComPort: "COM1:" .. "COM4:"
  std::optional<LinkSpec> spec;  // Named
  std::string why;          // Refused: for the question asked again
};
RadioAnswer ParseRadioAnswer(std::string_view answer);

// Asks for the radio link (and, for a text TNC, its baud rate and command
// set) and keeps it in the settings.
void AskRadioLink(FilesContext s);
// Asks for the network feed; when one is named, its login call, passcode
// (shown as stars and never kept: used for this run, or given next time by
// VELK_PASSCODE), filter and, with a radio and a passcode, the receive
// gateway and its path.
void AskNetworkFeed(FilesContext s);

}  // namespace velk
