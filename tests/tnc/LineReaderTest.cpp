/*
 * Checks how bytes from a TNC link become lines, first in the buffer alone and then in the timed
 * read on top of it. The buffer tests feed the same bytes in different pieces and expect the same
 * lines, since a serial read can end anywhere. The timed tests run on a manual clock: a waiter
 * delivers bytes to a fed port at set moments, so time-outs and midnight are reached without real
 * waiting. The clock and the port must be in place before the waiter is made, because it refers to
 * both.
 */
#include "tnc/LineReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Station.h"
#include "TncTestDoubles.h"

namespace velk {
namespace {

using testing::ArrivalWaiter;
using testing::FedPort;

// Takes finished lines until there are none; an unfinished one stays in the buffer for the caller
// to look at.
std::vector<std::string> Drain(LineBuffer& buffer) {
  std::vector<std::string> lines;
  while (auto line = buffer.TakeLine()) lines.push_back(*line);
  return lines;
}

TEST(LineBuffer, SplitAtEveryByteAssemblesTheSameLines) {
  // CR, LF and CR LF each end one line; CR CR is an empty line between.
  const std::string input =
      "N0CALL>VELK:!4903.50N/07201.75W-Hi\r\nW1AW-9>BEACON,RELAY*:beacon\r\r\x02X\rK0AC>APRS:a\nK0AD>APRS:b\n"
      "\nK0AE>APRS:c\r\n\r\ntail";
  // The three empty lines come from CR CR, LF LF and the second of two CR LF pairs. STX is kept,
  // as the buffer itself removes no noise.
  const std::vector<std::string> expected = {"N0CALL>VELK:!4903.50N/07201.75W-Hi", "W1AW-9>BEACON,RELAY*:beacon", "",
                                             "\x02X", "K0AC>APRS:a", "K0AD>APRS:b", "", "K0AE>APRS:c", ""};
  // Both ends are included, so one piece may be empty. The hardest split is between CR and LF: the
  // line is already taken when the LF arrives, and that LF must not give an empty line.
  for (std::size_t split = 0; split <= input.size(); ++split) {
    LineBuffer buffer;
    buffer.Append(input.substr(0, split));
    std::vector<std::string> lines = Drain(buffer);
    buffer.Append(input.substr(split));
    for (auto& l : Drain(buffer)) lines.push_back(l);
    EXPECT_EQ(lines, expected) << "split at byte " << split;
    // Held only looks at the unfinished text, while TakeAll removes it, so the order of these
    // checks matters.
    EXPECT_EQ(buffer.Held(), "tail") << "split at byte " << split;
    EXPECT_EQ(buffer.TakeAll(), "tail");
    EXPECT_TRUE(buffer.Held().empty());
  }
}

TEST(LineBuffer, ALineOverTheBoundIsDroppedWholeInAnySplit) {
  // 510 characters are a line; 511 are dropped whole, and so is a line that
  // has not ended yet but is already too long: none of it ever comes out.
  const std::string longest(kMaxLineChars, 'a');
  const std::string tooLong(kMaxLineChars + 1, 'b');
  const std::string input = "K0A>APRS:x\r" + longest + "\r\n" + tooLong + "\rK0B>APRS:y\n" + std::string(3000, 'c') +
                            "\r\nK0C>APRS:z\r" + std::string(kMaxLineChars + 40, 'd');
  const std::vector<std::string> expected = {"K0A>APRS:x", longest, "K0B>APRS:y", "K0C>APRS:z"};
  // Every byte is tried up to 600, which covers both sides of the end of the 510-character line;
  // after that every 37th keeps the run short.
  for (std::size_t split = 0; split <= input.size(); split += split < 600 ? 1 : 37) {
    LineBuffer buffer;
    buffer.Append(input.substr(0, split));
    std::vector<std::string> lines = Drain(buffer);
    buffer.Append(input.substr(split));
    for (auto& l : Drain(buffer)) lines.push_back(l);
    EXPECT_EQ(lines, expected) << "split at byte " << split;
    // The three are the lines of 511, 3000 and 550 characters. The last has no end yet and is
    // counted already.
    EXPECT_EQ(buffer.TakeDroppedLines(), 3u) << "split at byte " << split;
    EXPECT_EQ(buffer.TakeAll(), "") << "the start of an over-long line, split at byte " << split;
    EXPECT_LE(buffer.Size(), kMaxLineChars);
  }
}

TEST(LineBuffer, ALinkWithoutLineEndsHoldsAtMostALine) {
  LineBuffer buffer;
  for (int i = 0; i < 2000; ++i) {
    buffer.Append(std::string(4096, 'x'));
    ASSERT_LE(buffer.Size(), kMaxLineChars) << "after " << i << " reads";
    ASSERT_FALSE(buffer.TakeLine());
  }
  // About eight million characters without an end are one dropped line, counted once and not once
  // per read.
  EXPECT_EQ(buffer.TakeDroppedLines(), 1u);
  // The first return only ends the dropped line and gives nothing; reading starts again behind it.
  buffer.Append("\rK0A>APRS:after\r");
  EXPECT_EQ(buffer.TakeLine(), "K0A>APRS:after");
}

TEST(LineBuffer, ALineFeedAfterATimedOutReadStillPairsWithItsReturn) {
  LineBuffer buffer;
  buffer.Append("A\r");
  EXPECT_EQ(buffer.TakeLine(), "A");
  // Emptying the buffer must not make it forget that the last byte was a return, or the LF below
  // would give an empty line.
  EXPECT_EQ(buffer.TakeAll(), "");  // a read timed out between the CR and its LF
  buffer.Append("\nB\r");
  EXPECT_EQ(buffer.TakeLine(), "B");
  EXPECT_FALSE(buffer.TakeLine());
}

TEST(LineBuffer, ABacklogFedByteByByteGivesEveryLine) {
  // Many lines held at once, taken while more arrive: every line comes out
  // whole and in order, and the buffer ends empty.
  LineBuffer buffer;
  std::string backlog;
  for (int i = 0; i < 20000; ++i) backlog += "K" + std::to_string(i) + ">APRS:x\r\n";
  buffer.Append(backlog);
  int taken = 0;
  // The 14 characters of the last line arrive one at a time, with up to 500 lines taken before
  // each. That takes 7000 lines while the buffer grows, and the loop below takes the other 13000.
  for (char c : std::string("K-LAST>APRS:y\n")) {
    for (int i = 0; i < 500; ++i) {
      auto line = buffer.TakeLine();
      if (!line) break;
      ASSERT_EQ(*line, "K" + std::to_string(taken) + ">APRS:x");
      ++taken;
    }
    buffer.Append(std::string(1, c));
  }
  while (auto line = buffer.TakeLine()) {
    if (*line == "K-LAST>APRS:y") break;
    ASSERT_EQ(*line, "K" + std::to_string(taken) + ">APRS:x");
    ++taken;
  }
  EXPECT_EQ(taken, 20000);
  EXPECT_EQ(buffer.Size(), 0u);
}

TEST(LineNoise, StripsControlCharactersFromTheStartOnly) {
  struct Row {
    const char* name;
    std::string input, expected;
  };
  // The length 5 is given because the text starts with a zero byte, which would otherwise end it.
  // Literals are split after \x02 because A, B and C would be read as further hexadecimal digits.
  const Row rows[] = {
      {"line feed after the return", "\nK1ABC>VELK:x", "K1ABC>VELK:x"},
      {"several noise bytes", std::string("\x00\x1b\n\x7fK", 5), "\x7fK"},
      {"STX opens a data block and is kept", "\x02" "ABC", "\x02" "ABC"},
      {"noise before STX goes, STX stays", "\n\x01\x02" "ABC", "\x02" "ABC"},
      {"only noise", "\r\n\x01", ""},
      {"empty", "", ""},
      {"leading blank is not noise", " ABC", " ABC"},
      {"a byte above 127 is not noise", "\xC4" "ABC", "\xC4" "ABC"},
      {"control characters inside stay", "A\x01" "B\n", "A\x01" "B\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(StripLineNoise(row.input), row.expected) << row.name;
}


constexpr double kStart = 1000;

class ReadLineTest : public ::testing::Test {
 protected:
  ReadLineTest() {
    s.manualClock.Set(kStart);
    auto owned = std::make_unique<FedPort>();
    // The station owns the port; this pointer only lets a test feed it and holds while the station
    // keeps that port.
    port = owned.get();
    s.radio.port = std::move(owned);
  }
  // A fresh waiter whose arrivals go to the station's port.
  ArrivalWaiter& Arrivals() {
    waiter_ = std::make_unique<ArrivalWaiter>(s.manualClock, *port);
    s.waiter = waiter_.get();
    return *waiter_;
  }
  double Elapsed() const { return s.manualClock.WallSeconds() - kStart; }

  Station s;
  FedPort* port = nullptr;

 private:
  std::unique_ptr<ArrivalWaiter> waiter_;
};

TEST_F(ReadLineTest, AssemblesALineAcrossReadsAndTimesOut) {
  struct Row {
    const char* name;
    std::string first;                      // waiting when the read starts
    std::vector<ArrivalWaiter::Arrival> later;  // wall seconds from the start
    double timeout;
    std::string expectedLine, expectedLeft;
    double expectedElapsed;
  };
  const Row rows[] = {
      {"whole line at once", "K1ABC>VELK:hi\r", {}, 1, "K1ABC>VELK:hi", "", 0},
      {"split across two reads", "K1ABC>VE", {{0.3, "LK:hi\rW2"}}, 1, "K1ABC>VELK:hi", "W2", 0.3},
      {"return then line feed", "A\r\nB\r", {}, 1, "A", "B\r", 0},
      {"a line feed alone ends a line", "A\nB\n", {}, 1, "A", "B\n", 0},
      {"no return within 1 s gives the partial text", "K1ABC>VELK:par", {{0.4, "tial"}}, 1,
       "K1ABC>VELK:partial", "", 1},
      {"nothing at all gives an empty line", "", {}, 1, "", "", 1},
      {"the long read waits 4 s", "AB", {{2.5, "C\r"}}, 4, "ABC", "", 2.5},
      {"a late return misses the short read", "AB", {{2.5, "C\r"}}, 1, "AB", "", 1},
      {"noise at the start is dropped", "\x1b\x01" "K1ABC>VELK:x\r", {}, 1, "K1ABC>VELK:x", "", 0},
  };
  for (const Row& row : rows) {
    // The rows share one station, so clock, buffer and port are all set back; leftovers such as W2
    // would otherwise start the next line.
    s.manualClock.Set(kStart);
    s.radio.rxBuffer = {};
    port->rx = row.first;
    ArrivalWaiter& w = Arrivals();
    for (const auto& a : row.later) w.At(kStart + a.wallSeconds, a.bytes);
    const std::string line = ReadLine(s, row.timeout);
    EXPECT_EQ(line, row.expectedLine) << row.name;
    EXPECT_EQ(s.radio.rxBuffer.Held(), row.expectedLeft) << row.name;
    EXPECT_NEAR(Elapsed(), row.expectedElapsed, 1e-6) << row.name;
    // The clock is manual, so a busy loop would not show in the elapsed time; the number of waits
    // shows it.
    EXPECT_LT(w.waits, 10) << row.name << ": the read must sleep, not spin";
  }
}

TEST_F(ReadLineTest, ALineThatSpansMidnightIsNotCutShort) {
  // 0.4 s before midnight of the clock's first day.
  s.manualClock.Set(86400 - 0.4);
  port->rx = "K1ABC>VELK:across";
  Arrivals().At(86400 + 0.3, " midnight\r");
  EXPECT_EQ(ReadLine(s, 1), "K1ABC>VELK:across midnight");
  EXPECT_TRUE(s.radio.rxBuffer.Held().empty());
}

// A port whose read takes long enough for the time-out to pass meanwhile.
class SlowPort : public FedPort {
 public:
  explicit SlowPort(ManualClock& clock) : clock_(clock) {}
  std::string ReadAll() override {
    // The clock moves 1.2 s before the bytes are handed over, so they arrive after the 1 s limit
    // has passed.
    clock_.Advance(1.2);
    return FedPort::ReadAll();
  }

 private:
  ManualClock& clock_;
};

TEST_F(ReadLineTest, AReturnReadAsTheTimeRunsOutStillEndsTheLine) {
  auto slow = std::make_unique<SlowPort>(s.manualClock);
  slow->rx = "C\rDE";
  // The pointer is taken before ownership moves to the station, and the waiter is made afterwards
  // so that it refers to this port.
  port = slow.get();
  s.radio.port = std::move(slow);
  Arrivals();
  s.radio.rxBuffer.Append("AB");
  EXPECT_EQ(ReadLine(s, 1), "ABC");
  EXPECT_EQ(s.radio.rxBuffer.Held(), "DE");
}

TEST_F(ReadLineTest, WithoutAPortTheReadTimesOutOnTheBuffer) {
  Arrivals();
  // The port is moved out and not destroyed, because the waiter still refers to it; the station is
  // left with none.
  const std::unique_ptr<SerialPort> unplugged = std::move(s.radio.port);
  s.radio.rxBuffer.Append("held");
  EXPECT_EQ(ReadLine(s, 1), "held");
  EXPECT_NEAR(Elapsed(), 1, 1e-6);
}

}  // namespace
}  // namespace velk
