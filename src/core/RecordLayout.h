// The text forms of the station's records: the fixed columns of the 80-column
// position record, the 150-column beacon record and the header record, and
// how many stations a table may hold (a setting read from the command line
// and the configuration). The tables that hold the records are in
// stations/TableState.h.
#pragma once

#include <string>
#include <string_view>

namespace velk {

// --- Capacities -----------------------------------------------------------

// How many other stations the tables hold: a setting (`--stations N`, the
// configuration, SETUP). Every table is sized from it by SizeTables; the
// per-table sizes live in StationTables.
inline constexpr int kDefaultStations = 78;
inline constexpr int kMinStations = 10;
inline constexpr int kMaxStations = 50000;

// --- Record layouts --------------------------------------------------------

inline constexpr int kPositWidth = 80;
inline constexpr int kBeaconWidth = 150;
inline constexpr int kHeaderWidth = 80;

// A field of a record: 1-based first column and width.
struct Field {
  int column;
  int width;
};

// PositRecord (80 columns): one per station or object with a position.
// Readers and writers of the layout (decoders, lists, backups) use these.
struct PositLayout {
  static constexpr Field call{1, 10};       // call10, blank-padded
  static constexpr Field rxTime{11, 6};     // DDHHMM of the last update
  static constexpr Field rxBlank{17, 1};
  static constexpr Field rxStamp{11, 7};    // rxStamp: DDHHMM + blank
  static constexpr Field type{18, 1};       // "!", "@", "/", "z", "Z", "*", "-", "+", "_"
  static constexpr Field pktTime{19, 6};    // the packet's own DDHHMM or "******"
  static constexpr Field pktZone{25, 1};    // "z" UTC, "/" local or none
  static constexpr Field lat{26, 7};        // DDMM.mm
  static constexpr Field latHemi{33, 1};    // "N" / "S"
  static constexpr Field symTable{34, 1};   // "/" primary, "\" alternate
  static constexpr Field lon{35, 8};        // DDDMM.mm
  static constexpr Field lonHemi{43, 1};    // "E" / "W"
  static constexpr Field symCode{44, 1};
  static constexpr Field position{26, 19};  // latitude through symbol code
  static constexpr Field course{45, 7};     // ccc/sss, or an extension ("DFS", "P...")
  static constexpr Field comment{52, 29};
};

// BeaconRecord (150 columns): one per heard station, and the AllLog line.
struct BeaconLayout {
  static constexpr Field call{1, 10};
  static constexpr Field rxTime{11, 6};
  static constexpr Field rxStamp{11, 7};
  static constexpr Field text{18, 133};  // information field as received, or "NEW"
};

// HeaderRecord (80 columns): belongs to Beacons[i].
struct HeaderLayout {
  static constexpr Field pathMark{1, 1};  // "*" heard direct, "." path too long, else blank
  static constexpr Field header{2, 79};   // raw header through ":" + 30 blanks, cut at 80
};

// The text of a field of a record, bounds-safe (missing columns read as "").
std::string FieldText(std::string_view record, Field f);
// Writes text into a field, blank-padded or cut to the field's width; the
// record keeps its length.
void SetField(std::string& record, Field f, std::string_view text);

}  // namespace velk
