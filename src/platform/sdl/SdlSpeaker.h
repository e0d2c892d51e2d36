// The PC speaker through the sound card: square-wave tones queued on an SDL
// audio device, so the station never waits for a beep. Where no audio device
// opens (a server, a muted session) it stays silent and nothing fails.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Speaker.h"

namespace velk {

inline constexpr double kTicksPerSecond = 18.2;
// BASIC's BEEP: 800 Hz for a quarter of a second.
inline constexpr double kBellHz = 800;
inline constexpr double kBellSeconds = 0.25;

// A square wave of `seconds` at `frequencyHz`; silence for frequencies the
// speaker could not sound (below 37 Hz or above 32766 Hz, BASIC's limits,
// where 32767 was the usual rest).
std::vector<std::int16_t> SquareWave(double frequencyHz, double seconds, int sampleRate, std::int16_t amplitude);

class SdlSpeaker : public Speaker {
 public:
  // Opens the default audio device, or stays silent.
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Tone(double frequencyHz, double ticks) override;
  void Bell() override;

  bool HasAudio() const { return device_ != 0; }
  // Bytes queued and not yet played (tests).
  std::uint32_t QueuedBytes() const;

 private:
  void Play(double frequencyHz, double seconds);

  std::uint32_t device_ = 0;
  int sampleRate_ = 22050;
  bool subsystemStarted_ = false;
};

}  // namespace velk
