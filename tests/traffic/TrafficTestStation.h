// A station with its own records filled in and a simulated TNC attached, so
// the tests of the own packets can read back exactly what went to the TNC.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Basic.h"
#include "core/Station.h"
#include "stations/Tables.h"
#include "tnc/SimTnc.h"

namespace velk::testing {

// The own position record from column 26 on: Annapolis, standing still.
inline constexpr const char* kOwnTail = "3859.11N/07629.15W-000/000Home";

class TrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.manualClock.Set(40000);
    s.cfg.tncPortOn = -1;
    // The on-air texts of these tests are the old forms; today's forms have a table of their own.
    s.cfg.todaysForms = false;
    s.tables.stampNow = "211430";
    s.tables.rxStamp = "211430 ";
    s.tables.ownStamp = "@211430z";
    SetOwnTail(kOwnTail);
    s.tables.Beacons[0].record = ReadBeaconRecord(Pad("N0CALL    010000 @010000/Hello from here", 150));
    auto sim = std::make_unique<SimTnc>(&s.manualClock, std::vector<CaptureLine>{});
    // What InitTnc leaves in the TNC: the call, the destination and path, converse mode.
    sim->Write("\x03MYCALL N0CALL\rUN VELK VIA RELAY\rconv\r");
    sim->ReadAll();
    sim_ = sim.get();
    s.radio.port = std::move(sim);
    sent_ = sim_->Received().size();
    frames_ = 0;
  }

  // WritePositRecord(Posits[0].record) = own call + an old stamp + the tail from column 26.
  void SetOwnTail(const std::string& tail) {
    s.tables.Posits[0].record = ReadPositRecord(Pad("N0CALL    010000 @010000/" + tail, 80));
  }
  // Bytes the station wrote to the TNC since the last call.
  std::string NewBytes() {
    const std::string& all = sim_->Received();
    std::string fresh = all.substr(sent_);
    sent_ = all.size();
    return fresh;
  }
  // Frames transmitted since the last call, as "CALL>DEST,PATH:TEXT".
  std::vector<std::string> NewFrames() {
    const std::vector<std::string>& all = sim_->Frames();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(frames_), all.end());
    frames_ = all.size();
    return fresh;
  }

  Station s;
  SimTnc* sim_ = nullptr;
  std::size_t sent_ = 0;
  std::size_t frames_ = 0;
};

}  // namespace velk::testing
