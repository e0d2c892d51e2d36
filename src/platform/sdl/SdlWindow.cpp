// The desktop window that shows the station's framebuffer.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace velk {

// Keeps the window's SDL surface in step with the framebuffer's visible page, redrawing as few
// rows as it can. Present does the work: it fetches the surface, has Prepare rebuild the
// placement, colour and column tables when the surface's size or format differs, and lets
// ScaleRows draw either the whole page or the runs of rows that differ from shown_, the copy of
// what was last sent. MayHaveNews makes the cheap half of those tests beforehand, and ReadBack
// goes through Present before it reads pixels. Create must have returned a window before any of
// this runs.
std::unique_ptr<SdlWindow> SdlWindow::Create(const Framebuffer& screen, int scale, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (scale <= 0) {
    // If the desktop size cannot be read, the base size stands in, which after the margins gives
    // scale 1. A usable area of 1920 x 1040 becomes 1904 x 992: 1280 x 960 fits and 1920 x 1440
    // does not, so the scale is 2.
    SDL_Rect usable{0, 0, kBaseWidth, kBaseHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kBaseWidth, kBaseHeight};
    // Leave room for the window frame and title bar.
    scale = ChooseScale(usable.w - 16, usable.h - 48);
  }
  // Owned from here on, so a later failure also destroys the window. fail copies SDL's error text
  // before that happens.
  std::unique_ptr<SdlWindow> w(new SdlWindow(screen));
  w->window_ = SDL_CreateWindow("VELK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBaseWidth * scale,
                                kBaseHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) return fail("cannot open the window");
  SDL_SetWindowMinimumSize(w->window_, kBaseWidth / 4, kBaseHeight / 4);
  // The desktop's own shared-memory pictures, not a texture drawn by OpenGL:
  // without a graphics card OpenGL is Mesa's software rasteriser, which
  // costs several times the rest of the station under a busy feed, and with
  // one the few rows a change sends gain nothing from it. An operator's own
  // SDL_FRAMEBUFFER_ACCELERATION setting is kept.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The first request for the surface settles how SDL backs it, so the hint has to be set before
  // this call.
  if (!SDL_GetWindowSurface(w->window_)) return fail("cannot draw in the window");
  return w;
}

SdlWindow::~SdlWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::WindowId() const { return SDL_GetWindowID(window_); }

void SdlWindow::OutputSize(int& width, int& height) const {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    width = surface->w;
    height = surface->h;
    return;
  }
  // Without a surface the window's size stands in; on a high-DPI desktop it may be in larger units
  // than pixels.
  SDL_GetWindowSize(window_, &width, &height);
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

// ScaleRows relies on these tables matching the surface it is given. An area without room for a
// picture leaves them empty, and the column loop then never divides by zero.
void SdlWindow::Prepare(SDL_Surface* surface) {
  surfaceWidth_ = surface->w;
  surfaceHeight_ = surface->h;
  surfaceFormat_ = surface->format->format;
  picture_ = FitPicture(surface->w, surface->h);
  for (int c = 0; c < 16; ++c) {
    const Rgb& rgb = PaletteRgb(ColourFromNumber(c));
    colours_[c] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
  }
  // Nearest neighbour at pixel centres: the PC's pixels stay sharp blocks
  // at every size.
  const int width = screen_.Width();
  sourceColumn_.resize(static_cast<std::size_t>(std::max(0, picture_.w)));
  for (int x = 0; x < picture_.w; ++x) {
    // With 640 page columns and a picture 1280 wide, x = 0 and 1 give column 0 and x = 2 gives 5 *
    // 640 / 2560 = 1.
    sourceColumn_[static_cast<std::size_t>(x)] =
        std::min(width - 1, static_cast<int>((2LL * x + 1) * width / (2LL * picture_.w)));
  }
  line_.assign(static_cast<std::size_t>(std::max(0, picture_.w)), 0);
}

// Needs a picture height above 0 and, where the surface requires it, the lock already held.
void SdlWindow::ScaleRows(SDL_Surface* surface, int first, int last, int& windowFirst, int& windowLast) {
  const int height = screen_.Height();
  const int width = screen_.Width();
  const std::uint8_t* pixels = screen_.PagePixels(screen_.VisiblePage()).data();
  // The window rows whose centres fall on page rows first..last.
  auto firstWindowRow = [&](int pageRow) {
    // The smallest d with (2d + 1) * height >= 2 * pageRow * picture height.
    const long long num = 2LL * pageRow * picture_.h - height;
    // Division rounded up, never below 0. With 350 page rows and a picture 480 high, page row 1
    // gives num = 610 and d = 1309 / 700 = 1; window row 1 indeed samples row 1050 / 960 = 1.
    long long d = num <= 0 ? 0 : (num + 2LL * height - 1) / (2LL * height);
    return static_cast<int>(std::min<long long>(d, picture_.h));
  };
  const int from = firstWindowRow(first);
  // Ends just before the next page row begins. In a shrunken picture a page row may own no window
  // row: at 120 high, page row 0 gives from = 0 and to = -1, so nothing is drawn.
  const int to = firstWindowRow(last + 1) - 1;
  windowFirst = picture_.y + from;
  windowLast = picture_.y + to;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  int lastSource = -1;
  std::uint8_t* lastRow = nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(picture_.w) * bytesPerPixel;
  for (int d = from; d <= to; ++d) {
    const int source = std::min(height - 1, static_cast<int>((2LL * d + 1) * height / (2LL * picture_.h)));
    std::uint8_t* row = base + static_cast<std::size_t>(picture_.y + d) * surface->pitch +
                        static_cast<std::size_t>(picture_.x) * bytesPerPixel;
    // When enlarged, neighbouring window rows often share a page row, so the finished row is
    // copied instead of converted again.
    if (source == lastSource && lastRow) {
      std::memcpy(row, lastRow, rowBytes);
      continue;
    }
    const std::uint8_t* src = pixels + static_cast<std::size_t>(source) * width;
    for (int x = 0; x < picture_.w; ++x) line_[static_cast<std::size_t>(x)] = colours_[src[sourceColumn_[static_cast<std::size_t>(x)]] & 0x0F];
    if (bytesPerPixel == 4) {
      std::memcpy(row, line_.data(), rowBytes);
    } else {
      for (int x = 0; x < picture_.w; ++x) {
        const std::uint32_t v = line_[static_cast<std::size_t>(x)];
        std::memcpy(row + static_cast<std::size_t>(x) * bytesPerPixel, &v, static_cast<std::size_t>(bytesPerPixel));
      }
    }
    lastSource = source;
    lastRow = row;
  }
}

