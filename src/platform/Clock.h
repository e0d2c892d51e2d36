// The PC clock as the station sees it. Two readings: the monotonic clock,
// which every timer of the station measures on (it never jumps and never
// wraps at midnight), and local wall time, which only stamps what happened
// (the DOS date and time texts, the time of day in records). The station may
// set its minutes and seconds (GPS time lock); that is kept as an offset on
// the wall time, the computer's own clock is never changed, and no timer moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace velk {

// A moment on the monotonic clock: a deadline (when a beacon is due, until
// when a notice holds its row) or the moment something last happened (the
// last key, the last packet). Every timer of the station is one. The default
// value lies long before any reading (a clock may start at 0 when the
// station does), so a timer never set is long past and a deadline never set
// is due.
struct MonoTime {
  static constexpr double kLongAgo = -1e9;
  double seconds = kLongAgo;

  constexpr MonoTime operator+(double delta) const { return MonoTime{seconds + delta}; }
  constexpr MonoTime operator-(double delta) const { return MonoTime{seconds - delta}; }
  MonoTime& operator+=(double delta) {
    seconds += delta;
    return *this;
  }
  // Seconds from `earlier` to this moment (negative when it is later).
  constexpr double operator-(MonoTime earlier) const { return seconds - earlier.seconds; }
  constexpr auto operator<=>(const MonoTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall time as seconds since 1970-01-01 00:00 local (no zone applied
  // later: the value already is local time), with sub-second precision.
  virtual double WallSeconds() const = 0;
  // Seconds on a clock that only goes forward at a steady rate, from an
  // arbitrary start: what timers and waits are measured on.
  virtual double MonotonicSeconds() const = 0;
  MonoTime Mono() const { return MonoTime{MonotonicSeconds()}; }
};

// The real clock of the computer, in its local time zone.
class SystemClock : public Clock {
 public:
  double WallSeconds() const override;
  double MonotonicSeconds() const override;
};

// A clock that only moves when told: tests and headless scripts. Its
// monotonic reading is its wall reading plus what the wall time was ever set
// back by: it follows every move forward exactly, and setting the wall time
// back leaves it where it is, as a real monotonic clock would.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double wallSeconds = 0) : now_(wallSeconds) {}
  double WallSeconds() const override { return now_; }
  double MonotonicSeconds() const override { return now_ + setBack_; }
  void Set(double wallSeconds) {
    if (wallSeconds < now_) setBack_ += now_ - wallSeconds;
    now_ = wallSeconds;
  }
  void Advance(double seconds) { Set(now_ + seconds); }
  // The monotonic reading the clock will have when its wall reading is
  // `wallSeconds` (exact: a simulated schedule on the wall clock lands on
  // the very moment).
  MonoTime MonoAtWall(double wallSeconds) const { return MonoTime{wallSeconds + setBack_}; }
  // Moves on until the monotonic reading is `deadline` (never back).
  void AdvanceTo(MonoTime deadline) {
    if (deadline.seconds > MonotonicSeconds()) now_ = deadline.seconds - setBack_;
  }

 private:
  double now_;
  double setBack_ = 0;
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
  MonoTime Mono() const { return base_ ? base_->Mono() : MonoTime{}; }  // the timers' clock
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
