// The named configuration items and their reader and writer.
#include "files/ConfigItems.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Basic.h"
#include "stations/TableState.h"
#include "platform/Serial.h"

namespace velk {

namespace {

// The table size: a number in the range the tables take; anything else
// keeps what was set.
ConfigAccessor StationsHeld() {
  return {[](const Settings& c) { return std::to_string(c.stationsHeld); },
          [](Settings& c, std::string_view text) {
            const std::optional<int> n = ParseConfigInt(text);
            if (!n || *n < kMinStations || *n > kMaxStations) return false;
            c.stationsHeld = *n;
            return true;
          }};
}

// The TNC link by name, as --tnc takes it ("kiss-tcp:HOST:PORT", ...). A
// network passcode is a secret and is never kept in the file: a name that
// carries one is stored without it. A name that is no link is refused.
ConfigAccessor TncLink() {
  return {[](const Settings& c) { return c.link; },
          [](Settings& c, std::string_view text) {
            const std::string name = RTrim(LTrim(std::string(text)));
            if (name.empty()) {
              c.link.clear();
              return true;
            }
            std::optional<LinkSpec> spec = ParseLinkSpec(name, 9600);
            if (!spec || spec->kind == LinkSpec::Kind::Script) return false;
            // The simulated TNC replays the shipped traffic ("sim") or a
            // capture named by its full path: a relative one would change
            // with the folder the program is started from.
            if (spec->kind == LinkSpec::Kind::Sim && !spec->file.empty() && spec->file[0] != '/') return false;
            spec->passcode.clear();
            // A feed kept here by an older program is the feed beside the radio now.
            if (spec->kind == LinkSpec::Kind::Feed) {
              c.link.clear();
              if (c.feedLink.empty()) c.feedLink = spec->Display();
              return true;
            }
            c.link = spec->kind == LinkSpec::Kind::None ? "" : spec->Display();
            return true;
          }};
}

// The network feed by name ("net:HOST:PORT"), never with its passcode.
ConfigAccessor FeedLinkItem() {
  return {[](const Settings& c) { return c.feedLink; },
          [](Settings& c, std::string_view text) {
            const std::string name = RTrim(LTrim(std::string(text)));
            if (name.empty() || Upper(name) == "NONE") {
              c.feedLink.clear();
              return true;
            }
            std::optional<LinkSpec> spec = ParseLinkSpec(name, 0);
            if (!spec || spec->kind != LinkSpec::Kind::Feed) return false;
            spec->passcode.clear();
            c.feedLink = spec->Display();
            return true;
          }};
}

// The call the feed logs in with (a gateway often uses its own SSID);
// blank: the own call. Only a call: it goes into the login line.
ConfigAccessor FeedCall() {
  return {[](const Settings& c) { return c.feedCall; },
          [](Settings& c, std::string_view text) {
            const std::string call = Upper(RTrim(LTrim(std::string(text))));
            if (!call.empty() && !IsOwnCallsign(call)) return false;
            c.feedCall = call;
            return true;
          }};
}

// A path of calls and aliases, "WIDE1-1" or "WIDE1-1,WIDE2-1"; blank: none.
ConfigAccessor GatePath() {
  return {[](const Settings& c) { return c.gatePath; },
          [](Settings& c, std::string_view text) {
            const std::string path = Upper(RTrim(LTrim(std::string(text))));
            if (path.size() > 40) return false;
            for (char ch : path) {
              if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != ',') return false;
            }
            c.gatePath = path;
            return true;
          }};
}

// The filter the feed's login asks for, as the server reads it; blank: the
// range filter. Only what a filter holds: no line end could reach the login.
ConfigAccessor FeedFilter() {
  return {[](const Settings& c) { return c.feedFilter; },
          [](Settings& c, std::string_view text) {
            const std::string filter = RTrim(LTrim(std::string(text)));
            if (filter.size() > 200) return false;
            for (char ch : filter) {
              if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) return false;
            }
            c.feedFilter = filter;
            return true;
          }};
}

ConfigAccessor KissPort() {
  return {[](const Settings& c) { return std::to_string(c.kissPort); },
          [](Settings& c, std::string_view text) {
            const std::optional<int> n = ParseConfigInt(text);
            if (!n || *n < 0 || *n > 15) return false;
            c.kissPort = *n;
            return true;
          }};
}

ConfigAccessor FeedRange() {
  return {[](const Settings& c) { return std::to_string(c.feedRangeKm); },
          [](Settings& c, std::string_view text) {
            const std::optional<int> n = ParseConfigInt(text);
            if (!n || *n < 1 || *n > 20000) return false;
            c.feedRangeKm = *n;
            return true;
          }};
}

