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
