// Placing the labels of the map page in text cells nothing else holds.
#include "map/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Basic.h"

namespace velk {

namespace {

constexpr int kColumns = 80;
// The range and position readout: three rows of 16 columns and its frame.
constexpr int kReadoutRows = 3;
constexpr int kReadoutColumns = 16;
// The left-out count's place on the second row, at the right edge.
constexpr int kCountColumns = 16;
// Half the size of a station symbol, in pixels (symbols are drawn in a
// square of about 15 pixels round their point).
constexpr double kSymbolHalf = 7;

LabelGrid& Cells(MapContext s) { return s.map.plot.labelCells; }

// The first and last row labels may use: below the top row (the notices and
// the status box), above the three bottom lines (prompt, status, scale).
int FirstMapRow() { return 2; }
int LastMapRow(const LabelGrid& c) { return c.rows - 3; }

// The grid matches the layout in use; a change of text rows starts it anew.
void EnsureGrid(MapContext s) {
  LabelGrid& c = Cells(s);
  if (c.rows != s.core.textRows || c.uses.size() != static_cast<std::size_t>(c.rows * kColumns))
    ResetLabelCells(s);
}

unsigned char& At(LabelGrid& c, int row, int column) {
  return c.uses[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}
unsigned char UseAt(const LabelGrid& c, int row, int column) {
  if (row < 1 || row > c.rows || column < 1 || column > kColumns) return LabelGrid::Free;
  return c.uses[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

int CellColumn(double x) { return static_cast<int>(std::floor(x / 8)) + 1; }
int CellRow(MapContext s, double y) { return static_cast<int>(std::floor(y / s.core.RowHeight())) + 1; }

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e6 && std::fabs(y) < 1e6; }

void LeaveOut(std::unordered_set<std::string>& leftOut, const std::string& text) { leftOut.insert(text); }

void Placed(LabelGrid& c, const std::string& text, const CellBox& box, double x, double y, int colour) {
  c.calls.push_back({text, box.row, box.column, box.length, x, y, colour});
  c.placedNames.insert(text);
}

// Takes a placed call off the list; its cells are the caller's to free.
void Unplace(LabelGrid& c, std::vector<LabelGrid::Placed>::iterator placed) {
  c.placedNames.erase(placed->text);
  c.calls.erase(placed);
}

void Write(MapContext s, const CellBox& box, std::string_view text, int colour) {
  s.screen.Print(box.row, box.column, text, colour, s.map.background);
}

// Blanks a call's cells and gives them back.
void Erase(MapContext s, const CellBox& box) {
  LabelGrid& c = Cells(s);
  s.screen.Print(box.row, box.column, std::string(static_cast<std::size_t>(box.length), ' '), s.map.foreground,
                 s.map.background);
  for (int k = 0; k < box.length; ++k)
    if (box.row >= 1 && box.row <= c.rows && box.column + k >= 1 && box.column + k <= kColumns)
      At(c, box.row, box.column + k) = LabelGrid::Free;
}

// A station's call, placed now.
void PlaceNow(MapContext s, double x, double y, const std::string& text, int colour) {
  LabelGrid& c = Cells(s);
  const int length = static_cast<int>(text.size());
  const auto known = !c.placedNames.contains(text)
                          ? c.calls.end()
                          : std::find_if(c.calls.begin(), c.calls.end(),
                                         [&](const LabelGrid::Placed& p) { return p.text == text; });
  const LabelSpots spots = SpotsBeside(s, x, y, length);
  if (known != c.calls.end()) {
    const CellBox was{known->row, known->column, known->length};
    if (colour != 1 && std::find(spots.begin(), spots.end(), was) != spots.end()) {
      Write(s, was, text, colour);
      return;
    }
    // The station moved (the dark-blue mark of its old place is drawn with
    // colour 1): the call leaves its old place, which is free again; the
    // old symbol stays as the track.
    Erase(s, was);
    Unplace(c, known);
    if (colour == 1) return;
  }
  if (colour == 1) return;  // a previous place that had no call shown gets none
  for (const CellBox& spot : spots) {
    if (!CellsFree(c, spot)) continue;
    TakeCells(c, spot, LabelGrid::Label);
    Placed(c, text, spot, x, y, colour);
    c.callsLeftOutNames.erase(text);
    Write(s, spot, text, colour);
    return;
  }
  LeaveOut(c.callsLeftOutNames, text);
}

}  // namespace

void ResetLabelCells(MapContext s) {
  LabelGrid& c = Cells(s);
  c.rows = std::max(1, s.core.textRows);
  c.uses.assign(static_cast<std::size_t>(c.rows * kColumns), LabelGrid::Free);
  c.calls.clear();
  c.placedNames.clear();
  c.callsLeftOutNames.clear();
  c.dxLeftOut = 0;
  c.countShown = false;
  c.pending.clear();
  c.deferring = false;
  for (int row = 1; row <= std::min(kReadoutRows, c.rows); ++row)
    for (int column = 1; column <= kReadoutColumns; ++column) At(c, row, column) = LabelGrid::Blocked;
  if (c.rows >= 2)
    for (int column = kColumns - kCountColumns + 1; column <= kColumns; ++column) At(c, 2, column) = LabelGrid::Blocked;
}

bool CellsFree(const LabelGrid& c, const CellBox& box) {
  if (box.length <= 0 || box.row < FirstMapRow() || box.row > LastMapRow(c)) return false;
  if (box.column < 1 || box.column + box.length - 1 > kColumns) return false;
  for (int k = 0; k < box.length; ++k)
    if (UseAt(c, box.row, box.column + k) != LabelGrid::Free) return false;
  // Two names side by side with no blank between them read as one.
  return UseAt(c, box.row, box.column - 1) != LabelGrid::Label &&
         UseAt(c, box.row, box.column + box.length) != LabelGrid::Label;
}

void TakeCells(LabelGrid& c, const CellBox& box, LabelGrid::Use use) {
  for (int k = 0; k < box.length; ++k) {
    const int column = box.column + k;
    if (box.row < 1 || box.row > c.rows || column < 1 || column > kColumns) continue;
    unsigned char& cell = At(c, box.row, column);
    cell = std::max<unsigned char>(cell, use);
  }
}

CellBox SymbolCells(MapContext s, double x, double y) {
  // The top row of the symbol; it reaches down to the row of y + kSymbolHalf.
  const int c0 = CellColumn(x - kSymbolHalf), c1 = CellColumn(x + kSymbolHalf);
  return {CellRow(s, y - kSymbolHalf), c0, c1 - c0 + 1};
}

void TakeMarkCells(MapContext s, double x, double y, double half) {
  if (!Finite(x, y)) return;
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  const int c0 = CellColumn(x - half), c1 = CellColumn(x + half);
  const int r0 = CellRow(s, y - half), r1 = CellRow(s, y + half);
  // A call already written where the mark goes gives way: it is blanked
  // before the mark is drawn and placed again beside its own symbol. Most
  // marks land on no label, and then the calls need not be looked through.
  bool onLabel = false;
  for (int row = r0; row <= r1 && !onLabel; ++row)
    for (int column = c0; column <= c1 && !onLabel; ++column) onLabel = UseAt(c, row, column) == LabelGrid::Label;
  for (std::size_t i = 0; onLabel && i < c.calls.size();) {
    const LabelGrid::Placed& p = c.calls[i];
    const bool hit = p.row >= r0 && p.row <= r1 && p.column <= c1 && p.column + p.length - 1 >= c0;
    if (!hit) {
      ++i;
      continue;
    }
    Erase(s, {p.row, p.column, p.length});
    c.pending.push_back({p.text, p.x, p.y, p.colour});
    Unplace(c, c.calls.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (int row = r0; row <= r1; ++row) TakeCells(c, {row, c0, c1 - c0 + 1}, LabelGrid::Blocked);
}

void TakeSymbolCells(MapContext s, double x, double y) { TakeMarkCells(s, x, y, kSymbolHalf); }

LabelSpots SpotsBeside(MapContext s, double x, double y, int length) {
  if (!Finite(x, y) || length <= 0) return {};
  const int c0 = CellColumn(x - kSymbolHalf), c1 = CellColumn(x + kSymbolHalf);
  const int r0 = CellRow(s, y - kSymbolHalf), r1 = CellRow(s, y + kSymbolHalf);
  const int row = CellRow(s, y);
  const int centred = CellColumn(x) - length / 2;
  LabelSpots spots;
  spots.boxes[0] = {row, c1 + 1, length};       // right
  spots.boxes[1] = {row, c0 - length, length};  // left
  spots.boxes[2] = {r0 - 1, centred, length};   // above
  spots.boxes[3] = {r1 + 1, centred, length};   // below
  spots.count = 4;
  // A symbol across two rows has a right and a left on the other row too.
  const int other = row == r0 ? r1 : r0;
  if (other != row) {
    spots.boxes[4] = {other, c1 + 1, length};
    spots.boxes[5] = {other, c0 - length, length};
    spots.count = 6;
  }
  return spots;
}

void PlaceCallLabel(MapContext s, double x, double y, std::string_view textIn, int colour) {
  const std::string text = RTrim(textIn);
  if (text.empty() || !Finite(x, y)) return;
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  if (c.deferring) {
    c.pending.push_back({text, x, y, colour});
    return;
  }
  PlaceNow(s, x, y, text, colour);
  // Calls the symbol just drawn took the place of.
  std::vector<LabelGrid::Pending> displaced;
  displaced.swap(c.pending);
  for (const LabelGrid::Pending& p : displaced) PlaceNow(s, p.x, p.y, p.text, p.colour);
  if (!displaced.empty() || c.countShown || !c.callsLeftOutNames.empty()) ShowLeftOutCount(s);
}

void BeginCallLabels(MapContext s) {
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  c.deferring = true;
  c.pending.clear();
  // The whole plot counts every station again.
  c.callsLeftOutNames.clear();
}

void FinishCallLabels(MapContext s) {
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  c.deferring = false;
  std::vector<LabelGrid::Pending> pending;
  pending.swap(c.pending);
  for (const LabelGrid::Pending& p : pending) PlaceNow(s, p.x, p.y, p.text, p.colour);
  // The list keeps its room for the next whole plot.
  pending.clear();
  if (c.pending.empty()) c.pending.swap(pending);
  ShowLeftOutCount(s);
}

bool PlaceDxLabel(MapContext s, double x, double y, std::string_view textIn) {
  const std::string text = RTrim(textIn);
  if (text.empty() || !Finite(x, y)) return false;
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  // An area name sits beside its point as a call beside its symbol.
  for (const CellBox& spot : SpotsBeside(s, x, y, static_cast<int>(text.size()))) {
    if (!CellsFree(c, spot)) continue;
    TakeCells(c, spot, LabelGrid::Label);
    Write(s, spot, text, s.map.foreground);
    return true;
  }
  ++c.dxLeftOut;
  return false;
}

void ShowLeftOutCount(MapContext s) {
  EnsureGrid(s);
  LabelGrid& c = Cells(s);
  std::string text;
  if (!c.callsLeftOutNames.empty())
    text += "+" + std::to_string(c.callsLeftOutNames.size()) + (c.callsLeftOutNames.size() == 1 ? " call" : " calls");
  if (c.dxLeftOut > 0) text += (text.empty() ? "+" : " +") + std::to_string(c.dxLeftOut) + " DX";
  // Blanked once nothing is left out, so an old count never lingers.
  if (c.rows < 2 || (text.empty() && !c.countShown)) return;
  const std::string blank(kCountColumns, ' ');
  const std::string shown = text.empty() ? blank : Right(blank + text + " ", kCountColumns);
  s.screen.Print(2, kColumns - kCountColumns + 1, shown, s.map.foreground, s.map.background);
  c.countShown = !text.empty();
}

}  // namespace velk
