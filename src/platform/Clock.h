// The PC clock as the station sees it: local wall time, read as seconds since
// midnight and as the DOS date and time texts. The station may set its minutes
// and seconds (GPS time lock); that is kept as an offset, the computer's own
// clock is never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace velk {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall time as seconds since 1970-01-01 00:00 local (no zone applied
  // later: the value already is local time), with sub-second precision.
  virtual double WallSeconds() const = 0;
};

// The real clock of the computer, in its local time zone.
class SystemClock : public Clock {
 public:
  double WallSeconds() const override;
};

// A clock that only moves when told: tests and headless scripts.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double wallSeconds = 0) : now_(wallSeconds) {}
  double WallSeconds() const override { return now_; }
  void Set(double wallSeconds) { now_ = wallSeconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};

// Civil date helpers shared by the clock texts and the time stamps.
struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
CivilTime CivilFromWall(double wallSeconds);
double WallFromCivil(const CivilTime& t);
// Parses "MM-DD-YYYY HH:MM:SS"; false when malformed.
bool ParseClockText(const std::string& text, double& wallSeconds);
int DaysInMonth(int year, int month);

// The station's view of a clock: the base clock plus the offset the station set.
class StationClock {
 public:
  explicit StationClock(Clock* base = nullptr) : base_(base) {}
  void SetBase(Clock* base) { base_ = base; }
  Clock* Base() const { return base_; }

  double Wall() const;                 // base + offset
  double SecondsSinceMidnight() const; // 0 <= t < 86400, like BASIC TIMER
  std::string DateText() const;        // "MM-DD-YYYY"
  std::string TimeText() const;        // "HH:MM:SS"
  // Sets the minutes and seconds of the hour the clock shows now.
  void SetMinutesSeconds(int minutes, int seconds);
  void SetTimeOfDay(int hours, int minutes, int seconds);
  // Makes the clock read `wallSeconds` now (a start time given on the command line).
  void SetWall(double wallSeconds) { offset_ = wallSeconds - (base_ ? base_->WallSeconds() : 0); }
  double Offset() const { return offset_; }

 private:
  Clock* base_;
  double offset_ = 0;
};

}  // namespace velk
