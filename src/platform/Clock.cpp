/*
 * Turns the computer's clocks into seconds and converts wall seconds to calendar dates and back. A
 * wall reading already is local time, so the conversions apply no zone. The station's texts and
 * time of day start from the base reading plus an offset, and setting the time changes only that
 * offset.
 */
#include "platform/Clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace velk {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long DaysFromCivil(int y, int m, int d) {
  // Years count from March, so a leap day falls at the year's end. For 1970-01-01 y becomes 1969,
  // era 4, yoe 369 and doy 306, which makes the result 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next year
  // on a leap day.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

double SystemClock::WallSeconds() const {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  // The zone offset is the one in force at this moment, so the reading jumps when daylight saving
  // changes.
  return static_cast<double>(tv.tv_sec) + local.tm_gmtoff + tv.tv_usec / 1e6;
}

double SystemClock::MonotonicSeconds() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 30;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

CivilTime CivilFromWall(double wallSeconds) {
  // Rounding down keeps times before 1970 right: -1 gives day -1 and 86399 seconds, thus 23:59:59.
  const double whole = std::floor(wallSeconds);
  long days = static_cast<long>(std::floor(whole / 86400.0));
  long secs = static_cast<long>(whole - days * 86400.0);
  CivilTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

double WallFromCivil(const CivilTime& t) {
  return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
         t.minute * 60.0 + t.second;
}

bool ParseClockText(const std::string& text, double& wallSeconds) {
  CivilTime t;
  char tail = 0;
  // A seventh match means text follows the seconds, so exactly six are required.
  if (std::sscanf(text.c_str(), "%2d-%2d-%4d %2d:%2d:%2d%c", &t.month, &t.day, &t.year, &t.hour,
                  &t.minute, &t.second, &tail) != 6)
    return false;
  // The month is tested before DaysInMonth uses it. On failure wallSeconds keeps its old value.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
    return false;
  wallSeconds = WallFromCivil(t);
  return true;
}

double StationClock::Wall() const { return (base_ ? base_->WallSeconds() : 0) + offset_; }

double StationClock::SecondsSinceMidnight() const {
  const double w = Wall();
  double s = std::fmod(w, 86400.0);
  // fmod keeps the sign of a negative time: -1 becomes 86399.
  if (s < 0) s += 86400.0;
  return s;
}

std::string StationClock::DateText() const {
  const CivilTime t = CivilFromWall(Wall());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string StationClock::TimeText() const {
  const CivilTime t = CivilFromWall(Wall());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

void StationClock::SetMinutesSeconds(int minutes, int seconds) {
  const CivilTime t = CivilFromWall(Wall());
  SetTimeOfDay(t.hour, minutes, seconds);
}

void StationClock::SetTimeOfDay(int hours, int minutes, int seconds) {
  const double w = Wall();
  const double midnight = std::floor(w / 86400.0) * 86400.0;
  // The fraction is kept, so whole seconds still change at the same instants.
  const double frac = w - std::floor(w);
  const double target = midnight + hours * 3600.0 + minutes * 60.0 + seconds + frac;
  // w already holds the old offset, so the difference is added, not assigned.
  offset_ += target - w;
}

}  // namespace velk
