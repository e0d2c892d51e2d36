// The station's screen in a desktop window: the visible page of the
// framebuffer, coloured with the EGA palette and shown at 4:3 with
// nearest-neighbour scaling. It redraws only when the picture changed or the
// desktop asks (exposed, resized), so an idle station costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Framebuffer.h"
#include "platform/sdl/WindowGeometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
  // The desktop uncovered or resized the window: the next Present draws.
  void Invalidate() { dirty_ = true; }
  // The renderer lost its textures (a device reset): the next Present makes
  // the texture anew and sends the whole picture.
  void TexturesLost();
  // Pixel rows sent to the texture by the last Present that sent any (tests).
  int RowsLastUploaded() const { return rowsLastUploaded_; }

  std::uint32_t WindowId() const;
  // Size of the drawable area in pixels, and where the picture sits in it.
  void OutputSize(int& width, int& height) const;
  PictureRect Placement() const;
  // Draws the current picture and reads it back (tests, screenshots).
  WindowPixels ReadBack();
  void Resize(int width, int height);

 private:
  SdlWindow(const Framebuffer& screen) : screen_(screen) {}
  // Makes the texture when there is none of the screen's size; false when it cannot.
  bool EnsureTexture();
  // Converts rows first..last of the visible page and sends them to the texture.
  void UploadRows(int first, int last);
  void Draw();

  const Framebuffer& screen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureHeight_ = 0;
  bool dirty_ = true;
  bool uploaded_ = false;
  std::uint64_t lastGeneration_ = 0;
  int lastPage_ = -1;
  int rowsLastUploaded_ = 0;
  std::vector<std::uint32_t> argb_;   // the whole picture as sent to the texture
  std::vector<std::uint8_t> shown_;   // the same as colour numbers
};

}  // namespace velk
