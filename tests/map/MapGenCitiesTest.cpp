// The packed GeoNames city list and the names in the screen's code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "map/MapGenCities.h"

namespace velk {
namespace {

void Varint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}
void SVarintField(std::string& out, unsigned tag, std::int64_t v) {
  Varint(out, (tag << 3) | 0);
  Varint(out, static_cast<std::uint64_t>((v << 1) ^ (v >> 63)));
}
void StringField(std::string& out, unsigned tag, const std::string& text) {
  Varint(out, (tag << 3) | 2);
  Varint(out, text.size());
  out += text;
}

// One city as the package writes it, its position a difference from the one before.
std::string CityMessage(const std::string& name, std::int64_t pop, std::int64_t dLon, std::int64_t dLat) {
  std::string m;
  SVarintField(m, 1, 12345);
  StringField(m, 2, name);
  StringField(m, 3, "XX");
  Varint(m, (9 << 3) | 0);
  Varint(m, static_cast<std::uint64_t>(pop));
  SVarintField(m, 10, dLon);
  SVarintField(m, 11, dLat);
  std::string framed;
  Varint(framed, m.size());
  return framed + m;
}

TEST(MapGenCities, PackedListGivesNamesPopulationsAndFiveDecimalPositions) {
  const std::string first = CityMessage("Montr\xc3\xa9" "al", 1600000, -7358780, 4550880);
  const std::string file = first + CityMessage("Troms\xc3\xb8", 64000, 7358780 + 1895570, 6964920 - 4550880);
  const CitiesRead read = ParseCitiesPbf(file);
  ASSERT_TRUE(read.error.empty()) << read.error;
  ASSERT_EQ(read.cities.size(), 2u);
  EXPECT_EQ(read.cities[0].name, "Montr\x82" "al");
  EXPECT_DOUBLE_EQ(read.cities[0].lat, 45.5088);
  EXPECT_DOUBLE_EQ(read.cities[0].lon, -73.5878);
  EXPECT_EQ(read.cities[0].pop, 1600000);
  EXPECT_EQ(read.cities[1].name, "Tromso");
  EXPECT_DOUBLE_EQ(read.cities[1].lat, 69.6492);
  EXPECT_DOUBLE_EQ(read.cities[1].lon, 18.9557);

  // Cut anywhere inside the second city: the first is kept, the fault said.
  for (std::size_t cut = first.size() + 1; cut < file.size(); ++cut) {
    const CitiesRead part = ParseCitiesPbf(file.substr(0, cut));
    EXPECT_FALSE(part.error.empty()) << "cut at " << cut;
    ASSERT_GE(part.cities.size(), 1u) << "cut at " << cut;
    EXPECT_EQ(part.cities[0].name, "Montr\x82" "al");
  }
}

TEST(MapGenCities, NamesGoThroughTheCodePageAndNothingIsDropped) {
  const struct {
    const char* utf8;
    const char* shown;
  } rows[] = {
      {"Montr\xc3\xa9" "al", "Montr\x82" "al"},          // é is in the code page
      {"M\xc3\xbcnchen", "M\x81nchen"},                 // ü
      {"\xc3\x85lesund", "\x8flesund"},                 // Å
      {"R\xc3\xa6kjavik", "R\x91kjavik"},               // æ
      {"Espa\xc3\xb1ola", "Espa\xa4ola"},               // ñ
      {"Troms\xc3\xb8", "Tromso"},                      // ø is not: o
      {"\xc5\x81\xc3\xb3" "d\xc5\xba", "L\xa2" "dz"},  // Ł to L, ó kept, ź to z
      {"\xc5\x9e" "anl\xc4\xb1urfa", "Sanliurfa"},      // Ş, ı
      {"Stra\xc3\x9f" "e", "Stra\xe1" "e"},             // ß is in it
      {"H\xe1\xbb\x93 Ch\xc3\xad Minh", "Ho Ch\xa1 Minh"},  // ồ to o, í kept
      {"Sa\xcc\x83o", "Sao"},                           // a combining tilde is let go, its letter stays
      {"Kailua-Kona \xca\xbb", "Kailua-Kona '"},        // the okina
      {"\xe5\x8c\x97\xe4\xba\xac", "??"},               // no Latin form: marked, not dropped
      {"bad \xc3", "bad ?"},                            // a sequence cut short
  };
  for (const auto& row : rows) EXPECT_EQ(NameToCodePage(row.utf8), row.shown) << row.utf8;
}

}  // namespace
}  // namespace velk
