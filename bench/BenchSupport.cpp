#include "BenchSupport.h"

#include <unistd.h>

#include <cstdio>

#include "core/Basic.h"
#include "core/MapFile.h"
#include "map/MapList.h"
#include "stations/Tables.h"

namespace velk::bench {

std::vector<std::string> LineMix() {
  return {
      // Positions without a time stamp, with and without messaging.
      "N0DEMO>VELK,RELAY*:!3944.35N/10459.42W-PHG5360/Demo station downtown",
      "KD0TST>VELK:=3936.80N/10501.00W-Littleton home QTH",
      "K0XMPL>VELK,WIDE*:!4000.90N\\10516.23WaEOC Boulder",
      // Time-stamped positions with course and speed, altitude.
      "N0TEST-9>VELK,RELAY*:@151801z3931.07N/10452.74W>339/058/A=005280 I-25 run",
      "KD0SIM-7>VELK,RELAY*:@151801z3944.30N/10529.08Wk095/052 I-70 pickup",
      "W0EXA-14>VELK,RELAY*:/151804z3940.80N/10454.79Wu090/025 delivery loop",
      "N0CALL>VELK:/221030/3903.50N\\10501.75W>090/036Moving on",
      // Weather.
      "N0WX>VELK:@151804z3940.20N/10506.60W_277/009g016t043r000p000h43b10142 wx",
      "KD0WX-2>VELK:@151804z3955.20N/10457.00W_305/005g009t038r000p000h43b10141 wx",
      // Digipeater with PHG, a long path (no usable position).
      "W0EXA-1>VELK:!3951.37N/10440.42W#PHG7780/Airport hill digi",
      "N0FAR>VELK,DIG1,DIG2,DIG3:!3950.00N/10450.00W-far away",
      // Objects: one placed, one killed.
      "N0DEMO>VELK,RELAY*:RACE-CP3 *151805z3945.00N/10500.00W/Checkpoint 3 aid",
      "N0DEMO>VELK,RELAY*:RACE-CP1 _151805z3946.00N/10501.00W/Closed",
      // Status and beacon texts.
      "N0TEST-9>VELK,RELAY*:>On the road to Castle Rock",
      "N0DEMO>BEACON,RELAY*:Demo club net Tuesdays 8 pm on 147.225",
      "N0CLUB>BEACON:Club net !3943.50N/10459.75W-tonight",
      "W0EXA-1>ID:W0EXA-1/R RELAY/D",
      // Messages, a bulletin and an acknowledgement.
      "K4ABC>VELK,RELAY*:N0TEST-9 :See you at the net{12",
      "N0TEST-9>VELK:K4ABC    :ack12",
      "N0DEMO>VELK,RELAY*:BLN1     :Net at 8 pm on 147.225",
      // GPS sentences from a tracker.
      "N0GPS-9>GPS,RELAY*:$GPRMC,180100,A,3942.50,N,10504.80,W,030,000,151226,,*06",
      "N0GGA-9>GPS:$GPGGA,180102,3941.00,N,10503.00,W,1,08,1.0,1600,M,,,,*47",
      "N0GLL>GPS:$GPGLL,3940.45,N,10502.12,W,180103,A",
      // Compressed and grid-square reports, the device's own notation.
      "N0CMP-9>QGA321:\x1c" "arKPmd",
      "N1XY>VELK:[DM79LS]Grid comment",
      "VELK DE N0DEV 9!3933.50'10501.75(-device beacon",
      // Today's forms: messaging positions with paths of two elements,
      // HHMMSSh stamps, ambiguity, DAO, compressed, Mic-E, objects and
      // items, colon-addressed messages and acks, locator status, weather
      // without a position, telemetry and third-party traffic.
      "KD0NEW-7>APDR16,WIDE1-1,WIDE2-1:=3945.12N/10457.80W>Mobile via two elements",
      "VK2XY-9>APDW16,WIDE2-1:=3351.20S/15112.50E>090/036/A=000120 Sydney run",
      "G4ABC>APRS,TCPIP*,qAC,T2UK:@092345h5130.00N/00007.50W-London !W37!",
      "CE3ABC>APRS,WIDE2-2:!332 .  S/0704 .  W-Santiago area",
      "W3CMP-9>APRS,WIDE1-1:!/5L!!<*e7>7P[Compressed mobile",
      "W3CMP-5>APRS,WIDE1-1:@221030z/5L!!<*e7_7P[g012t055h95",
      "W2MIC-9>S32U6T,WIDE1-1,WIDE2-1:`dINl@O>/\"3r}Mic-E going home",
      "W2MIC-7>SR2U6T,WIDE2-1:'dINl@O>/]",
      "N0OBJ>APRS,WIDE2-1:;FIELD DAY*221030z3945.00N/10500.00W/Club site",
      "N0OBJ>APRS,WIDE2-1:;FIELD DAY_221130z3945.00N/10500.00W/Closed",
      "N0OBJ>APRS,WIDE2-1:)AID1!3946.00N/10501.00W/First aid",
      "N0OBJ>APRS,WIDE2-1:)AID1_3946.00N/10501.00W/Gone",
      "W3XYZ>APDR15,WIDE2-1::N0TEST-9 :Hello there{AB12",
      "N0TEST-9>APRS::W3XYZ    :ackAB12",
      "W3XYZ>APDR15::N0TEST-9 :Hi again{MM}AA",
      "G4DEF>APRS,WIDE2-1:>IO91SX/G Club station",
      "W1WX>APRS,WIDE2-1:_10090556c220s004g005t077r000p000P000h50b09900wRSW",
      "N0TLM>APRS:T#123,12,345,6.5,78,9,10101010",
      "W0RLY>APRS,WIDE1*:}K1ABC>APRS,TCPIP,W0RLY*:=4903.50N/07201.75W-Relayed home",
      // Channel noise: no destination, a bare header, an over-long line, a
      // comma in a call.
      "garbled line without a header",
      "N0CALL>VELK,RELAY:",
      "N0LONG>VELK:>" + std::string(140, 'x'),
      "AB,CD>VELK:>bad call",
  };
}

namespace {

// A made-up call sign for sender number n: N + digit + three letters.
std::string CallOf(int n) {
  std::string call = "N";
  call += static_cast<char>('0' + n % 10);
  n /= 10;
  for (int i = 0; i < 3; ++i) {
    call += static_cast<char>('A' + n % 26);
    n /= 26;
  }
  return call;
}

}  // namespace

std::vector<std::string> LineStream(int count, int stations, bool everyLineNewSender) {
  const std::vector<std::string> mix = LineMix();
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string line = mix[static_cast<std::size_t>(i) % mix.size()];
    // Give the line another sender where it has an ordinary header, so the
    // tables see many stations, not the same few over and over.
    const std::size_t gt = line.find('>');
    if (gt != std::string::npos && gt >= 3 && gt <= 9 && line.rfind("VELK DE", 0) != 0 &&
        line.find(',') > gt) {
      const std::size_t dash = line.find('-');
      const std::string ssid = dash != std::string::npos && dash < gt ? line.substr(dash, gt - dash) : "";
      if (everyLineNewSender) {
        // Exactly `stations` calls: the SSID of the mix line is left out.
        line = CallOf(i % stations) + line.substr(gt);
      } else {
        line = CallOf((i / static_cast<int>(mix.size())) % stations) + ssid + line.substr(gt);
      }
    }
    out.push_back(std::move(line));
  }
  return out;
}

