#include "decode/Header.h"

#include "core/Basic.h"

namespace velk {

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (stop > start) parts.emplace_back(text.substr(start, stop - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool IsUsedUpAlias(std::string_view element) {
  for (std::string_view alias : {std::string_view("WIDE"), std::string_view("TRACE")}) {
    if (element.size() == alias.size() + 1 && element.substr(0, alias.size()) == alias &&
        element.back() >= '1' && element.back() <= '7')
      return true;
  }
  return false;
}

bool IsNetworkMarker(std::string_view element) {
  return element == "TCPIP" || (element.size() == 3 && element.substr(0, 2) == "qA");
}

}  // namespace

PacketHeader ParseHeader(std::string_view line, bool aeaHops) {
  PacketHeader h;
  const int gt = Instr(4, line, ">");
  h.sourceLength = gt - 1;
  if (h.sourceLength < 3 || h.sourceLength > 9) return h;
  h.source = Left(line, h.sourceLength);
  if (!h.source.empty() && h.source.back() == '*') h.source.pop_back();
  h.headerEnd = Instr(7, line, ":");
  if (h.headerEnd < 7) {
    h.headerEnd = 0;
    return h;
  }
  h.valid = true;
  const std::string hops = Mid(line, gt + 1, h.headerEnd - gt - 1);
  if (aeaHops) {
    std::vector<std::string> parts = Split(hops, '>');
    if (!parts.empty()) {
      h.destination = parts.back();
      parts.pop_back();
    }
    h.path = std::move(parts);
  } else {
    std::vector<std::string> parts = Split(hops, ',');
    if (!parts.empty()) {
      h.destination = parts.front();
      parts.erase(parts.begin());
    }
    h.path = std::move(parts);
  }
  return h;
}

int DigipeaterHops(const std::vector<std::string>& path) {
  int lastUsed = -1;
  for (int i = 0; i < static_cast<int>(path.size()); ++i) {
    if (!path[static_cast<std::size_t>(i)].empty() && path[static_cast<std::size_t>(i)].back() == '*') lastUsed = i;
  }
  int hops = 0;
  for (int i = 0; i <= lastUsed; ++i) {
    std::string element = path[static_cast<std::size_t>(i)];
    if (!element.empty() && element.back() == '*') element.pop_back();
    if (IsNetworkMarker(element)) break;
    if (i > 0 && IsUsedUpAlias(element)) continue;
    ++hops;
  }
  return hops;
}

}  // namespace velk
