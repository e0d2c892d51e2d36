// Speaker tones and the bell on the sound card.
#include "platform/sdl/SdlSpeaker.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace velk {

namespace {

constexpr std::int16_t kAmplitude = 6000;  // about -15 dB: a beep, not a blast
// No single tone is held longer than this; the PC allowed over an hour, which
// would only fill memory with samples nobody waits to hear.
constexpr double kLongestToneSeconds = 30;
// The most sound ever waiting to be played. A busy channel asks for a tone
// with every new text, far more than anyone can hear; what would go past
// this is cut short or dropped, so memory holds about a second of samples.
constexpr double kMostQueuedSeconds = 1.0;
// The device's own buffer: its thread wakes once for every buffer it plays,
// so a larger one wakes less while a tone sounds; at 22050 samples a second
// 1024 samples are 46 ms, a delay nobody hears in a beep.
constexpr int kDeviceBufferSamples = 1024;
// How long a drained device stays open: the last buffer (and the sound
// system's own latency) must have played out, and tones often come in runs a
// tenth of a second apart. Not much longer, as the device's thread wakes for
// every buffer of silence it plays meanwhile.
constexpr double kCloseAfterSeconds = 0.2;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<std::int16_t> SquareWave(double frequencyHz, double seconds, int sampleRate, std::int16_t amplitude) {
  if (!(seconds > 0) || sampleRate <= 0) return {};
  seconds = std::min(seconds, kLongestToneSeconds);
  const auto count = static_cast<std::size_t>(std::lround(seconds * sampleRate));
  std::vector<std::int16_t> samples(count, 0);
  if (!(frequencyHz >= 37 && frequencyHz <= 32766)) return samples;
  // Above the Nyquist limit a square wave would alias into noise; such a tone
  // is inaudible to most ears anyway.
  if (frequencyHz * 2 > sampleRate) return samples;
  const double halfPeriod = sampleRate / (2 * frequencyHz);
  for (std::size_t i = 0; i < count; ++i) {
    const auto half = static_cast<long long>(std::floor(static_cast<double>(i) / halfPeriod));
    samples[i] = (half % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

SdlSpeaker::SdlSpeaker() = default;

SdlSpeaker::~SdlSpeaker() { Close(); }

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceBufferSamples;
  SDL_AudioSpec have{};
  // No callback: tones are queued, and SDL converts from our format if the
  // device wants another.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    unavailable_ = true;
    Close();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
}

void SdlSpeaker::CloseWhenSilent() {
  if (device_ == 0) return;
  const double now = SteadySeconds();
  if (now < std::max(playingUntil_ + kCloseAfterSeconds, nextCheck_)) return;
  // A device that plays slower than its clock says: looked at again a little
  // later, never at every turn.
  if (SDL_GetQueuedAudioSize(device_) != 0) {
    nextCheck_ = now + kCloseAfterSeconds;
    return;
  }
  Close();
}

double SdlSpeaker::SecondsToCloseCheck() const {
  if (device_ == 0) return std::numeric_limits<double>::max();
  return std::max(0.0, std::max(playingUntil_ + kCloseAfterSeconds, nextCheck_) - SteadySeconds());
}

void SdlSpeaker::Play(double frequencyHz, double seconds) {
  if (!(seconds > 0) || !Open()) return;
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(std::int16_t) / sampleRate_;
  // A tone that finds the queue full is merged into the sound still
  // playing: it is not heard apart from it anyway.
  seconds = std::min(seconds, kMostQueuedSeconds - queued);
  if (seconds * sampleRate_ < 1) {
    ++dropped_;
    return;
  }
  const std::vector<std::int16_t> samples = SquareWave(frequencyHz, seconds, sampleRate_, kAmplitude);
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  const double now = SteadySeconds();
  playingUntil_ = std::max(playingUntil_, now) + static_cast<double>(samples.size()) / sampleRate_;
}

void SdlSpeaker::Tone(double frequencyHz, double ticks) {
  // As with BASIC's SOUND, a tone of no length silences what is still playing.
  if (!(ticks > 0)) {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
    playingUntil_ = SteadySeconds();
    return;
  }
  Play(frequencyHz, ticks / kTicksPerSecond);
}

void SdlSpeaker::Bell() { Play(kBellHz, kBellSeconds); }

std::uint32_t SdlSpeaker::QueuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace velk
