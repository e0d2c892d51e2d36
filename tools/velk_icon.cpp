// Draws the program's desktop icon with the station's own symbols: the
// antenna mast and a digipeater star over a globe, on the screen the station
// draws its maps on, then scaled up square (the screen's pixels are taller
// than wide) into an RGBA PNG whose black is transparent.
// Usage: velk_icon OUTPUT.png [SIZE]   (SIZE in pixels, default 64)
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Station.h"
#include "map/Symbols.h"

namespace {

// The part of the screen the icon is cut from: 4:3 pixels, so 48 x 35
// screen pixels are a square picture.
constexpr int kLeft = 296, kTop = 157, kWidth = 48, kHeight = 35;

void DrawPicture(velk::Station& s) {
  s.screen.SetFonts(velk::ScreenFonts{});
  const double cx = kLeft + kWidth / 2.0, cy = kTop + kHeight / 2.0;
    // The globe: the night-blue sea inside a coast-coloured rim, with an equator
  // and a meridian; the circles come out round on the screen's tall pixels.
  const double radius = 21, squash = s.screen.DefaultAspect();
  s.screen.Circle(cx, cy, radius + 1, 3);
  s.screen.Circle(cx, cy, radius, 11);
  s.screen.Paint(static_cast<int>(cx), static_cast<int>(cy), 1, 11);
  s.screen.Line(static_cast<int>(cx - 8), static_cast<int>(cy - radius * squash + 2), static_cast<int>(cx - 8),
                static_cast<int>(cy + radius * squash - 2), 3);
  s.screen.Line(static_cast<int>(cx - radius), static_cast<int>(cy), static_cast<int>(cx + radius),
                static_cast<int>(cy), 3);
  int colour = 15;
  velk::DrawSymbol(s, 'r', 0, 0, cx, cy + 12, colour);  // the mast, its foot below the centre
  colour = 14;
  velk::DrawSymbol(s, '#', 0, 0, cx + 13, cy - 9, colour);  // a digipeater in the sky
}

struct Rgba {
  png_byte r, g, b, a;
};

std::vector<Rgba> Scaled(const velk::Station& s, int size) {
  std::vector<Rgba> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int colour = s.screen.Point(kLeft + x * kWidth / size, kTop + y * kHeight / size);
      const velk::Rgb c = velk::kEgaPalette[static_cast<std::size_t>(colour < 0 ? 0 : colour)];
      pixels[static_cast<std::size_t>(y) * size + x] = {c.r, c.g, c.b,
                                                         static_cast<png_byte>(colour > 0 ? 255 : 0)};
    }
  }
  return pixels;
}

void OnPngError(png_structp png, png_const_charp message) {
  std::fprintf(stderr, "velk_icon: %s\n", message);
  png_longjmp(png, 1);
}

// libpng reports errors by longjmp; nothing with a destructor lives across it.
bool WriteRows(std::FILE* file, int size, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Written beside the target and renamed over it, so a failed run leaves no half icon.
bool WritePng(const std::filesystem::path& path, int size, std::vector<Rgba>& pixels) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(y) * size].r;
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteRows(file, size, rows);
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (written && closed) std::filesystem::rename(temp, path, ec);
  if (!written || !closed || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[2]) : 64;
  if (argc < 2 || argc > 3 || size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: velk_icon OUTPUT.png [SIZE]   (SIZE 16 to 1024, default 64)\n");
    return 2;
  }
  auto station = std::make_unique<velk::Station>();
  DrawPicture(*station);
  std::vector<Rgba> pixels = Scaled(*station, size);
  if (!WritePng(argv[1], size, pixels)) {
    std::fprintf(stderr, "velk_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
