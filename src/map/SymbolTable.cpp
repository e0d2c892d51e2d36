// Names of the symbols, as the selection menus offer them.
#include "map/SymbolTable.h"

#include <array>
#include <utility>

namespace velk {
namespace {

// Gives a symbol character its menu text by a plain search through a table fixed at compile time.
// The entries run in character order from '!' to '}', but the search does not rely on that. Each
// character appears once while names may repeat: 'c' and 'o' are both "Circle", so a name cannot
// be turned back into a single character.
constexpr std::array<std::pair<char, std::string_view>, 91> kNames = {{
    {'!', "Bars"},      {'"', "Rain"},       {'#', "Digi"},      {'$', "Sunny"},
    {'%', "dXcluster"}, {'&', "Gate"},       {'\'', "Air"},      {'(', "Cloudy"},
    {')', "Hump"},      {'*', "Snow"},       {'+', "Kross"},     {',', "J"},
    {'-', "QTH"},       {'.', "X"},          {'/', "Dot"},       {'0', "0"},
    {'1', "1"},         {'2', "2"},          {'3', "3"},         {'4', "4"},
    {'5', "5"},         {'6', "6"},          {'7', "7"},         {'8', "8"},
    {'9', "9"},         {':', "Fire"},       {';', "Portable"},  {'<', "Advisry"},
    {'=', "Rail"},      {'>', "Car"},        {'?', "Uncertain"}, {'@', "Hurricane"},
    {'A', "A"},         {'B', "BlowingSnow"},{'C', "C"},         {'D', "Drizzle"},
    {'E', "smoKe"},     {'F', "FreezingRain"},{'G', "*shwr"},    {'H', "Haze"},
    {'I', "'shwr"},     {'J', "Lightng"},    {'K', "School"},    {'L', "Lighthouse"},
    {'M', "Disc"},      {'N', "Buoy"},       {'O', "Balloon"},   {'P', "Police"},
    {'Q', "Quake"},     {'R', "RV"},         {'S', "Orbiting"},  {'T', "Tstorm"},
    {'U', "Bus"},       {'V', "VorTac"},     {'W', "NWSstn"},    {'X', "Helo"},
    {'Y', "Sail"},      {'Z', "Square"},     {'[', "BBS"},       {'\\', "DF"},
    {']', "Mbox"},      {'^', "Jet"},        {'_', "WXstn"},     {'a', "Amblnce"},
    {'b', "biKe"},      {'c', "Circle"},     {'d', "FireDept"},  {'e', "slEEt"},
    {'f', "Firetrk"},   {'g', "Gale"},       {'h', "Hospital"},  {'i', "IOTA"},
    {'j', "Jeep"},      {'k', "Truck"},      {'l', "Area"},      {'m', "Milepost"},
    {'n', "Triangle"},  {'o', "Circle"},     {'p', "PartlyCdy"}, {'q', "Uncertain"},
    {'r', "Ant"},       {'s', "Pwrboat"},    {'t', "torNado"},   {'u', "U"},
    {'v', "Van"},       {'w', "Floods"},     {'x', "Node"},      {'y', "Yagi-qth"},
    {'z', "Z"},         {'{', "Fog"},        {'}', "TcpIp"},
}};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run and callers
// need not copy the text.
std::string_view SymbolName(char symbol) {
  for (const auto& [c, name] : kNames) {
    if (c == symbol) return name;
  }
  // Characters with no entry, such as the space, the backquote or '|', end up here, so a caller
  // gets empty text and not an error.
  return "";
}

}  // namespace velk
