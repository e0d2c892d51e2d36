// The station's screen in a desktop window: the visible page of the
// framebuffer, coloured with the EGA palette and shown at 4:3 with
// nearest-neighbour scaling. It redraws only when the picture changed or the
// desktop asks (exposed, resized), so an idle station costs nothing, and it
// scales and sends only the rows that changed: a received packet changes a
// text row and a symbol, and showing it costs those rows, not the window.
// The picture is drawn straight into the window's own surface (no renderer):
// a renderer draws and presents the whole window for every change, which
// without a graphics card (a remote or virtual display) costs more than
// everything else the station does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/sdl/WindowGeometry.h"

struct SDL_Window;
struct SDL_Surface;

namespace velk {

// A read-back of the window: 0xRRGGBB per pixel, row-major.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return rgb[static_cast<std::size_t>(y) * width + x];
  }
};

class SdlWindow {
 public:
  // Needs SDL's video subsystem started. scale 0 chooses one from the desktop
  // size. nullptr (with the reason in *error) when no window can be made.
  static std::unique_ptr<SdlWindow> Create(const Framebuffer& screen, int scale, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the visible page when it changed since the last draw or the window
  // was invalidated. Only the pixel rows that changed are converted and sent
  // to the texture; nothing is drawn when no pixel changed. True when it drew.
  bool Present();
  // Whether Present might draw: something was drawn on the page, another
  // page is shown, or the window was invalidated. Cheap: no pixels are read.
  bool MayHaveNews() const;
  // The desktop uncovered or resized the window: the next Present draws.
  void Invalidate() { dirty_ = true; }
  // The window's surface was lost (a device reset): the next Present draws
  // the whole picture.
  void TexturesLost() { dirty_ = true; }
  // Pixel rows of the page sent by the last Present that sent any (tests).
  int RowsLastUploaded() const { return rowsLastUploaded_; }
  // Pictures shown so far (tests, measurements).
  long PicturesShown() const { return picturesShown_; }

  std::uint32_t WindowId() const;
  // Size of the drawable area in pixels, and where the picture sits in it.
  void OutputSize(int& width, int& height) const;
  PictureRect Placement() const;
  // Draws the current picture and reads it back (tests, screenshots).
  WindowPixels ReadBack();
  void Resize(int width, int height);

 private:
  SdlWindow(const Framebuffer& screen) : screen_(screen) {}
  // Scales rows first..last of the visible page into the surface; returns
  // the window rows they cover.
  void ScaleRows(SDL_Surface* surface, int first, int last, int& windowFirst, int& windowLast);
  // Prepares the scaling for a surface of this size and format.
  void Prepare(SDL_Surface* surface);

  const Framebuffer& screen_;
  SDL_Window* window_ = nullptr;
  bool dirty_ = true;
  bool uploaded_ = false;
  std::uint64_t lastGeneration_ = 0;
  int lastPage_ = -1;
  int lastHeight_ = 0;
  int rowsLastUploaded_ = 0;
  long picturesShown_ = 0;
  // The surface the scaling was prepared for: its size and format.
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  std::uint32_t surfaceFormat_ = 0;
  PictureRect picture_;
  std::uint32_t colours_[16] = {};       // the palette in the surface's format
  std::vector<int> sourceColumn_;        // page column of each picture column
  std::vector<std::uint32_t> line_;      // one scaled row
  std::vector<std::uint8_t> shown_;      // the page as last sent, as colour numbers
};

}  // namespace velk
