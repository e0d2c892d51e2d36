#include "decode/Header.h"

#include <algorithm>

#include "core/Basic.h"

namespace velk {

namespace {

constexpr std::size_t kMaxTraceElement = 36;

// Empty pieces are dropped: "A,,B" gives A and B, and an empty text gives an empty list.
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

// The size test admits exactly one digit after the name, so "WIDE2" matches but "WIDE" and
// "WIDE2-1" do not.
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

bool IsCallCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Kantronics TNCs print the frame type after the hops ("APRS,WIDE1-1 <UI R>"):
// it is the TNC's note, not part of a call.
std::string_view WithoutFrameNote(std::string_view hops) {
  const std::size_t open = hops.rfind(" <");
  if (open != std::string_view::npos && !hops.empty() && hops.back() == '>') return hops.substr(0, open);
  return hops;
}

// What the network writes after its "qA?" marker: the gateway, then the
// servers the line went through (names longer than a call, hex addresses).
// Not calls, but still one element each: letters, digits and dashes.
bool WellFormedTraceElement(std::string_view element) {
  if (!element.empty() && element.back() == '*') element.remove_suffix(1);
  if (element.empty() || element.size() > kMaxTraceElement) return false;
  for (char c : element) {
    if (!IsCallCharacter(c) && c != '-') return false;
  }
  return true;
}

bool AllWellFormed(std::string_view hops, char separator) {
  std::size_t start = 0;
  bool afterMarker = false;
  while (true) {
    const std::size_t end = hops.find(separator, start);
    std::string_view element = hops.substr(start, end == std::string_view::npos ? end : end - start);
    if (afterMarker ? !WellFormedTraceElement(element) : !WellFormedCall(element, true)) return false;
    if (!element.empty() && element.back() == '*') element.remove_suffix(1);
    if (element.size() == 3 && element.substr(0, 2) == "qA") afterMarker = true;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

int SourceEnd(std::string_view line) { return Instr(2, line, ">"); }

int HeaderColonFrom(int sourceLength) { return std::min(7, sourceLength + 3); }

bool WellFormedCall(std::string_view call, bool starAllowed) {
  if (starAllowed && !call.empty() && call.back() == '*') call.remove_suffix(1);
  const std::size_t dash = call.find('-');
  const std::string_view base = call.substr(0, dash);
  if (base.empty() || base.size() > 9) return false;
  for (char c : base) {
    if (!IsCallCharacter(c)) return false;
  }
  if (dash == std::string_view::npos) return true;
  // A second "-" falls into this part and is refused by the length or the character test.
  const std::string_view ssid = call.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2) return false;
  for (char c : ssid) {
    if (!IsCallCharacter(c)) return false;
  }
  return true;
}

PacketHeader ParseHeader(std::string_view line, bool aeaHops) {
  PacketHeader h;
  const int gt = SourceEnd(line);
  h.sourceLength = gt - 1;
  if (h.sourceLength < 1 || h.sourceLength > 9) return h;
  h.source = Left(line, h.sourceLength);
  if (!h.source.empty() && h.source.back() == '*') h.source.pop_back();
  const int from = HeaderColonFrom(h.sourceLength);
  h.headerEnd = Instr(from, line, ":");
  if (h.headerEnd < from) {
    h.headerEnd = 0;
    return h;
  }
  h.valid = true;
  const std::string_view hops = line.substr(static_cast<std::size_t>(gt), static_cast<std::size_t>(h.headerEnd - gt - 1));
  const std::string_view calls = WithoutFrameNote(hops);
  // Trailing blanks pad a source to its field (the station's own waypoint
  // lines, "CAMP >VELK:") and read as the same call; blanks inside do not.
  h.wellFormed = WellFormedCall(RTrim(h.source), false);
  if (aeaHops) {
    h.wellFormed = h.wellFormed && AllWellFormed(calls, '>');
    // The destination is the last hop: no "*" there.
    const std::size_t last = calls.rfind('>');
    h.wellFormed = h.wellFormed && WellFormedCall(calls.substr(last == std::string_view::npos ? 0 : last + 1), false);
  } else {
    const std::size_t comma = calls.find(',');
    h.wellFormed = h.wellFormed && WellFormedCall(calls.substr(0, comma), false) &&
                   (comma == std::string_view::npos || AllWellFormed(calls.substr(comma + 1), ','));
  }
  if (aeaHops) {
    std::vector<std::string> parts = Split(hops, '>');
    if (!parts.empty()) {
      h.destination = parts.back();
      parts.pop_back();
    }
    h.path = std::move(parts);
  } else {
    // The destination, then the path: split in place (this runs for every line heard).
    h.path.reserve(8);
    bool first = true;
    for (std::size_t start = 0; start <= hops.size();) {
      const std::size_t end = std::min(hops.find(',', start), hops.size());
      if (end > start) {
        if (first) h.destination = std::string(hops.substr(start, end - start));
        else h.path.emplace_back(hops.substr(start, end - start));
        first = false;
      }
      start = end + 1;
    }
  }
  return h;
}

int DigipeaterHops(const std::vector<std::string>& path) {
  // The last "*" decides: elements before it count as used even without a mark of their own.
  int lastUsed = -1;
  for (int i = 0; i < static_cast<int>(path.size()); ++i) {
    if (!path[static_cast<std::size_t>(i)].empty() && path[static_cast<std::size_t>(i)].back() == '*') lastUsed = i;
  }
  int hops = 0;
  for (int i = 0; i <= lastUsed; ++i) {
    std::string element = path[static_cast<std::size_t>(i)];
    if (!element.empty() && element.back() == '*') element.pop_back();
    if (IsNetworkMarker(element)) break;
    // For "DIGI*,WIDE2*" the alias at index 1 is skipped and the result is 1; a path of "WIDE2*"
    // alone also gives 1, because index 0 has no earlier element to belong to.
    if (i > 0 && IsUsedUpAlias(element)) continue;
    ++hops;
  }
  return hops;
}

}  // namespace velk