bool SdlWindow::MayHaveNews() const {
  // True does not promise a draw, since the generation can move while the pixels stay the same.
  // The surface size is not looked at here, so a resize shows up only through dirty_.
  return dirty_ || !uploaded_ || screen_.Generation() != lastGeneration_ || screen_.VisiblePage() != lastPage_ ||
         lastHeight_ != screen_.Height();
}

bool SdlWindow::Present() {
  const int page = screen_.VisiblePage();
  const int height = screen_.Height();
  const int width = screen_.Width();
  if (page < 0 || page > 1 || height <= 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Leaving here changes no state, so the news is still pending at the next call.
  if (!surface || surface->format->BytesPerPixel < 2) return false;
  const bool resized =
      surface->w != surfaceWidth_ || surface->h != surfaceHeight_ || surface->format->format != surfaceFormat_;
  if (resized) Prepare(surface);
  const std::uint64_t generation = screen_.Generation();
  const bool whole = resized || dirty_ || !uploaded_ || page != lastPage_ || lastHeight_ != height;
  const std::uint8_t* pixels = screen_.PagePixels(page).data();
  const std::size_t pageBytes = static_cast<std::size_t>(width) * height;
  int uploaded = 0;
  std::vector<SDL_Rect> rects;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (whole) {
    // Blackens the bars around the picture too, which ScaleRows never touches.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (picture_.w > 0 && picture_.h > 0) {
      int top = 0, bottom = 0;
      ScaleRows(surface, 0, height - 1, top, bottom);
    }
    // Filled even when the picture has no room, so later row comparisons have a full page to read.
    shown_.assign(pixels, pixels + pageBytes);
    uploaded = height;
  } else if (generation != lastGeneration_ && picture_.w > 0 && picture_.h > 0) {
    // The rows drawn on since the picture was last sent, and of them the
    // ones that now differ from it (a box or a text drawn again as it was
    // changes nothing), sent in runs of neighbours.
    const std::vector<std::uint64_t>& touched = screen_.RowGenerations(page);
    auto differs = [&](int y) {
      // The generation test spares untouched rows the comparison of their pixels.
      if (touched[static_cast<std::size_t>(y)] <= lastGeneration_) return false;
      const std::size_t at = static_cast<std::size_t>(y) * width;
      return std::memcmp(pixels + at, shown_.data() + at, static_cast<std::size_t>(width)) != 0;
    };
    for (int y = 0; y < height;) {
      if (!differs(y)) {
        ++y;
        continue;
      }
      int last = y;
      while (last + 1 < height && differs(last + 1)) ++last;
      int top = 0, bottom = 0;
      ScaleRows(surface, y, last, top, bottom);
      std::memcpy(shown_.data() + static_cast<std::size_t>(y) * width, pixels + static_cast<std::size_t>(y) * width,
                  static_cast<std::size_t>(last - y + 1) * width);
      // A run that owns no window row is recorded in shown_ but adds no rectangle.
      if (bottom >= top) rects.push_back(SDL_Rect{picture_.x, top, picture_.w, bottom - top + 1});
      uploaded += last - y + 1;
      y = last + 1;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Recorded even when no pixel differed; otherwise MayHaveNews would stay true and the same rows
  // would be compared again.
  lastGeneration_ = generation;
  lastPage_ = page;
  lastHeight_ = height;
  uploaded_ = true;
  if (uploaded > 0) rowsLastUploaded_ = uploaded;
  // A generation can move without a pixel changing (text printed again as
  // it was): then there is nothing new to show.
  if (uploaded == 0) return false;
  if (whole) SDL_UpdateWindowSurface(window_);
  else SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  ++picturesShown_;
  // The early return above cannot leave this set: a dirty window is drawn whole, so uploaded is
  // then the page height, which is above 0.
  dirty_ = false;
  return true;
}

WindowPixels SdlWindow::ReadBack() {
  // The result is ignored because false can simply mean the surface is already up to date.
  Present();
  WindowPixels out;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel < 2) return out;
  out.width = surface->w;
  out.height = surface->h;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int bytesPerPixel = surface->format->BytesPerPixel;
  for (int y = 0; y < out.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    for (int x = 0; x < out.width; ++x) {
      // Cleared first because a 2- or 3-byte pixel fills only part of the value.
      std::uint32_t v = 0;
      std::memcpy(&v, row + static_cast<std::size_t>(x) * bytesPerPixel, static_cast<std::size_t>(bytesPerPixel));
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(v, surface->format, &r, &g, &b);
      out.rgb[static_cast<std::size_t>(y) * out.width + x] = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return out;
}

}  // namespace velk
