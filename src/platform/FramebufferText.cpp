// Text on the framebuffer: the character shadow, and the cells' pixels drawn
// from the console font one 8-pixel glyph row at a time. Printing only notes
// what each cell should show; the cells whose picture differs from that are
// drawn when the page is next read or drawn on, so a row blanked and then
// written is drawn once, and rewriting what a cell already shows is free.
#include <bit>
#include <cstring>
#include <iterator>

#include "platform/Framebuffer.h"

namespace velk {
namespace {

// A cell with no known picture (drawn over by another primitive, or from
// before a change of fonts).
constexpr std::uint32_t kUnknownCell = 0xFFFFFFFFu;
// A cell showing its background only; the low bits hold the colour.
constexpr std::uint32_t kBlankCell = 0x10000u;

// For each 8-bit glyph row, the 8 pixels as byte masks in screen order
// (0xFF where the pixel shows the foreground; bit 7 is the leftmost pixel).
constexpr std::array<std::uint64_t, 256> MakeRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    for (int x = 0; x < 8; ++x) bytes[static_cast<std::size_t>(x)] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
    masks[static_cast<std::size_t>(bits)] = std::bit_cast<std::uint64_t>(bytes);
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = MakeRowMasks();

constexpr std::uint64_t EveryByte(int colour) { return static_cast<std::uint64_t>(colour) * 0x0101010101010101ull; }

}  // namespace

const Font* Framebuffer::CellFont() const {
  return CellHeight() == 14 ? fonts_.cell14.get() : fonts_.cell8.get();
}

void Framebuffer::SetFonts(ScreenFonts fonts) {
  // Text printed with the old fonts keeps the look it was printed with.
  DrawPendingText(0);
  DrawPendingText(1);
  fonts_ = std::move(fonts);
  for (int p = 0; p < 2; ++p) {
    std::fill(wantedCells_[p].begin(), wantedCells_[p].end(), kUnknownCell);
    std::fill(drawnCells_[p].begin(), drawnCells_[p].end(), kUnknownCell);
  }
}

void Framebuffer::ResetTextCells(int page) {
  // A cleared page is colour 0 everywhere: every cell shows a blank on 0.
  wantedCells_[page].assign(kColumns * kMaxRows, kBlankCell);
  drawnCells_[page].assign(kColumns * kMaxRows, kBlankCell);
  rowsPending_[page].fill(false);
  cellsOverdrawn_[page].fill(false);
  rowFrames_[page].fill(RowFrame{});
  textPending_[page] = false;
}

void Framebuffer::ForgetDrawnCells(int page, int textRow) {
  // The cells keep whatever the other primitive left on them until they are
  // printed again: only a print draws a cell.
  std::fill_n(wantedCells_[page].begin() + textRow * kColumns, kColumns, kUnknownCell);
  std::fill_n(drawnCells_[page].begin() + textRow * kColumns, kColumns, kUnknownCell);
  cellsOverdrawn_[page][static_cast<std::size_t>(textRow)] = false;
}

void Framebuffer::Print(int row, int column, std::string_view text, int foreground, int background) {
  const int fg = ScreenColour(foreground);
  const int bg = ScreenColour(background);
  const int page = activePage_;
  const Font* font = CellFont();
  // The keys of this print's colours: a glyph's key adds its byte, a blank
  // glyph's is the background alone.
  const std::uint32_t glyphColours = static_cast<std::uint32_t>(fg) << 8 | static_cast<std::uint32_t>(bg) << 12;
  const std::uint32_t blankKey = kBlankCell | static_cast<std::uint32_t>(bg);
  char* shadow = shadow_[page].data();
  std::uint32_t* wanted = wantedCells_[page].data();
  const std::uint32_t* drawn = drawnCells_[page].data();
  bool changed = false;
  // Text runs on to the next row past column 80: the cells are taken a row's
  // stretch at a time, so the loop over the cells does no division.
  long col = column;
  std::size_t i = 0;
  if (col < 1) {
    i = static_cast<std::size_t>(1 - col);
    col = 1;
  }
  while (i < text.size()) {
    const long r = static_cast<long>(row) + (col - 1) / kColumns;
    const long c = (col - 1) % kColumns;
    const std::size_t n = std::min<std::size_t>(text.size() - i, static_cast<std::size_t>(kColumns - c));
    if (r > textRows_) break;
    if (r >= 1) {
      const auto textRow = static_cast<std::size_t>(r - 1);
      if (rowFrames_[page][textRow].pending) {
        // A print of the whole row covers every pixel of its waiting frame;
        // any other print goes over the frame as drawn.
        if (c == 0 && n == static_cast<std::size_t>(kColumns)) rowFrames_[page][textRow].pending = false;
        else DrawPendingRow(page, static_cast<int>(textRow));
      }
      if (cellsOverdrawn_[page][textRow]) ForgetDrawnCells(page, static_cast<int>(textRow));
      const std::size_t first = textRow * kColumns + static_cast<std::size_t>(c);
      bool pending = false;
      for (std::size_t k = 0; k < n; ++k) {
        const unsigned char byte = static_cast<unsigned char>(text[i + k]);
        const std::size_t cell = first + k;
        shadow[cell] = static_cast<char>(byte);
        // The picture changes when the cell is to show something new; it is
        // to be drawn when what it shows differs.
        const std::uint32_t key = font == nullptr || font->PcBlank(byte) ? blankKey : (byte | glyphColours);
        changed |= key != wanted[cell];
        wanted[cell] = key;
        pending |= key != drawn[cell];
      }
      if (pending) {
        rowsPending_[page][textRow] = true;
        textPending_[page] = true;
      }
    }
    i += n;
    col += static_cast<long>(n);
  }
  if (changed) TouchActive();
}

void Framebuffer::PrintRow(int row, int column, std::string_view text, int foreground, int background) {
  char shown[kColumns];
  std::fill(std::begin(shown), std::end(shown), ' ');
  if (column >= 1 && column <= kColumns) {
    const std::string_view part = text.substr(0, static_cast<std::size_t>(kColumns + 1 - column));
    std::copy(part.begin(), part.end(), shown + (column - 1));
  }
  Print(row, 1, std::string_view(shown, sizeof shown), foreground, background);
}

void Framebuffer::DrawPendingText(int page) const {
  if (!textPending_[page]) return;
  textPending_[page] = false;
  for (int r = 0; r < textRows_; ++r) {
    if (rowsPending_[page][static_cast<std::size_t>(r)]) DrawPendingRow(page, r);
  }
}

void Framebuffer::DrawPendingRow(int page, int r) const {
  rowsPending_[page][static_cast<std::size_t>(r)] = false;
  if (r >= textRows_) return;
  const Font* font = CellFont();
  const int cellHeight = CellHeight();
  std::uint8_t* pixels = pages_[page].data();
  const std::uint32_t* wanted = wantedCells_[page].data();
  std::uint32_t* drawn = drawnCells_[page].data();
  bool drew = false;
  for (int c = 0; c < kColumns; ++c) {
    const std::size_t cell = static_cast<std::size_t>(r * kColumns + c);
    const std::uint32_t key = wanted[cell];
    if (key == drawn[cell]) continue;
    drawn[cell] = key;
    drew = true;
    // Every text cell lies wholly on the page, so its rows are written
    // whole, 8 pixels at a time, without clipping.
    std::uint8_t* at = pixels + static_cast<std::size_t>(r * cellHeight) * 640 + c * 8;
    if (key & kBlankCell) {
      const std::uint64_t background = EveryByte(static_cast<int>(key & 15));
      for (int y = 0; y < cellHeight; ++y, at += 640) std::memcpy(at, &background, 8);
      continue;
    }
    const std::uint64_t foreground = EveryByte(static_cast<int>(key >> 8 & 15));
    const std::uint64_t background = EveryByte(static_cast<int>(key >> 12 & 15));
    const std::uint8_t* rows = font->PcRows(static_cast<unsigned char>(key & 0xFF));
    for (int y = 0; y < cellHeight; ++y, at += 640) {
      const std::uint64_t mask = kRowMasks[rows[y]];
      const std::uint64_t eight = (foreground & mask) | (background & ~mask);
      std::memcpy(at, &eight, 8);
    }
  }
  if (drew) {
    auto& generations = rowGenerations_[page];
    for (int y = r * cellHeight; y < (r + 1) * cellHeight; ++y)
      generations[static_cast<std::size_t>(y)] = std::max(generations[static_cast<std::size_t>(y)], generation_);
  }
  RowFrame& frame = rowFrames_[page][static_cast<std::size_t>(r)];
  if (frame.pending) {
    // Drawn over the cells, as Box draws it.
    frame.pending = false;
    const int top = r * cellHeight, bottom = top + cellHeight - 1;
    std::fill_n(pixels + static_cast<std::size_t>(top) * 640, 640, frame.colour);
    std::fill_n(pixels + static_cast<std::size_t>(bottom) * 640, 640, frame.colour);
    for (int y = top + 1; y < bottom; ++y) {
      pixels[static_cast<std::size_t>(y) * 640] = frame.colour;
      pixels[static_cast<std::size_t>(y) * 640 + 639] = frame.colour;
    }
    auto& generations = rowGenerations_[page];
    for (int y = top; y <= bottom; ++y)
      generations[static_cast<std::size_t>(y)] = std::max(generations[static_cast<std::size_t>(y)], frame.generation);
    cellsOverdrawn_[page][static_cast<std::size_t>(r)] = true;
  }
}

const std::vector<std::uint8_t>& Framebuffer::PagePixels(int page) const {
  DrawPendingText(page);
  return pages_[page];
}

const std::vector<std::uint64_t>& Framebuffer::RowGenerations(int page) const {
  DrawPendingText(page);
  return rowGenerations_[page];
}

std::string Framebuffer::PageTextRow(int page, int row) const {
  if (page < 0 || page > 1 || row < 1 || row > textRows_) return {};
  const auto begin = shadow_[page].begin() + (row - 1) * kColumns;
  return std::string(begin, begin + kColumns);
}

std::string Framebuffer::TextRow(int row) const { return PageTextRow(activePage_, row); }

std::string Framebuffer::TextDump() const {
  std::string out;
  for (int r = 1; r <= textRows_; ++r) out += PageTextRow(activePage_, r) + "\n";
  return out;
}

std::string Framebuffer::VisibleTextDump() const {
  std::string out;
  for (int r = 1; r <= textRows_; ++r) out += PageTextRow(visiblePage_, r) + "\n";
  return out;
}

}  // namespace velk
