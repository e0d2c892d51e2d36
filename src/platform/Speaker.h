// The PC speaker: tones of a frequency for a number of clock ticks (1/18.2 s)
// and the bell. Where no sound device opens the station stays silent.
#pragma once

#include <vector>

namespace velk {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(double frequencyHz, double ticks) = 0;
  virtual void Bell() = 0;
};

// Remembers what it was asked to play; the headless station and tests use it.
class RecordingSpeaker : public Speaker {
 public:
  struct Note {
    double frequencyHz;
    double ticks;
  };
  void Tone(double frequencyHz, double ticks) override { notes.push_back({frequencyHz, ticks}); }
  void Bell() override { ++bells; }
  std::vector<Note> notes;
  int bells = 0;
};

}  // namespace velk
