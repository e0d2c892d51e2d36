// The bitmap fonts the screen prints with: the PC's 8 x 14 and 8 x 8 console
// fonts, read at run time from the console font files, and the PC character
// set that the station's texts are written in.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"

namespace velk {


// One bitmap font: glyphs of 8 pixels width (wider glyphs keep their leftmost
// 8 columns) and the mapping from Unicode code points to glyph numbers.
class Font {
 public:
  // Reads a PSF1 or PSF2 console font, gzip-compressed or not. Empty when the
  // file is missing or is not a font; a bad file never crashes the reader.
  static std::optional<Font> Load(const std::string& path);
  // The same from bytes already in memory (the decompressed file).
  static std::optional<Font> FromBytes(const std::vector<std::uint8_t>& bytes);

  int Height() const { return height_; }
  int GlyphCount() const { return static_cast<int>(glyphs_.size() / height_); }

  // Glyph number of a Unicode code point, or -1 when the font has none.
  int GlyphOf(std::uint32_t codePoint) const;
  // Glyph number of a PC character-set byte, or -1. The few PC characters a
  // console font may lack are shown by a look-alike it has.
  int GlyphOfPcByte(unsigned char pcByte) const;
  // Row `row` of glyph `glyph` as 8 bits, bit 7 the leftmost pixel; 0 outside.
  std::uint8_t Row(int glyph, int row) const;

  // The Height() rows of the glyph a PC character-set byte shows (all zero
  // for a byte the font cannot show), looked up once when the font is read,
  // so drawing text takes a glyph by the screen byte alone.
  const std::uint8_t* PcRows(unsigned char pcByte) const {
    return pcRows_.data() + static_cast<std::size_t>(pcByte) * height_;
  }
  // True when that glyph has no pixel set: the cell shows its background only.
  bool PcBlank(unsigned char pcByte) const { return pcBlank_[pcByte]; }

 private:
  void BuildPcTable();

  int height_ = 0;
  std::vector<std::uint8_t> pcRows_;  // 256 glyphs of height_ rows, by PC byte
  std::array<bool, 256> pcBlank_{};
  std::vector<std::uint8_t> glyphs_;  // height_ bytes per glyph
  std::unordered_map<std::uint32_t, int> unicode_;
  bool hasUnicodeTable_ = false;
};

// The console fonts the screen uses: 8 x 14 for 25 rows on 640 x 350 and
// 8 x 8 otherwise. Either may be missing.
struct ScreenFonts {
  std::shared_ptr<const Font> cell14;
  std::shared_ptr<const Font> cell8;
};

// Directory and names of the console fonts (Debian's console-setup-linux).
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";
inline constexpr const char* kFont14Name = "Uni2-VGA14.psf.gz";
inline constexpr const char* kFont8Name = "Uni2-VGA8.psf.gz";

// Loads both fonts from a directory.
ScreenFonts LoadScreenFonts(const std::string& directory);
// The fonts of kConsoleFontDir, read once per process and shared read-only
// by every framebuffer.
const ScreenFonts& SystemScreenFonts();

}  // namespace velk
