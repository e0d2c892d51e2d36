// SETUP Links: the operator names the radio link and the network feed by
// any of their kinds (a COM port, a device, a TCP bridge, a KISS TNC on
// either, a feed) and turns the receive gateway on or off. A changed link is
// opened at once, kept in the configuration (TNC_LINK, FEED_LINK, IGATE)
// and saved with it.
#pragma once

#include <string_view>

namespace velk {

struct Station;

inline constexpr std::string_view kLinksPrompt = "LINKS:  Radio,  Feed,  Igate (receive gateway on/off)";

void LinksMenu(Station& s);

}  // namespace velk
