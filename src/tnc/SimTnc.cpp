/*
 * Merges three timed sources into one stream of TNC output: the emulator's own beacons, the
 * capture lines and the echoes of sent frames. Due times are fixed when a line is loaded or a
 * frame is sent, and Pump releases whatever the clock has reached. Pump runs only from
 * BytesWaiting and ReadAll, so output appears when the station polls, while NextEventWall tells it
 * when polling is next worthwhile.
 */
#include "tnc/SimTnc.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/Basic.h"
#include "platform/Clock.h"
#include "platform/StationDir.h"

namespace velk {

namespace {

// "+SECONDS" at the start of a capture line; nullopt when it is no number
// a capture can wait.
std::optional<double> ParseDelay(const std::string& text) {
  // Without this check an empty text would pass as a delay of 0, since strtod stops at its end at
  // once.
  if (text.empty()) return std::nullopt;
  // strtod sets errno on a range error but does not clear it, so an older value would reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "1.5x" is refused; the upper limit is seven days.
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 7 * 86400) {
    return std::nullopt;
  }
  return seconds;
}

}  // namespace

CaptureParse ParseCapture(std::string_view text) {
  CaptureParse result;
  int number = 0;
  for (std::string line : SplitLines(text)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    CaptureLine entry{kDefaultCaptureGapSeconds, line};
    if (line[0] == '+') {
      const std::size_t blank = line.find(' ');
      // In "+2.5 TEXT" the blank is at index 4, so 3 characters after the plus sign are taken:
      // "2.5".
      const std::optional<double> delay =
          ParseDelay(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1));
      if (!delay) {
        result.error = std::to_string(number) + ": the delay is not a number of seconds";
        result.lines.clear();
        return result;
      }
      if (blank == std::string::npos || blank + 1 >= line.size()) {
        result.error = std::to_string(number) + ": a delay without a line";
        result.lines.clear();
        return result;
      }
      entry = {*delay, line.substr(blank + 1)};
    }
    result.lines.push_back(std::move(entry));
  }
  return result;
}

// Delays add up to absolute times: 0.1, 2 and 0.1 fall due 0.1, 2.1 and 2.2 seconds after the
// start. The callback holds this, so the object must stay at its address.
SimTnc::SimTnc(Clock* clock, std::vector<CaptureLine> capture)
    : clock_(clock),
      tnc_(clock, [this](const TncTransmit& frame) { return Transmitted(frame); }),
      capture_(std::move(capture)) {
  double at = clock_->WallSeconds();
  for (const CaptureLine& line : capture_) {
    at += line.delaySeconds;
    captureWall_.push_back(at);
  }
}

double SimTnc::CaptureEndWall() const {
  return captureWall_.empty() ? clock_->WallSeconds() : captureWall_.back();
}

double SimTnc::NextEventWall() const {
  double next = tnc_.NextBeaconWall();
  if (nextCapture_ < captureWall_.size()) next = std::min(next, captureWall_[nextCapture_]);
  if (!echoes_.empty() && echoes_.front().wall < next) next = echoes_.front().wall;
  return next;
}

void SimTnc::Pump() {
  const double now = clock_->WallSeconds();
  tnc_.Tick();
  for (;;) {
    const bool captureDue = nextCapture_ < captureWall_.size() && captureWall_[nextCapture_] <= now;
    const bool echoDue = !echoes_.empty() && echoes_.front().wall <= now;
    if (!captureDue && !echoDue) return;
    // The earlier line goes out first and the capture wins a tie, so a late poll still yields
    // lines in time order.
    if (captureDue && (!echoDue || captureWall_[nextCapture_] <= echoes_.front().wall)) {
      tnc_.OutputLine(capture_[nextCapture_++].text);
    } else {
      tnc_.OutputLine(echoes_.front().text);
      echoes_.erase(echoes_.begin());
    }
  }
}

std::size_t SimTnc::BytesWaiting() {
  Pump();
  return tnc_.OutputSize();
}

std::string SimTnc::ReadAll() {
  Pump();
  return tnc_.TakeOutput();
}

bool SimTnc::Write(std::string_view bytes) {
  received_.append(bytes);
  tnc_.Write(bytes);
  return true;
}

bool SimTnc::Transmitted(const TncTransmit& frame) {
  if (frame.via.empty()) return true;
  TncTransmit heard = frame;
  // The asterisk marks the first digipeater as having repeated the frame; only the copy is
  // changed.
  heard.via[0] += "*";
  const double at = clock_->WallSeconds() + kDigipeatEchoSeconds;
  // Passing over equal times keeps frames sent at the same instant in sending order, and the front
  // stays the earliest.
  auto pos = echoes_.begin();
  while (pos != echoes_.end() && pos->wall <= at) ++pos;
  echoes_.insert(pos, Pending{at, heard.Text()});
  return true;
}

std::unique_ptr<SerialPort> OpenSimTnc(const std::string& file, Clock* clock, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the capture " + file;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CaptureParse capture = ParseCapture(text.str());
  if (!capture.error.empty()) {
    if (error) *error = file + ":" + capture.error;
    return nullptr;
  }
  return std::make_unique<SimTnc>(clock, std::move(capture.lines));
}

}  // namespace velk