// The table of named items. Keep each name for good once a file may hold it:
// a renamed item reads as unknown and its value is lost to the setting.
const std::vector<ConfigItem>& Table() {
  static const std::vector<ConfigItem> items = {
      // {"NAME", &Settings::field, "default"},
      {"STATIONS", StationsHeld(), "78"},
      {"TODAYS_FORMS", &Settings::todaysForms, "1"},
      {"HOP_FILTER", &Settings::hopFilter, "1"},
      {"TNC_LINK", TncLink(), ""},
      {"KISS_PORT", KissPort(), "0"},
      {"FEED_RANGE_KM", FeedRange(), "100"},
      {"FEED_LINK", FeedLinkItem(), ""},
      {"FEED_FILTER", FeedFilter(), ""},
      {"FEED_CALL", FeedCall(), ""},
      {"IGATE", &Settings::igate, "0"},
      {"GATE_PATH", GatePath(), "WIDE1-1"},
  };
  return items;
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

template <class T>
bool Store(std::optional<T> value, T& out) {
  if (!value) return false;
  out = *value;
  return true;
}

std::string DoubleText(double x) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A text value as one line: a line end would end the item early.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

const ConfigItem* FindItem(std::span<const ConfigItem> items, std::string_view name) {
  const std::string wanted = Upper(TrimBlanks(name));
  for (const ConfigItem& item : items) {
    if (item.name == wanted) return &item;
  }
  return nullptr;
}

}  // namespace

std::span<const ConfigItem> ConfigItems() { return Table(); }

void SetConfigItemDefaults(Settings& c, std::span<const ConfigItem> items) {
  for (const ConfigItem& item : items) SetConfigItem(c, item, item.defaultValue);
}

std::optional<bool> ParseConfigBool(std::string_view text) {
  const std::string t = Upper(TrimBlanks(text));
  if (t == "1" || t == "-1" || t == "YES" || t == "ON" || t == "TRUE") return true;
  if (t == "0" || t == "NO" || t == "OFF" || t == "FALSE") return false;
  return std::nullopt;
}

std::optional<int> ParseConfigInt(std::string_view text) {
  const std::string t = TrimBlanks(text);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<double> ParseConfigDouble(std::string_view text) {
  const std::string t = TrimBlanks(text);
  const char* first = t.data();
  const char* last = t.data() + t.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool SetConfigItem(Settings& c, const ConfigItem& item, std::string_view value) {
  struct Setter {
    Settings& c;
    std::string_view value;
    bool operator()(bool Settings::*f) const { return Store(ParseConfigBool(value), c.*f); }
    bool operator()(int Settings::*f) const { return Store(ParseConfigInt(value), c.*f); }
    bool operator()(double Settings::*f) const { return Store(ParseConfigDouble(value), c.*f); }
    bool operator()(std::string Settings::*f) const {
      c.*f = OneLine(value);
      return true;
    }
    bool operator()(const ConfigAccessor& a) const { return a.set(c, value); }
  };
  return std::visit(Setter{c, value}, item.field);
}

std::string ConfigItemValue(const Settings& c, const ConfigItem& item) {
  struct Getter {
    const Settings& c;
    std::string operator()(bool Settings::*f) const { return c.*f ? "1" : "0"; }
    std::string operator()(int Settings::*f) const { return std::to_string(c.*f); }
    std::string operator()(double Settings::*f) const { return DoubleText(c.*f); }
    std::string operator()(std::string Settings::*f) const { return OneLine(c.*f); }
    std::string operator()(const ConfigAccessor& a) const { return OneLine(a.get(c)); }
  };
  return std::visit(Getter{c}, item.field);
}

void ReadConfigItems(Settings& c, std::span<const std::string> lines, std::span<const ConfigItem> items) {
  SetConfigItemDefaults(c, items);
  c.unknownConfigLines.clear();
  for (const std::string& line : lines) {
    if (TrimBlanks(line).empty()) continue;
    const std::size_t eq = line.find('=');
    const ConfigItem* item = eq == std::string::npos ? nullptr : FindItem(items, line.substr(0, eq));
    if (item == nullptr) {
      c.unknownConfigLines.push_back(OneLine(line));
      continue;
    }
    // A value that cannot be read leaves the setting as it was (its default
    // or an earlier line of the same name).
    SetConfigItem(c, *item, std::string_view(line).substr(eq + 1));
  }
}

std::string ConfigItemsText(const Settings& c, std::span<const ConfigItem> items) {
  std::string text;
  for (const ConfigItem& item : items) {
    text += std::string(item.name) + "=" + ConfigItemValue(c, item) + "\r\n";
  }
  for (const std::string& line : c.unknownConfigLines) text += OneLine(line) + "\r\n";
  return text;
}

}  // namespace velk
