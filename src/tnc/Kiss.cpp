/*
 * Frames bytes for a KISS TNC and takes its stream apart again. KissEncode builds one frame, and
 * KissParameterFrames chains five of them from the values ParseKissParameters reads. On the
 * receiving side Feed unescapes bytes into current_, EndFrame queues finished data frames, and
 * TakeFrame hands them out in order of arrival. The decoder keeps its state between calls, so a
 * frame or an escape pair may be split anywhere.
 */
#include "tnc/Kiss.h"

#include <cctype>
#include <cstdlib>

namespace velk {

std::string KissEncode(int port, int command, std::string_view data) {
  std::string out;
  out.reserve(data.size() + 8);
  out += static_cast<char>(kiss::kFend);
  // Port 2 with command 1 gives 0x21.
  out += static_cast<char>(((port & 0x0F) << 4) | (command & 0x0F));
  for (char ch : data) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == kiss::kFend) {
      out += static_cast<char>(kiss::kFesc);
      out += static_cast<char>(kiss::kTfend);
    } else if (c == kiss::kFesc) {
      out += static_cast<char>(kiss::kFesc);
      out += static_cast<char>(kiss::kTfesc);
    } else {
      out += ch;
    }
  }
  out += static_cast<char>(kiss::kFend);
  return out;
}

void KissDecoder::EndFrame() {
  // Back-to-back FENDs make empty frames: they only mark the start.
  if (!current_.empty() && !broken_) {
    const auto type = static_cast<unsigned char>(current_[0]);
    if (type == kiss::kReturn) {
      ++counts_.otherCommands;
    } else if ((type & 0x0F) != kiss::kData) {
      ++counts_.otherCommands;
    } else if (current_.size() > 1) {
      // The type byte is removed here, so data starts with the first address byte. A data frame
      // holding nothing but its type byte is dropped uncounted.
      ready_.push_back({type >> 4, kiss::kData, current_.substr(1)});
      ++counts_.frames;
    }
  }
  current_.clear();
  escaped_ = false;
  broken_ = false;
}

void KissDecoder::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == kiss::kFend) {
      // One FEND both closes a frame and opens the next, so frames sharing a single FEND are still
      // separated.
      if (inFrame_) EndFrame();
      inFrame_ = true;
      current_.clear();
      broken_ = false;
      escaped_ = false;
      continue;
    }
    if (!inFrame_ || broken_) continue;  // bytes before the first FEND are line noise
    if (escaped_) {
      escaped_ = false;
      if (c == kiss::kTfend) {
        current_ += static_cast<char>(kiss::kFend);
      } else if (c == kiss::kTfesc) {
        current_ += static_cast<char>(kiss::kFesc);
      } else {
        // The rest of the frame is skipped up to the next FEND, where EndFrame discards what was
        // gathered.
        broken_ = true;
        ++counts_.badEscapes;
        continue;
      }
    } else if (c == kiss::kFesc) {
      escaped_ = true;
      continue;
    } else {
      current_ += ch;
    }
    // The size includes the type byte, so at most 1023 data bytes pass.
    if (current_.size() > kMaxFrameBytes) {
      broken_ = true;
      ++counts_.oversize;
      current_.clear();
    }
  }
}

// Call only when HasFrame() is true; front() on an empty queue is undefined.
KissFrame KissDecoder::TakeFrame() {
  KissFrame frame = std::move(ready_.front());
  ready_.pop_front();
  return frame;
}

KissParameters ParseKissParameters(std::string_view text, std::string* problems) {
  KissParameters p;
  std::size_t start = 0;
  int number = 0;
  auto note = [&](const std::string& what) {
    if (!problems) return;
    if (!problems->empty()) *problems += "; ";
    *problems += "line " + std::to_string(number) + ": " + what;
  };
  // The last line may lack a line end: end is then text.size(), and start moves one past it, which
  // stops the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    ++number;
    std::string name, value;
    std::size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Only the first two words count; anything after the value is ignored.
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i++])));
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) value += line[i++];
    if (name.empty() || name[0] == '*' || name[0] == '#') continue;
    int* target = nullptr;
    if (name == "TXDELAY") target = &p.txDelay;
    if (name == "PERSIST" || name == "PERSISTENCE") target = &p.persist;
    if (name == "SLOTTIME") target = &p.slotTime;
    if (name == "TXTAIL") target = &p.txTail;
    if (name == "FULLDUP" || name == "FULLDUPLEX") target = &p.fullDuplex;
    if (!target) {
      note("unknown parameter " + name);
      continue;
    }
    char* stop = nullptr;
    const long v = std::strtol(value.c_str(), &stop, 10);
    // "30x" fails because stop rests on the 'x'. A number too big for long comes back as the
    // largest long and fails the range check.
    if (value.empty() || *stop != '\0' || v < 0 || v > 255) {
      note(name + " wants a number 0-255");
      continue;
    }
    *target = static_cast<int>(v);
  }
  return p;
}

std::string KissParameterFrames(const KissParameters& p, int port) {
  // Values of 0-255 fit the single data byte. KissEncode escapes them where needed: 192 is 0xC0, a
  // FEND, and goes out as 0xDB 0xDC.
  auto one = [&](int command, int value) { return KissEncode(port, command, std::string(1, static_cast<char>(value))); };
  return one(kiss::kTxDelay, p.txDelay) + one(kiss::kPersistence, p.persist) + one(kiss::kSlotTime, p.slotTime) +
         one(kiss::kTxTail, p.txTail) + one(kiss::kFullDuplex, p.fullDuplex);
}

}  // namespace velk
