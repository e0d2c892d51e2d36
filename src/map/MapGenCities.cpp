// Reading the packed GeoNames city list, and the names in the screen's code page.
#include "map/MapGenCities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/CodePage.h"

namespace velk {

namespace {

// Generated from the Unicode decompositions: the Latin letter without its marks.
constexpr struct { std::uint16_t codePoint; const char* latin; } kLatinForms[] = {
    {0x00C0, "A"}, {0x00C1, "A"}, {0x00C2, "A"}, {0x00C3, "A"}, {0x00C4, "A"}, {0x00C5, "A"},
    {0x00C7, "C"}, {0x00C8, "E"}, {0x00C9, "E"}, {0x00CA, "E"}, {0x00CB, "E"}, {0x00CC, "I"},
    {0x00CD, "I"}, {0x00CE, "I"}, {0x00CF, "I"}, {0x00D0, "D"}, {0x00D1, "N"}, {0x00D2, "O"},
    {0x00D3, "O"}, {0x00D4, "O"}, {0x00D5, "O"}, {0x00D6, "O"}, {0x00D7, "x"}, {0x00D8, "O"},
    {0x00D9, "U"}, {0x00DA, "U"}, {0x00DB, "U"}, {0x00DC, "U"}, {0x00DD, "Y"}, {0x00DE, "Th"},
    {0x00E0, "a"}, {0x00E1, "a"}, {0x00E2, "a"}, {0x00E3, "a"}, {0x00E4, "a"}, {0x00E5, "a"},
    {0x00E7, "c"}, {0x00E8, "e"}, {0x00E9, "e"}, {0x00EA, "e"}, {0x00EB, "e"}, {0x00EC, "i"},
    {0x00ED, "i"}, {0x00EE, "i"}, {0x00EF, "i"}, {0x00F0, "d"}, {0x00F1, "n"}, {0x00F2, "o"},
    {0x00F3, "o"}, {0x00F4, "o"}, {0x00F5, "o"}, {0x00F6, "o"}, {0x00F8, "o"}, {0x00F9, "u"},
    {0x00FA, "u"}, {0x00FB, "u"}, {0x00FC, "u"}, {0x00FD, "y"}, {0x00FE, "th"}, {0x00FF, "y"},
    {0x0100, "A"}, {0x0101, "a"}, {0x0102, "A"}, {0x0103, "a"}, {0x0104, "A"}, {0x0105, "a"},
    {0x0106, "C"}, {0x0107, "c"}, {0x0108, "C"}, {0x0109, "c"}, {0x010A, "C"}, {0x010B, "c"},
    {0x010C, "C"}, {0x010D, "c"}, {0x010E, "D"}, {0x010F, "d"}, {0x0110, "D"}, {0x0111, "d"},
    {0x0112, "E"}, {0x0113, "e"}, {0x0114, "E"}, {0x0115, "e"}, {0x0116, "E"}, {0x0117, "e"},
    {0x0118, "E"}, {0x0119, "e"}, {0x011A, "E"}, {0x011B, "e"}, {0x011C, "G"}, {0x011D, "g"},
    {0x011E, "G"}, {0x011F, "g"}, {0x0120, "G"}, {0x0121, "g"}, {0x0122, "G"}, {0x0123, "g"},
    {0x0124, "H"}, {0x0125, "h"}, {0x0126, "H"}, {0x0127, "h"}, {0x0128, "I"}, {0x0129, "i"},
    {0x012A, "I"}, {0x012B, "i"}, {0x012C, "I"}, {0x012D, "i"}, {0x012E, "I"}, {0x012F, "i"},
    {0x0130, "I"}, {0x0131, "i"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0134, "J"}, {0x0135, "j"},
    {0x0136, "K"}, {0x0137, "k"}, {0x0138, "k"}, {0x0139, "L"}, {0x013A, "l"}, {0x013B, "L"},
    {0x013C, "l"}, {0x013D, "L"}, {0x013E, "l"}, {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"},
    {0x0142, "l"}, {0x0143, "N"}, {0x0144, "n"}, {0x0145, "N"}, {0x0146, "n"}, {0x0147, "N"},
    {0x0148, "n"}, {0x0149, "n"}, {0x014A, "N"}, {0x014B, "n"}, {0x014C, "O"}, {0x014D, "o"},
    {0x014E, "O"}, {0x014F, "o"}, {0x0150, "O"}, {0x0151, "o"}, {0x0152, "OE"}, {0x0153, "oe"},
    {0x0154, "R"}, {0x0155, "r"}, {0x0156, "R"}, {0x0157, "r"}, {0x0158, "R"}, {0x0159, "r"},
    {0x015A, "S"}, {0x015B, "s"}, {0x015C, "S"}, {0x015D, "s"}, {0x015E, "S"}, {0x015F, "s"},
    {0x0160, "S"}, {0x0161, "s"}, {0x0162, "T"}, {0x0163, "t"}, {0x0164, "T"}, {0x0165, "t"},
    {0x0166, "T"}, {0x0167, "t"}, {0x0168, "U"}, {0x0169, "u"}, {0x016A, "U"}, {0x016B, "u"},
    {0x016C, "U"}, {0x016D, "u"}, {0x016E, "U"}, {0x016F, "u"}, {0x0170, "U"}, {0x0171, "u"},
    {0x0172, "U"}, {0x0173, "u"}, {0x0174, "W"}, {0x0175, "w"}, {0x0176, "Y"}, {0x0177, "y"},
    {0x0178, "Y"}, {0x0179, "Z"}, {0x017A, "z"}, {0x017B, "Z"}, {0x017C, "z"}, {0x017D, "Z"},
    {0x017E, "z"}, {0x017F, "s"}, {0x0180, "b"}, {0x0181, "B"}, {0x0182, "B"}, {0x0183, "b"},
    {0x0186, "O"}, {0x0187, "C"}, {0x0188, "c"}, {0x0189, "D"}, {0x018A, "D"}, {0x018B, "D"},
    {0x018C, "d"}, {0x018F, "E"}, {0x0190, "E"}, {0x0191, "F"}, {0x0193, "G"}, {0x0194, "G"},
    {0x0197, "I"}, {0x0198, "K"}, {0x0199, "k"}, {0x019A, "l"}, {0x019D, "N"}, {0x019E, "n"},
    {0x01A0, "O"}, {0x01A1, "o"}, {0x01A4, "P"}, {0x01A5, "p"}, {0x01AB, "t"}, {0x01AC, "T"},
    {0x01AD, "t"}, {0x01AE, "T"}, {0x01AF, "U"}, {0x01B0, "u"}, {0x01B2, "V"}, {0x01B3, "Y"},
    {0x01B4, "y"}, {0x01B5, "Z"}, {0x01B6, "z"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"},
    {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"},
    {0x01CD, "A"}, {0x01CE, "a"}, {0x01CF, "I"}, {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"},
    {0x01D3, "U"}, {0x01D4, "u"}, {0x01D5, "U"}, {0x01D6, "u"}, {0x01D7, "U"}, {0x01D8, "u"},
    {0x01D9, "U"}, {0x01DA, "u"}, {0x01DB, "U"}, {0x01DC, "u"}, {0x01DD, "e"}, {0x01DE, "A"},
    {0x01DF, "a"}, {0x01E0, "A"}, {0x01E1, "a"}, {0x01E4, "G"}, {0x01E5, "g"}, {0x01E6, "G"},
    {0x01E7, "g"}, {0x01E8, "K"}, {0x01E9, "k"}, {0x01EA, "O"}, {0x01EB, "o"}, {0x01EC, "O"},
    {0x01ED, "o"}, {0x01F0, "j"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"}, {0x01F4, "G"},
    {0x01F5, "g"}, {0x01F6, "Hv"}, {0x01F7, "W"}, {0x01F8, "N"}, {0x01F9, "n"}, {0x01FA, "A"},
    {0x01FB, "a"}, {0x0200, "A"}, {0x0201, "a"}, {0x0202, "A"}, {0x0203, "a"}, {0x0204, "E"},
    {0x0205, "e"}, {0x0206, "E"}, {0x0207, "e"}, {0x0208, "I"}, {0x0209, "i"}, {0x020A, "I"},
    {0x020B, "i"}, {0x020C, "O"}, {0x020D, "o"}, {0x020E, "O"}, {0x020F, "o"}, {0x0210, "R"},
    {0x0211, "r"}, {0x0212, "R"}, {0x0213, "r"}, {0x0214, "U"}, {0x0215, "u"}, {0x0216, "U"},
    {0x0217, "u"}, {0x0218, "S"}, {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"}, {0x021C, "Y"},
    {0x021D, "y"}, {0x021E, "H"}, {0x021F, "h"}, {0x0220, "N"}, {0x0221, "d"}, {0x0224, "Z"},
    {0x0225, "z"}, {0x0226, "A"}, {0x0227, "a"}, {0x0228, "E"}, {0x0229, "e"}, {0x022A, "O"},
    {0x022B, "o"}, {0x022C, "O"}, {0x022D, "o"}, {0x022E, "O"}, {0x022F, "o"}, {0x0230, "O"},
    {0x0231, "o"}, {0x0232, "Y"}, {0x0233, "y"}, {0x023A, "A"}, {0x023B, "C"}, {0x023C, "c"},
    {0x023D, "L"}, {0x023E, "T"}, {0x023F, "s"}, {0x0240, "z"}, {0x0243, "B"}, {0x0244, "U"},
    {0x0246, "E"}, {0x0247, "e"}, {0x0248, "J"}, {0x0249, "j"}, {0x024C, "R"}, {0x024D, "r"},
    {0x024E, "Y"}, {0x024F, "y"}, {0x1E00, "A"}, {0x1E01, "a"}, {0x1E02, "B"}, {0x1E03, "b"},
    {0x1E04, "B"}, {0x1E05, "b"}, {0x1E06, "B"}, {0x1E07, "b"}, {0x1E08, "C"}, {0x1E09, "c"},
    {0x1E0A, "D"}, {0x1E0B, "d"}, {0x1E0C, "D"}, {0x1E0D, "d"}, {0x1E0E, "D"}, {0x1E0F, "d"},
    {0x1E10, "D"}, {0x1E11, "d"}, {0x1E12, "D"}, {0x1E13, "d"}, {0x1E14, "E"}, {0x1E15, "e"},
    {0x1E16, "E"}, {0x1E17, "e"}, {0x1E18, "E"}, {0x1E19, "e"}, {0x1E1A, "E"}, {0x1E1B, "e"},
    {0x1E1C, "E"}, {0x1E1D, "e"}, {0x1E1E, "F"}, {0x1E1F, "f"}, {0x1E20, "G"}, {0x1E21, "g"},
    {0x1E22, "H"}, {0x1E23, "h"}, {0x1E24, "H"}, {0x1E25, "h"}, {0x1E26, "H"}, {0x1E27, "h"},
    {0x1E28, "H"}, {0x1E29, "h"}, {0x1E2A, "H"}, {0x1E2B, "h"}, {0x1E2C, "I"}, {0x1E2D, "i"},
    {0x1E2E, "I"}, {0x1E2F, "i"}, {0x1E30, "K"}, {0x1E31, "k"}, {0x1E32, "K"}, {0x1E33, "k"},
    {0x1E34, "K"}, {0x1E35, "k"}, {0x1E36, "L"}, {0x1E37, "l"}, {0x1E38, "L"}, {0x1E39, "l"},
    {0x1E3A, "L"}, {0x1E3B, "l"}, {0x1E3C, "L"}, {0x1E3D, "l"}, {0x1E3E, "M"}, {0x1E3F, "m"},
    {0x1E40, "M"}, {0x1E41, "m"}, {0x1E42, "M"}, {0x1E43, "m"}, {0x1E44, "N"}, {0x1E45, "n"},
    {0x1E46, "N"}, {0x1E47, "n"}, {0x1E48, "N"}, {0x1E49, "n"}, {0x1E4A, "N"}, {0x1E4B, "n"},
    {0x1E4C, "O"}, {0x1E4D, "o"}, {0x1E4E, "O"}, {0x1E4F, "o"}, {0x1E50, "O"}, {0x1E51, "o"},
    {0x1E52, "O"}, {0x1E53, "o"}, {0x1E54, "P"}, {0x1E55, "p"}, {0x1E56, "P"}, {0x1E57, "p"},
    {0x1E58, "R"}, {0x1E59, "r"}, {0x1E5A, "R"}, {0x1E5B, "r"}, {0x1E5C, "R"}, {0x1E5D, "r"},
    {0x1E5E, "R"}, {0x1E5F, "r"}, {0x1E60, "S"}, {0x1E61, "s"}, {0x1E62, "S"}, {0x1E63, "s"},
    {0x1E64, "S"}, {0x1E65, "s"}, {0x1E66, "S"}, {0x1E67, "s"}, {0x1E68, "S"}, {0x1E69, "s"},
    {0x1E6A, "T"}, {0x1E6B, "t"}, {0x1E6C, "T"}, {0x1E6D, "t"}, {0x1E6E, "T"}, {0x1E6F, "t"},
    {0x1E70, "T"}, {0x1E71, "t"}, {0x1E72, "U"}, {0x1E73, "u"}, {0x1E74, "U"}, {0x1E75, "u"},
    {0x1E76, "U"}, {0x1E77, "u"}, {0x1E78, "U"}, {0x1E79, "u"}, {0x1E7A, "U"}, {0x1E7B, "u"},
    {0x1E7C, "V"}, {0x1E7D, "v"}, {0x1E7E, "V"}, {0x1E7F, "v"}, {0x1E80, "W"}, {0x1E81, "w"},
    {0x1E82, "W"}, {0x1E83, "w"}, {0x1E84, "W"}, {0x1E85, "w"}, {0x1E86, "W"}, {0x1E87, "w"},
    {0x1E88, "W"}, {0x1E89, "w"}, {0x1E8A, "X"}, {0x1E8B, "x"}, {0x1E8C, "X"}, {0x1E8D, "x"},
    {0x1E8E, "Y"}, {0x1E8F, "y"}, {0x1E90, "Z"}, {0x1E91, "z"}, {0x1E92, "Z"}, {0x1E93, "z"},
    {0x1E94, "Z"}, {0x1E95, "z"}, {0x1E96, "h"}, {0x1E97, "t"}, {0x1E98, "w"}, {0x1E99, "y"},
    {0x1E9E, "SS"}, {0x1EA0, "A"}, {0x1EA1, "a"}, {0x1EA2, "A"}, {0x1EA3, "a"}, {0x1EA4, "A"},
    {0x1EA5, "a"}, {0x1EA6, "A"}, {0x1EA7, "a"}, {0x1EA8, "A"}, {0x1EA9, "a"}, {0x1EAA, "A"},
    {0x1EAB, "a"}, {0x1EAC, "A"}, {0x1EAD, "a"}, {0x1EAE, "A"}, {0x1EAF, "a"}, {0x1EB0, "A"},
    {0x1EB1, "a"}, {0x1EB2, "A"}, {0x1EB3, "a"}, {0x1EB4, "A"}, {0x1EB5, "a"}, {0x1EB6, "A"},
    {0x1EB7, "a"}, {0x1EB8, "E"}, {0x1EB9, "e"}, {0x1EBA, "E"}, {0x1EBB, "e"}, {0x1EBC, "E"},
    {0x1EBD, "e"}, {0x1EBE, "E"}, {0x1EBF, "e"}, {0x1EC0, "E"}, {0x1EC1, "e"}, {0x1EC2, "E"},
    {0x1EC3, "e"}, {0x1EC4, "E"}, {0x1EC5, "e"}, {0x1EC6, "E"}, {0x1EC7, "e"}, {0x1EC8, "I"},
    {0x1EC9, "i"}, {0x1ECA, "I"}, {0x1ECB, "i"}, {0x1ECC, "O"}, {0x1ECD, "o"}, {0x1ECE, "O"},
    {0x1ECF, "o"}, {0x1ED0, "O"}, {0x1ED1, "o"}, {0x1ED2, "O"}, {0x1ED3, "o"}, {0x1ED4, "O"},
    {0x1ED5, "o"}, {0x1ED6, "O"}, {0x1ED7, "o"}, {0x1ED8, "O"}, {0x1ED9, "o"}, {0x1EDA, "O"},
    {0x1EDB, "o"}, {0x1EDC, "O"}, {0x1EDD, "o"}, {0x1EDE, "O"}, {0x1EDF, "o"}, {0x1EE0, "O"},
    {0x1EE1, "o"}, {0x1EE2, "O"}, {0x1EE3, "o"}, {0x1EE4, "U"}, {0x1EE5, "u"}, {0x1EE6, "U"},
    {0x1EE7, "u"}, {0x1EE8, "U"}, {0x1EE9, "u"}, {0x1EEA, "U"}, {0x1EEB, "u"}, {0x1EEC, "U"},
    {0x1EED, "u"}, {0x1EEE, "U"}, {0x1EEF, "u"}, {0x1EF0, "U"}, {0x1EF1, "u"}, {0x1EF2, "Y"},
    {0x1EF3, "y"}, {0x1EF4, "Y"}, {0x1EF5, "y"}, {0x1EF6, "Y"}, {0x1EF7, "y"}, {0x1EF8, "Y"},
    {0x1EF9, "y"},
};

// The byte of code page 437 that shows a code point from 128 up; 0 for none.
unsigned char CodePageByte(std::uint32_t codePoint) {
  // Built once, on the first call, and searched from then on. The pairs hold the code point first
  // because pairs compare by their first member, which turns the byte-to-character table into one
  // that can be searched by character.
  static const std::array<std::pair<std::uint16_t, unsigned char>, 128> table = [] {
    std::array<std::pair<std::uint16_t, unsigned char>, 128> t{};
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. Bytes below 128 are left out: the caller copies ASCII straight through and does not ask
    // for it here.
    for (int b = 128; b < 256; ++b)
      t[static_cast<std::size_t>(b - 128)] = {kCp437ToUnicode[static_cast<std::size_t>(b)], static_cast<unsigned char>(b)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  // The table holds 16-bit values, so a larger code point has no row; leaving here also keeps the
  // cast below from cutting off its upper bits.
  if (codePoint > 0xFFFF) return 0;
  // Byte 0 is the smallest second member, so the search lands on the first row with this code
  // point, if there is one. For U+00E9 it finds the pair with byte 130.
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair<std::uint16_t, unsigned char>(static_cast<std::uint16_t>(codePoint), 0));
  // The search gives the first row not below the key, which may belong to a later character or be
  // the end, so both are checked. 0 can mean "none" because the table's bytes start at 128.
  return it != table.end() && it->first == codePoint ? it->second : 0;
}

// Looks the letter up by binary search, so the rows of kLatinForms must stay in ascending order of
// code point; a row added out of order could be missed or hide others. The result points to a
// string literal, lives as long as the program and may hold two letters ("OE" for U+0152). A null
// pointer means there is no such letter.
const char* LatinForm(std::uint32_t codePoint) {
  const auto* end = std::end(kLatinForms);
  const auto* it = std::lower_bound(std::begin(kLatinForms), end, codePoint,
                                    [](const auto& row, std::uint32_t cp) { return row.codePoint < cp; });
  return it != end && it->codePoint == codePoint ? it->latin : nullptr;
}

// Punctuation that place names carry in its typographic forms.
char PlainPunctuation(std::uint32_t codePoint) {
  switch (codePoint) {
    case 0x2018: case 0x2019: case 0x02BB: case 0x02BC: case 0x02BF: case 0x00B4: case 0x0060: return '\'';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: return '-';
    case 0x00A0: return ' ';
    default: return 0;
  }
}

// One protocol buffer field reader over a byte range.
struct PbfReader {
  // A view, not a copy: the buffer must outlive the reader and the views that Bytes() hands out.
  std::string_view bytes;
  // Never goes past bytes.size(): each step checks what is left before it moves. The subtractions
  // bytes.size() - at below rely on this, as they are unsigned and would wrap round to a huge
  // remainder.
  std::size_t at = 0;
  // Once set it stays set. The reads return 0 or an empty view on failure, which are also valid
  // values, so callers must look here and not at the result.
  bool failed = false;

  // A failure counts as the end, so a loop on Done() stops on damaged data even when bytes remain;
  // the caller tells the two apart by checking failed afterwards.
  bool Done() const { return failed || at >= bytes.size(); }
  // Each byte carries seven bits, lowest group first, and its high bit says that another byte
  // follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // Shifts 0 to 63 in steps of seven allow ten bytes, enough for 64 bits. A tenth byte that
    // still asks for more ends the loop and fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) {
        failed = true;
        return 0;
      }
      const auto b = static_cast<unsigned char>(bytes[at++]);
      // Widened before the shift, since a 32-bit value could not be shifted by 32 or more.
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return v;
    }
    failed = true;
    return 0;
  }
  // Signed values are stored zigzag, so that small negative ones stay short: 0, 1, 2, 3 stand for
  // 0, -1, 1, -2. For 3 the half is 1 and the low bit gives a mask of all ones, and 1 ^ -1 = -2. A
  // failed read gives 0, which leaves a running sum as it was.
  std::int64_t SVarint() {
    const std::uint64_t v = Varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  // Reads a length and then that many bytes, returned as a view into the same buffer. A length of
  // 0 is valid and gives an empty view without a failure.
  std::string_view Bytes() {
    const std::uint64_t n = Varint();
    // The length is compared with what is left while it still has 64 bits. Adding it to the
    // position first could overflow, and narrowing it first could make a huge length look small.
    if (failed || n > bytes.size() - at) {
      failed = true;
      return {};
    }
    const std::string_view out = bytes.substr(at, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    return out;
  }
  // Skips a field of the given wire type; false for one it cannot skip.
  bool Skip(unsigned wireType) {
    // The wire type alone tells how long a field is: a varint, eight bytes, a length with its
    // bytes, or four bytes. With any other type the start of the next field is unknown, so the
    // whole reader fails.
    switch (wireType) {
      case 0: Varint(); return !failed;
      case 1: return Advance(8);
      case 2: Bytes(); return !failed;
      case 5: return Advance(4);
      default: failed = true; return false;
    }
  }
  bool Advance(std::size_t n) {
    // The comma expression sets the flag and then returns false; the position stays where it was.
    if (n > bytes.size() - at) return failed = true, false;
    at += n;
    return true;
  }
};

}  // namespace

// Decodes UTF-8 one character at a time and writes each in the closest form the screen has. The
// result may be longer or shorter in characters than the name: U+0132 becomes "IJ", a combining
// mark nothing.
std::string NameToCodePage(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The length of the sequence from its first byte, and its code point.
    const int length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The first byte keeps only its payload bits, and each following byte adds six more. C3 A9
    // starts with 3 and becomes (3 << 6) | 0x29 = 0xE9. With length 0 the value is meaningless,
    // but whole is then false and it is not used.
    std::uint32_t cp = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
    // The sequence must fit in the string before its later bytes are read; a name cut in the
    // middle of a character would otherwise be read past its end.
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) whole = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    // Only the one byte is passed over, so a good character right after a broken start is kept: C3
    // 41 gives "?A".
    if (!whole) {
      out += '?';
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(length);
    // An "e" followed by U+0301 therefore comes out as a plain "e", while the single character
    // U+00E9 keeps its accent through the code page.
    if (cp >= 0x0300 && cp <= 0x036F) continue;  // a combining mark: its letter is already there
    // The order matters: U+00E9 is in the code page and in kLatinForms, and asking the code page
    // first keeps the accent. U+0160 is only in the latter and becomes "S". A letter of another
    // script ends as "?".
    if (const unsigned char b = CodePageByte(cp)) out += static_cast<char>(b);
    else if (const char* latin = LatinForm(cp)) out += latin;
    else if (const char p = PlainPunctuation(cp)) out += p;
    else out += '?';
  }
  return out;
}

// The data is a row of messages, each with its length in front and one city inside. Empty input
// gives an empty list and no error. When an error is set, the cities read before it are still in
// the result, so callers should check error first.
CitiesRead ParseCitiesPbf(std::string_view bytes) {
  CitiesRead out;
  PbfReader file{bytes};
  // Positions are differences from the city before, across the whole file.
  std::int64_t lon = 0, lat = 0;
  while (!file.Done()) {
    // The inner reader sees only this city's bytes, so a damaged field cannot run on into the next
    // city. A failed length leaves it empty, and the break below goes on to the error after the
    // loop.
    PbfReader message{file.Bytes()};
    if (file.failed) break;
    City city;
    while (!message.Done()) {
      // The key holds the field number above three bits of wire type: 0x12 is 18, so field 2 with
      // type 2, the name. If the key cannot be read it is 0 and goes to Skip(), and Done() then
      // ends the loop.
      const std::uint64_t key = message.Varint();
      const unsigned tag = static_cast<unsigned>(key >> 3);
      const unsigned wire = static_cast<unsigned>(key & 7);
      // Number and wire type must both match. A known number with another type goes to Skip(),
      // which moves past it by its real length, so the fields after it are still read correctly.
      if (tag == 2 && wire == 2) city.name = NameToCodePage(message.Bytes());
      else if (tag == 9 && wire == 0) city.pop = static_cast<double>(message.Varint());
      else if (tag == 10 && wire == 0) lon += message.SVarint();
      else if (tag == 11 && wire == 0) lat += message.SVarint();
      else message.Skip(wire);
    }
    // Reading stops here instead of going on with the next city, because a lost difference would
    // shift the position of every city after it.
    if (message.failed) {
      out.error = "city " + std::to_string(out.cities.size() + 1) + " is damaged";
      return out;
    }
    // The sums are whole hundred-thousandths of a degree, so 4885341 is 48.85341. They are added
    // up as integers and divided only here, so no rounding builds up along the list.
    city.lat = static_cast<double>(lat) / 1e5;
    city.lon = static_cast<double>(lon) / 1e5;
    // Leaves out cities without a name or off the globe; exactly 90 and 180 are kept. The test has
    // to come after the fields are read, since lon and lat must take in a dropped city's
    // differences for the next one to be right.
    if (city.name.empty() || !(std::fabs(city.lat) <= 90) || !(std::fabs(city.lon) <= 180)) continue;
    out.cities.push_back(std::move(city));
  }
  // Reached when a length is cut short or points past the end of the data. Damage inside a city
  // has already returned above with its own message.
  if (file.failed) out.error = "the city list ends inside city " + std::to_string(out.cities.size() + 1);
  return out;
}

}  // namespace velk
