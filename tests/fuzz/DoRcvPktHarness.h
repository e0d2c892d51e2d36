// Feeds bytes through the packet decoder the way the TNC input loop hands
// lines to it; shared by the fuzz target and the test that replays its kept
// inputs. The first byte picks the settings that change how a line is read;
// the rest is split into lines at carriage returns and line feeds, so a
// sequence of packets builds up the tables as on the air.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Station.h"
#include "stations/Tables.h"
#include "app/TncInput.h"

namespace velk::fuzz {

inline void FeedDecoder(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  Station s;
  const std::uint8_t flags = data[0];
  auto on = [&](int bit) { return ((flags >> bit) & 1) != 0 ? -1 : 0; };
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0OWN"), "221100 "));
  s.tables.hourSlot = 1;
  s.cfg.gridInToFilter = on(0);
  s.cfg.otherFilter = on(1);
  s.cfg.directOnly = on(2);
  s.cfg.aeaTnc = on(3);
  s.cfg.spaceMode = on(4);
  s.cfg.arnavMode = on(5);
  s.core.screenMode = on(6) != 0 ? ScreenMode::View : ScreenMode::Map;
  s.tables.pendingFixStation = on(7) != 0 ? 0 : -1;

  std::string line;
  auto feed = [&] {
    s.tnc.vtgMerged = 0;
    s.core.statusLabel = "Hrd:";
    ProcessTncLine(s, line);
    line.clear();
  };
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\n') {
      feed();
    } else {
      line += c;
    }
  }
  feed();
}

}  // namespace velk::fuzz
