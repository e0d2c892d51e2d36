// Station time: the seconds since midnight that the station clock reads
// (Station::Now), as every timer and stamp of the station keeps them. The
// clock starts over at midnight, so a difference of two readings must be taken
// round the dial: ElapsedSeconds is the one place that knows how, and every
// timer measures with it.
#pragma once

namespace velk {

inline constexpr double kSecondsPerDay = 86400;
// A reading at most this far ahead of now is a moment in the future (a timer
// set with a little jitter), not one almost a day ago.
inline constexpr double kAheadSeconds = 60;

// Seconds from `from` to `to`, forward round the day: in
// (-kAheadSeconds, kSecondsPerDay - kAheadSeconds]. A time taken just before
// midnight and seen just after it has waited the few seconds across the wrap;
// a time a moment ahead reads as a small negative value; 0, the "never" of
// many timers, reads as the time since midnight.
double ElapsedSeconds(double from, double to);

}  // namespace velk
