// Reads the console fonts the screen prints with (PSF1 and PSF2, usually
// gzip-compressed) and maps PC character-set bytes to their glyphs.
#include "platform/Font.h"

#include <zlib.h>


namespace velk {
namespace {

// Load compares the decompressed size with this after each chunk, so a small file that expands
// enormously is given up early.
constexpr std::size_t kMaxFontBytes = 4u << 20;  // far above any console font

// The caller must make sure that four bytes exist at `at`. Each byte is widened before its shift,
// because a plain byte would be promoted to a signed int and the shift by 24 could reach its sign
// bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Decodes one UTF-8 character at b[pos] (pos < end), advancing pos; 0xFFFFFFFF when malformed.
std::uint32_t NextUtf8(const std::vector<std::uint8_t>& b, std::size_t& pos, std::size_t end) {
  const std::uint8_t lead = b[pos++];
  int extra = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
  else return 0xFFFFFFFFu;
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so a separator that cuts a character short is still seen
    // by the caller's loop.
    if (pos >= end || (b[pos] & 0xC0) != 0x80) return 0xFFFFFFFFu;
    // Each continuation byte adds six bits: E2 96 BA goes from 0x2 to 0x96 to 0x25BA.
    cp = cp << 6 | (b[pos++] & 0x3F);
  }
  return cp;
}

// PC characters missing from some console fonts (the Uni2 set lacks them) and
// the look-alikes shown instead.
struct LookAlike {
  std::uint32_t wanted, shown;
};
constexpr LookAlike kLookAlikes[] = {
    {0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x20A7, 'P'},    {0x2310, 0x00AC},
    {0x221E, '8'},    {0x2229, 0x03A0}, {0x2261, '='},    {0x207F, 'n'},
};

}  // namespace

int Font::GlyphOfPcByte(unsigned char pcByte) const {
  const std::uint32_t wanted = kCp437ToUnicode[pcByte];
  const int glyph = GlyphOf(wanted);
  // Look-alikes are tried only for fonts with a Unicode table; without one the result of GlyphOf
  // stands, even when it is -1.
  if (glyph >= 0 || !hasUnicodeTable_) return glyph;
  for (const LookAlike& l : kLookAlikes)
    if (l.wanted == wanted) return GlyphOf(l.shown);
  return -1;
}

std::optional<Font> Font::Load(const std::string& path) {
  // gzread reads plain files unchanged too, so an uncompressed font also loads.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  bool failed = false;
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    // A read error discards what was already read, so a damaged file is not parsed in part.
    if (got < 0) { failed = true; break; }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.size() > kMaxFontBytes) { failed = true; break; }
  }
  gzclose(file);
  if (failed) return std::nullopt;
  return FromBytes(bytes);
}