void PrepareStation(Station& s) {
  s.manualClock.Set(40000);
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0OWN"), "221100 "));
  s.tables.stampNow = "221107";
  s.tables.rxStamp = "221107 ";
  s.tables.ownStamp = "@221107z";
  s.tables.hourSlot = 1;
  s.cfg.gridInToFilter = 0;
  s.cfg.otherFilter = 0;
  s.cfg.soundOff = -1;
  s.core.screenMode = ScreenMode::Map;
  s.map.mapCentreLat = s.map.cursorLat = 39.7;
  s.map.mapCentreLon = s.map.cursorLon = 104.9;
  s.map.viewRange = 64;
}

std::filesystem::path GeneratedMapsDir() {
  const std::filesystem::path dir = std::filesystem::path(VELK_SOURCE_DIR) / "data" / "generated";
  if (std::filesystem::exists(dir / "MAPLIST.TRK") && std::filesystem::is_directory(dir / "MAPS")) return dir;
  return {};
}

int DensestMapEntry(Station& s) {
  MapView& v = s.map;
  int densest = 0;
  std::size_t densestPoints = 0;
  for (int i = 1; i <= v.mapCount; ++i) {
    const std::optional<std::string> text = s.dir.ReadFile(MapFilePath(v.maps[static_cast<std::size_t>(i)].name));
    if (!text) continue;
    const std::size_t points = DecodeMapFile(*text, s.core.vertFactor).map.points.size();
    if (points > densestPoints) {
      densest = i;
      densestPoints = points;
    }
  }
  return densest;
}

std::filesystem::path ScratchDir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velk-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace velk::bench
