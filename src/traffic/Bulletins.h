// Bulletins: messages of general interest, addressed "BLN" + a digit, never
// acknowledged. The station keeps the latest of each sender and number, own
// ones included, sorted on the bulletin page.
#pragma once

#include <string>
#include <string_view>
#include "traffic/TrafficContext.h"

namespace velk {


// The 12-character key of a bulletin line: the sender's call + ">" + a
// filler + the tail of the addressee, so that one sender's bulletin number
// always gives the same key.
std::string BulletinKey(std::string_view sender, std::string_view addressee);

// Keeps the bulletin found in `line`, whose addressee starts after `column`
// (the ":" of the header, or 0 for an own packet), from `sender`. A repeat
// changes nothing; a new text of the same key replaces the old one in place.
void StoreBulletin(TrafficContext s, std::string_view line, int column, std::string_view sender,
                   std::string_view addressee);
// An own bulletin packet (addressee (9) + ":" + text + "{" + digit), kept as
// from `fromCall10` so the own bulletins are on the page too.
void StoreOwnBulletin(TrafficContext s, std::string_view fromCall10, std::string_view packet);

}  // namespace velk
