#include "tnc/LineReader.h"

#include <algorithm>

#include "core/CoreContext.h"

namespace velk {

namespace {
constexpr double kMinSleepSeconds = 0.001;
}

std::string StripLineNoise(std::string line) {
  std::size_t drop = 0;
  while (drop < line.size()) {
    const auto c = static_cast<unsigned char>(line[drop]);
    if (c >= 32 || c == 2) break;
    ++drop;
  }
  line.erase(0, drop);
  return line;
}

std::string ReadLine(LinkContext s, double timeoutSeconds, bool* ended) {
  if (ended) *ended = true;
  LineBuffer& rx = s.radio.rxBuffer;
  s.tnc.lineTimeout = timeoutSeconds;
  // Measured on the monotonic clock, which never jumps: a GPS time lock may
  // set the station's clock back hours while a line is being read.
  const MonoTime start = s.Mono();
  std::string line;
  for (;;) {
    const double waited = s.Mono() - start;
    if (waited >= timeoutSeconds) {
      // Bytes taken in just before the time ran out may have ended the line:
      // it is still one line, not run together with the start of the next.
      if (auto complete = rx.TakeLine()) {
        line = std::move(*complete);
      } else {
        line = rx.TakeAll();
        if (ended) *ended = false;
      }
      break;
    }
    if (auto complete = rx.TakeLine()) {
      line = std::move(*complete);
      break;
    }
    if (s.radio.port && s.radio.port->BytesWaiting() > 0) {
      const std::string bytes = s.radio.port->ReadAll();
      if (!bytes.empty()) {
        rx.Append(bytes);
        continue;
      }
    }
    // Nothing new: sleep until bytes may have arrived or the time is up. The
    // floor keeps a waiter that moves simulated time from being asked for a
    // step too small to change the clock.
    Sleep(*s.waiter, s.clock, std::max(timeoutSeconds - waited, kMinSleepSeconds));
  }
  return StripLineNoise(std::move(line));
}

namespace {


bool CallCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

void Hold(LinkContext s, std::string line) {
  if (s.tnc.heldLines.size() >= kMaxHeldLines) {
    s.tnc.heldLines.pop_front();
    ++s.tnc.heldLinesDropped;
  }
  s.tnc.heldLines.push_back(std::move(line));
}

// Text a TNC prints as a prompt: words and the marks after them ("cmd:",
// "cmd:cmd:" when two prompts came without a line end between, "CMD: "),
// never digits, so a reply that carries a position or a call is not one.
bool PromptCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ':' || c == '>' || c == ' ' || c == '*';
}

// Where a frame starts after prompt text run together with it, or npos.
std::size_t FrameAfterPrompt(std::string_view line) {
  constexpr std::size_t kLongestPrompt = 64;
  for (std::size_t at = 1; at < line.size() && at <= kLongestPrompt; ++at) {
    if (!PromptCharacter(line[at - 1])) return std::string_view::npos;
    if (!CallCharacter(line[at - 1]) && IsMonitoredLine(line.substr(at))) return at;
  }
  return std::string_view::npos;
}

// A frame run together with the prompts before it is held; the reply is the
// prompt text. A line still arriving (the read ran out of time) is not
// held: the frame's start goes back to the buffer to be completed.
std::string SplitOffFrame(LinkContext s, std::string line, bool ended = true) {
  const std::size_t at = FrameAfterPrompt(line);
  if (at == std::string::npos) return line;
  if (ended) {
    Hold(s, line.substr(at));
  } else {
    s.radio.rxBuffer.Append(std::string_view(line).substr(at));
  }
  line.resize(at);
  return line;
}

}  // namespace

bool IsMonitoredLine(std::string_view line) {
  const std::size_t gt = line.find('>');
  const std::size_t colon = line.find(':');
  if (gt == std::string_view::npos || colon == std::string_view::npos || gt == 0 || gt > 9 || colon < gt + 2) {
    return false;
  }
  for (std::size_t i = 0; i < gt; ++i) {
    if (!CallCharacter(line[i])) return false;
  }
  return CallCharacter(line[gt + 1]);
}

std::string ReadTncReply(LinkContext s, double timeoutSeconds) {
  const MonoTime start = s.Mono();
  for (;;) {
    const double left = timeoutSeconds - (s.Mono() - start);
    bool ended = true;
    std::string line = ReadLine(s, std::max(left, kMinSleepSeconds), &ended);
    if (!IsMonitoredLine(line)) return SplitOffFrame(s, std::move(line), ended);
    if (ended) {
      Hold(s, std::move(line));
    } else {
      // The start of a frame whose end is still on its way: it waits in the
      // buffer for the decoder, whole, rather than being taken cut.
      s.radio.rxBuffer.Append(line);
      return "";
    }
    if (s.Mono() - start >= timeoutSeconds) return "";
  }
}

namespace {

// One link's complete lines into `held`; `monitoredOnly`: what is no packet
// (a feed's link prints nothing else the station wants) is left out.
std::size_t HoldFrom(StationLink& link, std::deque<std::string>& held, bool monitoredOnly) {
  std::size_t taken = 0;
  // A full hold leaves the rest where it is (in the port and the system's
  // buffers): nothing is dropped here, the link only waits.
  while (held.size() < kMaxHeldLines) {
    std::optional<std::string> line = TakeWaitingLine(link, monitoredOnly);
    if (!line) break;
    held.push_back(std::move(*line));
    ++taken;
  }
  return taken;
}

}  // namespace

std::optional<std::string> TakeWaitingLine(StationLink& link, bool monitoredOnly) {
  LineBuffer& rx = link.rxBuffer;
  for (;;) {
    if (std::optional<std::string> line = rx.TakeLine()) {
      std::string text = StripLineNoise(std::move(*line));
      if (monitoredOnly && !IsMonitoredLine(text)) continue;
      return text;
    }
    if (!link.port || link.port->BytesWaiting() == 0) return std::nullopt;
    const std::string bytes = link.port->ReadAll();
    if (bytes.empty()) return std::nullopt;
    rx.Append(bytes);
  }
}

std::size_t HoldLinesWhileWaiting(LinkContext s) {
  return HoldFrom(s.radio, s.tnc.heldLines, false) + HoldFrom(s.feed, s.feed.heldLines, true);
}

void DiscardTncReplies(LinkContext s) {
  LineBuffer& rx = s.radio.rxBuffer;
  if (s.radio.port && s.radio.port->BytesWaiting() > 0) rx.Append(s.radio.port->ReadAll());
  while (std::optional<std::string> line = rx.TakeLine()) {
    std::string text = StripLineNoise(std::move(*line));
    if (IsMonitoredLine(text)) {
      Hold(s, std::move(text));
    } else {
      SplitOffFrame(s, std::move(text));
    }
  }
  // What is left has no line end yet: prompts, or the start of a frame
  // (perhaps after prompts).
  const std::string tail = StripLineNoise(std::string(rx.Held()));
  const std::size_t at = IsMonitoredLine(tail) ? 0 : FrameAfterPrompt(tail);
  const std::string_view frame = std::string_view(tail).substr(at == std::string::npos ? tail.size() : at);
  if (!IsMonitoredLine(frame)) {
    rx.TakeAll();
  } else if (frame.size() != tail.size() || tail.size() != rx.Size()) {
    rx.TakeAll();
    rx.Append(frame);
  }
}

}  // namespace velk
