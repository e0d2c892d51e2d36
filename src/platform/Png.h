// Screenshots of the station's screen as palette PNG files with the EGA
// colours, and the reader the tests compare golden screenshots with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"

namespace velk {

// Writes a page of the screen (the visible one when page is -1) as a 4-bit
// palette PNG of the screen's size. The file is written under a temporary
// name and renamed over the old one, so a failed write keeps the old file.
// Returns false and sets *error (when given) on failure.
bool WritePng(const Framebuffer& screen, const std::string& path, int page = -1, std::string* error = nullptr);

// A palette image as read back: one colour number per pixel, row-major.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::vector<Rgb> palette;
};

// Reads a palette PNG's colour numbers; empty when the file is missing, is not
// a PNG or is not a palette image.
std::optional<PngImage> ReadPngIndices(const std::string& path, std::string* error = nullptr);

}  // namespace velk
