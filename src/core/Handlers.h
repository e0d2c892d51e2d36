// The calls a lower layer makes into a higher one. The tables post a position
// and the map must redraw it. A lower layer cannot include the higher one, so
// it calls through this table, which the top layer (src/app) fills with its
// routines.
// FIXME: the remaining entries go once the tables return their changes.
//
// Every Station starts with the table installed by SetDefaultHandlers: the
// program and the test runner install the full station once, before the first
// Station is built, so `Station s;` behaves as the whole station does. A
// handler left empty does nothing (a unit test of one layer may clear one to
// watch that layer alone).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace velk {

struct Station;

struct Handlers {
  // --- Screens: the map and the lists ---------------------------------------

  // --- Files ------------------------------------------------------------------
  void (*saveLog)(Station& s) = nullptr;                 // the packet log's unsaved lines, to its file
};

// Calls a handler when one is installed: Call(s.handlers.showHooked, s, index).
template <typename... Params, typename... Args>
void Call(void (*handler)(Station&, Params...), Station& s, Args&&... args) {
  if (handler) handler(s, std::forward<Args>(args)...);
}

// The table every new Station copies. Set once at start-up, before any Station.
void SetDefaultHandlers(const Handlers& handlers);
const Handlers& DefaultHandlers();

}  // namespace velk
