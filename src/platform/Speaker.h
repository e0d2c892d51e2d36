// The PC speaker: tones of a frequency for a number of clock ticks (1/18.2 s)
// and the bell. Where no sound device opens the station stays silent.
#pragma once

#include <cstddef>
#include <vector>

namespace velk {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(double frequencyHz, double ticks) = 0;
  virtual void Bell() = 0;
};

// The speaker the station sounds through. It passes every tone and bell to
// its output unless the operator's sound-off setting (read where the
// settings keep it) is on: no caller checks the setting itself.
class MutedSpeaker : public Speaker {
 public:
  MutedSpeaker(Speaker* output, const int* soundOff) : output_(output), soundOff_(soundOff) {}
  void SetOutput(Speaker* output) { output_ = output; }
  // True while tones are heard (an output, and sound not turned off).
  bool Sounding() const { return output_ != nullptr && !(soundOff_ != nullptr && *soundOff_ != 0); }
  void Tone(double frequencyHz, double ticks) override {
    if (Sounding()) output_->Tone(frequencyHz, ticks);
  }
  void Bell() override {
    if (Sounding()) output_->Bell();
  }

 private:
  Speaker* output_;
  const int* soundOff_;
};

// Plays nothing: a headless station that no test watches.
class SilentSpeaker : public Speaker {
 public:
  void Tone(double, double) override {}
  void Bell() override {}
};

// Remembers what it was asked to play, for tests. It holds the newest
// kMaxNotes tones at most (older ones go in halves), so a long run under a
// flood of packets cannot grow without end; toneCount counts them all.
class RecordingSpeaker : public Speaker {
 public:
  static constexpr std::size_t kMaxNotes = 20000;
  struct Note {
    double frequencyHz;
    double ticks;
  };
  void Tone(double frequencyHz, double ticks) override {
    if (notes.size() >= kMaxNotes) notes.erase(notes.begin(), notes.begin() + kMaxNotes / 2);
    notes.push_back({frequencyHz, ticks});
    ++toneCount;
  }
  void Bell() override { ++bells; }
  std::vector<Note> notes;
  long toneCount = 0;
  int bells = 0;
};

}  // namespace velk
