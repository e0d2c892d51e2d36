// The PC speaker through the sound card: square-wave tones queued on an SDL
// audio device, so the station never waits for a beep. Where no audio device
// opens (a server, a muted session) it stays silent and nothing fails.
// The device is open only while there is sound to play: an open device's
// thread wakes dozens of times a second even to play silence, and an idle
// station should not wake at all.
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
  // Opens nothing yet: the default audio device opens with the first tone.
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Tone(double frequencyHz, double ticks) override;
  void Bell() override;

  // True when an audio device is open or opens now.
  bool HasAudio() { return Open(); }
  bool DeviceOpen() const { return device_ != 0; }
  // Bytes queued and not yet played (tests).
  std::uint32_t QueuedBytes() const;
  // Tones dropped because about a second of sound was already waiting.
  long DroppedTones() const { return dropped_; }
  // Closes the device once everything queued has played (and a little more,
  // for the samples already in the device's own buffer). The window's wait
  // calls it before each sleep.
  void CloseWhenSilent();
  // Seconds until CloseWhenSilent can next close the device (0 when it is
  // due now); a very large number while it is closed. The wait sleeps no
  // longer, so the device's thread stops soon after the last tone.
  double SecondsToCloseCheck() const;

 private:
  bool Open();
  void Close();
  void Play(double frequencyHz, double seconds);

  std::uint32_t device_ = 0;
  bool unavailable_ = false;  // no device opened: not asked again
  double playingUntil_ = 0;   // steady-clock seconds at which the queue runs dry
  double nextCheck_ = 0;      // a device found still playing when due is looked at again then
  int sampleRate_ = 22050;
  bool subsystemStarted_ = false;
  long dropped_ = 0;
};

}  // namespace velk
