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

}  // namespace
}  // namespace velk
