#include "core/LineBuffer.h"

namespace velk {

std::optional<std::string> LineBuffer::TakeLine() {
  const std::size_t cr = pending.find('\r');
  if (cr == std::string::npos) return std::nullopt;
  std::string line = pending.substr(0, cr);
  pending.erase(0, cr + 1);
  return line;
}

std::string LineBuffer::TakeAll() {
  std::string all;
  all.swap(pending);
  return all;
}

bool LineBuffer::HasText() const {
  for (char ch : pending) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 || c == 2) return true;
  }
  return false;
}

}  // namespace velk