std::optional<Font> Font::FromBytes(const std::vector<std::uint8_t>& b) {
  Font font;
  std::size_t glyphCount = 0;
  std::size_t bytesPerRow = 1;
  std::size_t glyphStart = 0;
  std::size_t tableStart = 0;
  bool psf2 = false;
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
    const std::uint8_t mode = b[2];
    // A PSF1 glyph is 8 pixels wide, one byte per row, so this byte is both its size and its
    // height, and bytesPerRow stays 1.
    font.height_ = b[3];
    glyphCount = (mode & 0x01) ? 512 : 256;
    font.hasUnicodeTable_ = (mode & 0x06) != 0;
    glyphStart = 4;
  } else if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    psf2 = true;
    const std::uint32_t headerSize = Le32(b, 8);
    const std::uint32_t flags = Le32(b, 12);
    const std::uint32_t length = Le32(b, 16);
    const std::uint32_t charSize = Le32(b, 20);
    const std::uint32_t height = Le32(b, 24);
    const std::uint32_t width = Le32(b, 28);
    if (width == 0 || height == 0 || height > 64 || length == 0 || length > 65536) return std::nullopt;
    // Rows are padded to whole bytes: a 12-pixel row takes 2.
    bytesPerRow = (width + 7) / 8;
    if (charSize != bytesPerRow * height || headerSize < 32 || headerSize > b.size()) return std::nullopt;
    font.height_ = static_cast<int>(height);
    glyphCount = length;
    font.hasUnicodeTable_ = (flags & 1) != 0;
    // The glyphs start where the header says it ends, which may be later than the 32 bytes read
    // here.
    glyphStart = headerSize;
  } else {
    return std::nullopt;
  }
  // A PSF1 header can carry height 0, and GlyphCount() divides by the height.
  if (font.height_ <= 0) return std::nullopt;
  const std::size_t glyphBytes = bytesPerRow * font.height_;
  if (glyphStart + glyphCount * glyphBytes > b.size()) return std::nullopt;
  // One byte is kept per row whatever the width. A 12 x 20 glyph takes 40 bytes in the file and 20
  // here, its leftmost 8 columns.
  font.glyphs_.resize(glyphCount * font.height_);
  for (std::size_t g = 0; g < glyphCount; ++g)
    for (int row = 0; row < font.height_; ++row)
      font.glyphs_[g * font.height_ + row] = b[glyphStart + g * glyphBytes + row * bytesPerRow];
  tableStart = glyphStart + glyphCount * glyphBytes;
  if (!font.hasUnicodeTable_) {
    // PcRows() reads only the table built here, so this path needs it as much as the one below.
    font.BuildPcTable();
    return font;
  }

  // The Unicode table lists, glyph by glyph, the code points it draws; a
  // sequence (several code points for one glyph) starts with the separator
  // and is skipped, since the station only looks up single characters.
  std::size_t pos = tableStart;
  // A table that ends early is no error: the remaining glyphs simply get no code points.
  for (std::size_t g = 0; g < glyphCount && pos < b.size(); ++g) {
    bool inSequence = false;
    if (!psf2) {
      while (pos + 1 < b.size()) {
        const std::uint32_t v = b[pos] | b[pos + 1] << 8;
        pos += 2;
        if (v == 0xFFFF) break;
        // The flag stays set until the glyph's terminator, so everything after the first separator
        // is ignored for this glyph.
        if (v == 0xFFFE) { inSequence = true; continue; }
        // emplace keeps the first entry, so a code point listed for several glyphs belongs to the
        // lowest-numbered one.
        if (!inSequence) font.unicode_.emplace(v, static_cast<int>(g));
      }
    } else {
      while (pos < b.size()) {
        // The bytes FF and FE never occur in UTF-8, so they can be tested before decoding without
        // mistaking part of a character for them.
        if (b[pos] == 0xFF) { ++pos; break; }
        if (b[pos] == 0xFE) { ++pos; inSequence = true; continue; }
        const std::uint32_t cp = NextUtf8(b, pos, b.size());
        if (cp != 0xFFFFFFFFu && !inSequence) font.unicode_.emplace(cp, static_cast<int>(g));
      }
    }
  }
  // This has to follow the loop, because it looks glyphs up in unicode_; any earlier, the
  // characters would come out blank.
  font.BuildPcTable();
  return font;
}

void Font::BuildPcTable() {
  pcRows_.assign(static_cast<std::size_t>(256) * height_, 0);
  for (int byte = 0; byte < 256; ++byte) {
    const int glyph = GlyphOfPcByte(static_cast<unsigned char>(byte));
    bool blank = true;
    for (int row = 0; row < height_; ++row) {
      // A byte without a glyph arrives as -1, for which Row() gives 0, so its cell becomes all
      // zero and is marked blank.
      const std::uint8_t bits = Row(glyph, row);
      pcRows_[static_cast<std::size_t>(byte) * height_ + row] = bits;
      blank = blank && bits == 0;
    }
    pcBlank_[static_cast<std::size_t>(byte)] = blank;
  }
}

int Font::GlyphOf(std::uint32_t codePoint) const {
  // The position of the code point in the PC character set serves as the glyph number. It is
  // checked against GlyphCount(), since a PSF2 font may hold fewer than 256 glyphs. Code point 0
  // finds nothing on this path.
  if (!hasUnicodeTable_) {
    // A font without a table is taken to be in PC character-set order.
    for (int i = 0; i < 256; ++i)
      if (kCp437ToUnicode[i] == codePoint && codePoint != 0) return i < GlyphCount() ? i : -1;
    return -1;
  }
  const auto it = unicode_.find(codePoint);
  return it == unicode_.end() ? -1 : it->second;
}

std::uint8_t Font::Row(int glyph, int row) const {
  if (glyph < 0 || glyph >= GlyphCount() || row < 0 || row >= height_) return 0;
  return glyphs_[static_cast<std::size_t>(glyph) * height_ + row];
}

// Each font loads on its own; one that fails leaves its pointer null and does not affect the
// other.
ScreenFonts LoadScreenFonts(const std::string& directory) {
  ScreenFonts fonts;
  if (auto f = Font::Load(directory + "/" + kFont14Name)) fonts.cell14 = std::make_shared<const Font>(std::move(*f));
  if (auto f = Font::Load(directory + "/" + kFont8Name)) fonts.cell8 = std::make_shared<const Font>(std::move(*f));
  return fonts;
}

const ScreenFonts& SystemScreenFonts() {
  // The static is initialised on the first call, and C++ makes that safe across threads. A font
  // missing at that moment stays missing until the process ends.
  static const ScreenFonts fonts = LoadScreenFonts(kConsoleFontDir);
  return fonts;
}

}  // namespace velk
