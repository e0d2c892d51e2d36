// The recording speaker of the tests stays bounded however long a run plays.
#include "platform/Speaker.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(SpeakerTest, RecordingSpeakerKeepsTheNewestTonesWithinItsBound) {
  RecordingSpeaker speaker;
  const long played = static_cast<long>(RecordingSpeaker::kMaxNotes) * 3 + 7;
  for (long i = 0; i < played; ++i) speaker.Tone(static_cast<double>(i), 1);
  EXPECT_LE(speaker.notes.size(), RecordingSpeaker::kMaxNotes);
  EXPECT_EQ(speaker.toneCount, played);
  EXPECT_EQ(speaker.notes.back().frequencyHz, static_cast<double>(played - 1)) << "the newest tone is kept";
}

// The station's speaker is silent, tones and bells alike, while the sound-off
// setting is on, and follows the setting as it changes.
TEST(SpeakerTest, MutedSpeakerFollowsTheSoundSetting) {
  struct Row {
    const char* name;
    int soundOff;
    bool output;
    std::size_t tones;
    int bells;
  };
  const Row rows[] = {
      {"sound on", 0, true, 1, 1},
      {"sound off", -1, true, 0, 0},
      {"sound on, no output yet", 0, false, 0, 0},
  };
  for (const Row& r : rows) {
    RecordingSpeaker out;
    int soundOff = r.soundOff;
    MutedSpeaker speaker(r.output ? &out : nullptr, &soundOff);
    speaker.Tone(1000, 3);
    speaker.Bell();
    EXPECT_EQ(out.notes.size(), r.tones) << r.name;
    EXPECT_EQ(out.bells, r.bells) << r.name;
    soundOff = soundOff == 0 ? -1 : 0;
    speaker.Tone(1000, 3);
    EXPECT_EQ(out.notes.size(), r.tones + (r.output && soundOff == 0 ? 1 : 0)) << r.name << ": after the toggle";
  }
}

}  // namespace
}  // namespace velk
