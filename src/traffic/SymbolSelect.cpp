// The symbol menus and the area entry of the position editor.
#include "traffic/SymbolSelect.h"

#include <array>
#include <cmath>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "traffic/OwnPosition.h"
#include "platform/Colour.h"

namespace velk {

namespace {

// One symbol menu: its keys, the code each key gives (a blank keeps the code
// chosen so far) and the menu each key opens next ('-' none, else 'a' + the
// menu's index in kSymbolMenus).
struct SymbolMenu {
  std::string_view prompt;
  std::string_view keys;
  std::string_view codes;
  std::string_view opens;
};

enum MenuId { kTop, kBuildings, kSpecial, kObjects, kMobiles, kVehicles, kLetters, kPacket, kWeather,
              kPrecip, kStorms, kVisibility, kMenuCount };

constexpr std::array<SymbolMenu, kMenuCount> kSymbolMenus{{
    {"SYMBOLS:  Bldings, DF, Fire, Mobiles, Objects, Packet, Special, WX", "DFLBMOPSW", "\\:L ....W",
     "---bedhci"},
    {"BUILDINGS:  FireDept, Hospital, Lighthouse, QTH, School, Yagi-qth", "FHLQSY", "dhL-Ky", "------"},
    {"SPECIAL:  Ant, Buoy, IOTA, Milepost, School, VorTac", "ABIMSV", "rNimKV", "------"},
    {"OBJECTs: 0-9, Area, Bars, Circle, Dot, Hump, J, Kross, Quake, U, X, Z", "0123456789ABCDHJKQUXZ",
     "0123456789l!o/),+Qu.z", "---------------------"},
    {"MOBILES:  Air Balloon Helo Jet biKe Orbiting Pwrboat Rail Sail Vehicls...", "ABHJKOPRSV", "'OX^bSs=Y.",
     "---------f"},
    {"VEHICLES:  Amblnce, Bus, Car, Firetrk, Jeep, LETTERS, Police, RV, Truck, Van", "ABCFJLPRTV", "aU>fj.PRkv",
     "-----g----"},
    {"SELECT VEHICLE LETTER between A - J", "ABCDEFGHIJ", "ABCDEFGHIJ", "----------"},
    {"PACKET TYPES:  BBS, Digi, Gate, Mbox, Node, Portable, QTH, TcpIp, dXcluster", "BDGMNPQTX", "[#&]x;-}%",
     "---------"},
    {"WEATHER:  Precip>, Storms>, Visibility>, NWSstn, WXstn", "NWPSV", "W_   ", "--jkl"},
    {"PRECIP:  BlowingSnow, Drizzle, slEEt, FreezingRain, Rain, Snow 'shwr *shwr", "BDEFRS'*", "BDeF\"*IG",
     "--------"},
    {"STORMS:  Advisry, Floods, Gale, Hurricane, Lightng, torNado, Tstorm", "AFGHLNT", "<wg@JtT", "-------"},
    {"VISIBILITY:  Cloudy, Dust, Fog, Haze, smoKe, PartlyCdy, Sunny", "CDFHKPS", "(S{HEp$", "-------"},
}};

// Every key of a menu has its code and its next menu.
constexpr bool MenusConsistent() {
  for (const SymbolMenu& m : kSymbolMenus) {
    if (m.codes.size() != m.keys.size() || m.opens.size() != m.keys.size()) return false;
  }
  return true;
}
static_assert(MenusConsistent());

constexpr Colour kWarningColour = Colour::Yellow;
constexpr double kExtentPerDegree = 1500;

const std::string_view kAreaTypePrompt = "Type of AREA:  Box, Circle, Line, or Triangle";
const std::string_view kFillPrompt = "Fill it with color? (Y/N) (N)";
const std::string_view kColourPrompt = "Select color.  (0 to 8 are dim, 9 to 15 are bright)";
const std::string_view kSizeWarning = "WARNING:  Size truncated to 400 miles. ";
constexpr std::string_view kShapeKeys = "BCLT";
constexpr std::string_view kShapeDigits = "4013";
constexpr char kLineShape = '1';
constexpr char kReversedLineShape = '6';
constexpr int kFilledOffset = 5;
constexpr int kBrightestColour = 15;

std::string TwoDigits(int n) { return Right("0" + std::to_string(n), 2); }

// The colour part of the area code: "/" + one digit or two digits 10-15;
// "" for an answer that is no colour 0-15.
std::string ColourCode(std::string_view answer) {
  const std::string a = RTrim(LTrim(answer));
  if (a.empty()) return "/5";
  for (char c : a) {
    if (c < '0' || c > '9') return "";
  }
  if (a.size() > 2) return "";
  const int value = static_cast<int>(Val(a));
  if (value > kBrightestColour) return "";
  return value <= 9 ? "/" + std::to_string(value) : std::to_string(value);
}

}  // namespace

char SelectSymbol(TrafficContext s, char current) {
  char code = current;
  int menu = kTop;
  for (;;) {
    const SymbolMenu& m = kSymbolMenus[static_cast<std::size_t>(menu)];
    const std::string key = MenuPrompt(s, m.prompt);
    if (key.size() != 1) return code;
    const std::size_t at = m.keys.find(key[0]);
    if (at == std::string_view::npos) return code;
    if (m.codes[at] != ' ') code = m.codes[at];
    if (m.opens[at] == '-') return code;
    menu = m.opens[at] - 'a';
  }
}

int AreaExtent(double degrees) {
  const double n = Int(std::sqrt(std::fabs(degrees) * kExtentPerDegree + 1));
  return n >= kMaxAreaExtent ? kMaxAreaExtent : static_cast<int>(n);
}

bool AreaEntry(TrafficContext s, std::string& record) {
  const MapView& v = s.map;
  const int latExtent = AreaExtent(v.cursorLat - v.mapCentreLat);
  const int lonExtent = AreaExtent(v.cursorLon - v.mapCentreLon);
  if (latExtent >= kMaxAreaExtent || lonExtent >= kMaxAreaExtent) {
    PromptLine(s, "", kWarningColour);
    s.screen.Print(s.core.textRows - 1, 1, kSizeWarning, kWarningColour);
    s.speaker.Bell();
  }

  // Without a shape digit nothing of the area can be coded, so a wrong key
  // asks again and an empty answer gives the area up.
  char shape = 0;
  for (int tries = 0; tries < 99 && shape == 0; ++tries) {
    const std::string key = MenuPrompt(s, kAreaTypePrompt);
    if (key.empty() || Quitting(s)) return false;
    const std::size_t at = key.size() == 1 ? kShapeKeys.find(key[0]) : std::string_view::npos;
    if (at == std::string_view::npos) {
      s.speaker.Bell();
      continue;
    }
    shape = kShapeDigits[at];
  }
  if (shape == 0) return false;

  if (shape == kLineShape) {
    // A line drawn towards the west is coded as the reversed line.
    if (v.cursorLon > v.mapCentreLon) shape = kReversedLineShape;
  } else if (MenuPrompt(s, kFillPrompt) == "Y") {
    shape = static_cast<char>(shape + kFilledOffset);
  }

  std::string colour;
  for (int tries = 0; tries < 99 && colour.empty(); ++tries) {
    const std::string answer = ReadAnswerAt(s, kColourPrompt, static_cast<int>(kColourPrompt.size()) + 2);
    if (Quitting(s)) return false;
    colour = ColourCode(answer);
    if (colour.empty()) s.speaker.Bell();
  }
  if (colour.empty()) colour = "/5";

  SetMid(record, 45, std::string(1, shape) + TwoDigits(latExtent) + colour + TwoDigits(lonExtent));
  return true;
}

}  // namespace velk
