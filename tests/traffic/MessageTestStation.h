// The traffic test station (own call N0CALL, a simulated TNC) set up to
// receive: the filters that would drop plain lines are off and the map is
// on screen, and lines can be fed the way the TNC input loop hands them over.
#pragma once

#include <string>
#include <vector>

#include "TrafficTestStation.h"
#include "core/Basic.h"
#include "app/Station.h"
#include "app/TncInput.h"

namespace velk::testing {

class MessageTest : public TrafficTest {
 protected:
  // Also run again inside table tests, so it puts back everything a row changes.
  void SetUp() override {
    TrafficTest::SetUp();
    s.traffic = TrafficState{};
    s.tables.mailRing.assign(s.tables.mailRing.size(), std::string(80, ' '));
    s.tables.mailIdx = 0;
    s.tables.allCount = 0;
    s.tables.positCount = 0;
    s.tables.stationMode = 0;
    s.core.hookedLine = -1;
    s.core.newBulletin = 0;
    s.core.lastBulletinNotice = MonoTime{};
    s.cfg.soundOff = 0;
    s.cfg.maxInterval = 1200;
    s.keys.Clear();
    s.screen.Cls();
    s.recordingSpeaker.notes.clear();
    s.recordingSpeaker.bells = 0;
    s.cfg.otherFilter = 0;
    s.cfg.gridInToFilter = 0;
    s.tables.hourSlot = 1;
    s.core.screenMode = ScreenMode::Map;
  }

  void Feed(const std::string& line) {
    s.core.statusLabel = "Hrd:";
    ProcessTncLine(s, line);
  }

  // The information fields of the frames sent since the last call.
  std::vector<std::string> SentTexts() {
    std::vector<std::string> texts;
    for (const std::string& frame : NewFrames()) {
      const std::size_t colon = frame.find(':');
      texts.push_back(colon == std::string::npos ? frame : frame.substr(colon + 1));
    }
    return texts;
  }

  // Own line i of the outgoing buffer, with a due time in the past.
  void AddOwnLine(const std::string& line) {
    TrafficState& t = s.traffic;
    ++t.outCount;
    t.outMsg[static_cast<std::size_t>(t.outCount)] = line;
    t.msgNext[static_cast<std::size_t>(t.outCount)] = s.Mono() - 1;
    t.msgPeriod[static_cast<std::size_t>(t.outCount)] = 8;
  }

  void AddIncoming(const std::string& line) {
    TrafficState& t = s.traffic;
    ++t.inCount;
    t.inMsg[static_cast<std::size_t>(t.inCount)] = line;
  }

  std::string TextRow(int row) { return RTrim(s.screen.TextRow(row)); }
};

}  // namespace velk::testing
