// The named items of the configuration file. The file's first 45 lines have
// fixed places; every setting added since follows them as `NAME=value`, one
// a line, so a new setting never moves an old one and an older or newer
// program can read the file. A missing item takes its default, a value that
// cannot be read keeps the default, and a line this program does not know is
// kept as it is and written back, in its order, on the next save.
//
// Adding a setting: give it a field in core/Settings.h and a row in the
// table in ConfigItems.cpp; nothing else reads or writes these lines.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Settings.h"

namespace velk {

// For a setting that is no single field (or wants its own text form): turns
// it into the value text and back; Set returns false when it refuses a text.
struct ConfigAccessor {
  std::string (*get)(const Settings&);
  bool (*set)(Settings&, std::string_view);
};

using ConfigField = std::variant<bool Settings::*, int Settings::*, double Settings::*,
                                 std::string Settings::*, ConfigAccessor>;

struct ConfigItem {
  std::string_view name;          // capitals, digits and '_'
  ConfigField field;
  std::string_view defaultValue;  // in the form the file holds it
};

// The station's table, in the order the items are written.
std::span<const ConfigItem> ConfigItems();

// Every named item to its default.
void SetConfigItemDefaults(Settings& c, std::span<const ConfigItem> items = ConfigItems());

// The value texts of the kinds: nullopt when the text is no such value.
std::optional<bool> ParseConfigBool(std::string_view text);
std::optional<int> ParseConfigInt(std::string_view text);
std::optional<double> ParseConfigDouble(std::string_view text);

// One item from its value text; false (and the setting unchanged) when the
// text is no value of the item's kind. Booleans read 1/0, -1 (the file's
// own "on"), YES/NO, ON/OFF, TRUE/FALSE; numbers must be whole and finite.
bool SetConfigItem(Settings& c, const ConfigItem& item, std::string_view value);
// The value text the file holds for an item.
std::string ConfigItemValue(const Settings& c, const ConfigItem& item);

// Reads the lines that follow the fixed part: each item first to its
// default, then the values found (the last one of a name wins). Lines of
// names not in the table go to c.unknownConfigLines, in order.
void ReadConfigItems(Settings& c, std::span<const std::string> lines,
                     std::span<const ConfigItem> items = ConfigItems());
// The lines that follow the fixed part, CR LF ended: the table's items, then
// the kept unknown lines.
std::string ConfigItemsText(const Settings& c, std::span<const ConfigItem> items = ConfigItems());

}  // namespace velk
