// The desktop window that shows the station's framebuffer.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstring>

namespace velk {

// Turns the framebuffer's colour numbers into ARGB pixels in a streaming texture and draws that
// texture, centred on black, in an SDL window. Create makes the window and then the renderer
// before it hands the object out, so the other methods use both without checking. Present decides
// what to send: the whole page through EnsureTexture and UploadRows, or just the rows whose
// generation moved and whose pixels differ from shown_, the copy of what the texture holds. dirty_
// forces a redraw even when no row was sent.
std::unique_ptr<SdlWindow> SdlWindow::Create(const Framebuffer& screen, int scale, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (scale <= 0) {
    SDL_Rect usable{0, 0, kBaseWidth, kBaseHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kBaseWidth, kBaseHeight};
    // Leave room for the window frame and title bar.
    scale = ChooseScale(usable.w - 16, usable.h - 48);
  }
  // From here the object owns each handle as it is made, so an early failure return destroys
  // whatever exists so far.
  std::unique_ptr<SdlWindow> w(new SdlWindow(screen));
  w->window_ = SDL_CreateWindow("VELK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseWidth * scale,
                                kBaseHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) return fail("cannot open the window");
  SDL_SetWindowMinimumSize(w->window_, kBaseWidth / 4, kBaseHeight / 4);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) return fail("cannot draw in the window");
  return w;
}

SdlWindow::~SdlWindow() {
  // Children go before their owners: destroying the renderer frees its textures, which would leave
  // texture_ dangling.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::WindowId() const { return SDL_GetWindowID(window_); }

void SdlWindow::OutputSize(int& width, int& height) const {
  // The fallback is in window units, which can be fewer than the pixels on a high-DPI display.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

PictureRect SdlWindow::Placement() const {
  int w = 0, h = 0;
  OutputSize(w, h);
  return FitPicture(w, h);
}

void SdlWindow::Resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  dirty_ = true;
}

bool SdlWindow::EnsureTexture() {
  const int height = screen_.Height();
  const int width = screen_.Width();
  if (texture_ && textureHeight_ == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  // Nearest-neighbour: the PC's pixels stay sharp blocks at every size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // SDL reads the scaling hint when a texture is created, so the hint has to be set before this
  // call.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  textureHeight_ = texture_ ? height : 0;
  argb_.assign(static_cast<std::size_t>(width) * height, 0);
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  return texture_ != nullptr;
}

// Both ends are inclusive, and EnsureTexture must have succeeded first, since it sizes argb_ and
// shown_. Rows 3 to 5 cover indexes 3 * width up to, not including, 6 * width.
void SdlWindow::UploadRows(int first, int last) {
  const int width = screen_.Width();
  const std::uint8_t* pixels = screen_.PagePixels(screen_.VisiblePage()).data();
  for (std::size_t i = static_cast<std::size_t>(first) * width; i < static_cast<std::size_t>(last + 1) * width; ++i) {
    const Rgb& c = kEgaPalette[pixels[i] & 0x0F];
    // Opaque alpha on top, then red, green, blue: AA, 55, 00 becomes 0xFFAA5500.
    argb_[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  // Kept in step with the texture; a stale copy would make Present resend rows or miss changed
  // ones.
  std::memcpy(shown_.data() + static_cast<std::size_t>(first) * width, pixels + static_cast<std::size_t>(first) * width,
              static_cast<std::size_t>(last - first + 1) * width);
  const SDL_Rect rows{0, first, width, last - first + 1};
  SDL_UpdateTexture(texture_, &rows, argb_.data() + static_cast<std::size_t>(first) * width, width * 4);
}

void SdlWindow::TexturesLost() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureHeight_ = 0;
  uploaded_ = false;
  dirty_ = true;
}

void SdlWindow::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const PictureRect r = Placement();
  if (texture_ && r.w > 0) {
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
}

bool SdlWindow::Present() {
  const int page = screen_.VisiblePage();
  const int height = screen_.Height();
  if (page < 0 || page > 1 || height <= 0) return false;
  const std::uint64_t generation = screen_.Generation();
  // After a page change shown_ still describes the other page, so a row-by-row comparison against
  // generations would not be enough.
  const bool whole = !uploaded_ || page != lastPage_ || textureHeight_ != height;
  int uploaded = 0;
  if (whole) {
    // On failure uploaded_ stays false, so the next Present tries again.
    uploaded_ = EnsureTexture();
    if (uploaded_) {
      UploadRows(0, height - 1);
      uploaded = height;
    }
  } else if (generation != lastGeneration_) {
    // The rows drawn on since the picture last sent, and of them the ones
    // that now differ from it (a box or a text drawn again as it was changes
    // nothing), sent in runs of neighbours.
    const std::vector<std::uint64_t>& touched = screen_.RowGenerations(page);
    const std::uint8_t* pixels = screen_.PagePixels(page).data();
    const int width = screen_.Width();
    auto differs = [&](int y) {
      // The generation test spares untouched rows the pixel comparison.
      if (touched[static_cast<std::size_t>(y)] <= lastGeneration_) return false;
      const std::size_t at = static_cast<std::size_t>(y) * width;
      return std::memcmp(pixels + at, shown_.data() + at, static_cast<std::size_t>(width)) != 0;
    };
    // If rows 3, 4, 5 and 9 differ, this sends 3 to 5, then 9 alone, and counts 4.
    for (int y = 0; y < height;) {
      if (!differs(y)) {
        ++y;
        continue;
      }
      int last = y;
      while (last + 1 < height && differs(last + 1)) ++last;
      UploadRows(y, last);
      uploaded += last - y + 1;
      y = last + 1;
    }
  }
  // Stored even when nothing was sent, so rows redrawn unchanged are not compared again next time.
  lastGeneration_ = generation;
  lastPage_ = page;
  if (uploaded > 0) rowsLastUploaded_ = uploaded;
  // A generation can move without a pixel changing (text printed again as
  // it was): then there is nothing new to show.
  if (uploaded == 0 && !dirty_) return false;
  Draw();
  SDL_RenderPresent(renderer_);
  dirty_ = false;
  return true;
}

WindowPixels SdlWindow::ReadBack() {
  // Brings the texture up to date; its result doesn't matter, as false can simply mean nothing
  // changed.
  Present();
  // Read from a freshly drawn frame: after RenderPresent the back buffer's
  // contents are undefined on accelerated renderers.
  Draw();
  WindowPixels out;
  OutputSize(out.width, out.height);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(out.width) * out.height);
  if (out.width <= 0 || out.height <= 0 ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), out.width * 4) != 0) {
    return {};
  }
  SDL_RenderPresent(renderer_);
  out.rgb.resize(argb.size());
  // Drops the alpha byte: 0xFFAA5500 becomes 0xAA5500.
  for (std::size_t i = 0; i < argb.size(); ++i) out.rgb[i] = argb[i] & 0xFFFFFF;
  return out;
}

}  // namespace velk
