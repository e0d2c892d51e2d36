#include "tnc/TncLog.h"

namespace velk {

std::string TncLogText(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "^M\n";
    } else if (c < 32) {
      out += '^';
      out += static_cast<char>(c + 64);
    } else if (c == 127) {
      out += "^?";
    } else {
      out += ch;
    }
  }
  return out;
}

LoggedSerial::LoggedSerial(std::unique_ptr<SerialPort> inner, std::FILE* log) : inner_(std::move(inner)), log_(log) {
  if (!log_) return;
  inner_->SetWireLog([this](std::string_view text) {
    std::fputs(TncLogText(text).c_str(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
  });
}

bool LoggedSerial::Write(std::string_view bytes) {
  const bool sent = inner_->Write(bytes);
  if (log_) {
    // Bytes that never reached the link are marked, so the log never shows
    // as sent what was not.
    if (!sent) std::fputs("[not sent] ", log_);
    std::fputs(TncLogText(bytes).c_str(), log_);
    std::fflush(log_);
  }
  return sent;
}

}  // namespace velk
