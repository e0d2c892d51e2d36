// The time stamps of received and own records, rebuilt from the clock on
// every housekeeping pass.
#pragma once

#include "stations/TablesContext.h"

namespace velk {

// Rebuilds stampNow, rxStamp and ownStamp from the station clock and returns
// the hour they carry (used by the hourly tick).
int MakeStamps(TablesContext s);

}  // namespace velk
