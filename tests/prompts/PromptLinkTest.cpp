// Lines heard while a prompt waits for the operator are taken off the link,
// so a device with a small buffer loses none of them, and reach the tables
// and the packet log in order (intake/Intake.h; tests/intake has the lines
// that wait whole for the main loop).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RunStation.h"
#include "core/Basic.h"
#include "core/Station.h"
#include "prompts/Prompts.h"
#include "stations/Tables.h"
#include "tnc/LineReader.h"

namespace velk {
namespace {

// A TNC whose receive buffer holds only so much: what comes while it is full
// is lost, as with a real TNC that nobody reads.
class SmallBufferTnc : public MemorySerial {
 public:
  static constexpr std::size_t kBufferBytes = 4096;
  void Arrive(std::string_view bytes) {
    const std::size_t room = kBufferBytes - std::min(kBufferBytes, BytesWaiting());
    Feed(bytes.substr(0, room));
    lost += bytes.size() - std::min(room, bytes.size());
  }
  std::size_t lost = 0;
};

std::string Call(int n) { return "K" + std::to_string(n % 40) + "TST"; }
std::string Line(int n) { return Call(n) + ">APRS:>Status number " + std::to_string(n) + "\r"; }

// Each wait of the prompt lets a little time pass and a burst of lines
// arrive; once all have come, the operator answers.
class FeedWhileWaiting : public Waiter {
 public:
  FeedWhileWaiting(Station& s, SmallBufferTnc& tnc, int lines) : s_(s), tnc_(tnc), lines_(lines) {}
  void WaitUntil(MonoTime deadline) override {
    s_.manualClock.AdvanceTo(std::min(deadline, s_.Mono() + 0.1));
    for (int i = 0; i < 50 && sent_ < lines_; ++i) tnc_.Arrive(Line(++sent_));
    if (sent_ == lines_) {
      if (!answered_) s_.keys.Push("\r");
      answered_ = true;
    }
  }
  int sent_ = 0;

 private:
  Station& s_;
  SmallBufferTnc& tnc_;
  int lines_;
  bool answered_ = false;
};

TEST(PromptLink, LinesHeardBehindAPromptAreTakenInOrderAndNoneLost) {
  struct Row {
    const char* name;
    int lines;
  };
  const Row rows[] = {{"a short burst", 120}, {"a few thousand lines", 3000}};
  for (const Row& r : rows) {
    Station s;
    // A log ring long enough for every line of the run.
    SizeTables(s.tables, r.lines + 10);
    s.cfg.tncPortOn = -1;
    auto port = std::make_unique<SmallBufferTnc>();
    SmallBufferTnc& tnc = *port;
    s.radio.port = std::move(port);
    FeedWhileWaiting feed(s, tnc, r.lines);
    s.waiter = &feed;
    EXPECT_EQ(MenuPrompt(s, "CONTROLS: Alarm, Log"), "") << r.name;
    EXPECT_EQ(feed.sent_, r.lines) << r.name;
    EXPECT_EQ(tnc.lost, 0u) << r.name << ": the link was not read while the prompt waited";

    // The station texts were taken in while the prompt waited: nothing is
    // left for the main loop but the screen's catching up.
    EXPECT_TRUE(s.tnc.heldLines.empty()) << r.name;
    s.waiter = &s.jumpWaiter;
    int turns = 0;
    while ((!s.tnc.heldLines.empty() || tnc.BytesWaiting() > 0 || s.intake.pending) && turns < 10000) {
      LoopTurn(s);
      ++turns;
    }
    ASSERT_LT(turns, 10000) << r.name;
    std::vector<std::string> logged;
    for (int i = 1; i <= s.tables.allCount; ++i) logged.push_back(RTrim(s.tables.AllLog[static_cast<std::size_t>(i)]));
    ASSERT_EQ(logged.size(), static_cast<std::size_t>(r.lines)) << r.name;
    for (int n = 1; n <= r.lines; ++n) {
      const std::string& line = logged[static_cast<std::size_t>(n - 1)];
      EXPECT_NE(line.find("Status number " + std::to_string(n)), std::string::npos)
          << r.name << ": log line " << n << " is " << line;
      if (line.find("Status number " + std::to_string(n)) == std::string::npos) break;
    }
    for (int n = r.lines - 39; n <= r.lines; ++n) {
      EXPECT_TRUE(FindBeacon(s.tables, Call10(Call(n)))) << r.name << ": " << Call(n) << " is not in the tables";
    }
  }
}

}  // namespace
}  // namespace velk
