// Test doubles for the TNC link: a port that tests feed, and a waiter that
// lets bytes arrive at chosen moments of a manual clock while a read waits.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Serial.h"
#include "platform/Waiter.h"

namespace velk::testing {

class FedPort : public SerialPort {
 public:
  std::size_t BytesWaiting() override { return rx.size(); }
  std::string ReadAll() override {
    std::string all;
    all.swap(rx);
    ++reads;
    return all;
  }
  bool Write(std::string_view bytes) override {
    tx.append(bytes);
    return true;
  }
  std::string Describe() const override { return "fed"; }

  std::string rx, tx;
  int reads = 0;
};

// Each arrival is fed to the port when a wait reaches its wall time; a wait
// with no arrival before its deadline jumps the clock to the deadline.
class ArrivalWaiter : public Waiter {
 public:
  struct Arrival {
    double wallSeconds;
    std::string bytes;
  };
  ArrivalWaiter(ManualClock& clock, FedPort& port) : clock_(clock), port_(port) {}

  void At(double wallSeconds, std::string bytes) { arrivals.push_back({wallSeconds, std::move(bytes)}); }

  void WaitUntil(MonoTime deadline) override {
    ++waits;
    // Arrivals are on the wall clock, deadlines on the monotonic one: only the distances count.
    if (!arrivals.empty() && arrivals.front().wallSeconds - clock_.WallSeconds() <= deadline - clock_.Mono()) {
      if (arrivals.front().wallSeconds > clock_.WallSeconds()) clock_.Set(arrivals.front().wallSeconds);
      port_.rx += arrivals.front().bytes;
      arrivals.pop_front();
      return;
    }
    clock_.AdvanceTo(deadline);
  }

  std::deque<Arrival> arrivals;
  int waits = 0;

 private:
  ManualClock& clock_;
  FedPort& port_;
};

}  // namespace velk::testing
