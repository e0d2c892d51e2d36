// Speaker tones and the bell on the sound card.
#include "platform/sdl/SdlSpeaker.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

constexpr std::int16_t kAmplitude = 6000;  // about -15 dB: a beep, not a blast
// No single tone is held longer than this; the PC allowed over an hour, which
// would only fill memory with samples nobody waits to hear.
constexpr double kLongestToneSeconds = 30;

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

SdlSpeaker::SdlSpeaker() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // No callback: tones are queued, and SDL converts from our format if the
  // device wants another.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 0);
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Play(double frequencyHz, double seconds) {
  if (device_ == 0) return;
  const std::vector<std::int16_t> samples = SquareWave(frequencyHz, seconds, sampleRate_, kAmplitude);
  if (samples.empty()) return;
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

void SdlSpeaker::Tone(double frequencyHz, double ticks) {
  // As with BASIC's SOUND, a tone of no length silences what is still playing.
  if (!(ticks > 0)) {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
    return;
  }
  Play(frequencyHz, ticks / kTicksPerSecond);
}

void SdlSpeaker::Bell() { Play(kBellHz, kBellSeconds); }

std::uint32_t SdlSpeaker::QueuedBytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace velk
