// The 4:3 placement of the station's picture in the window.
#include "platform/sdl/WindowGeometry.h"

#include <algorithm>

namespace velk {

PictureRect FitPicture(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  // Widest 4:3 picture that is not taller than the area.
  int w = std::min(areaWidth, areaHeight * kPictureAspectW / kPictureAspectH);
  int h = w * kPictureAspectH / kPictureAspectW;
  if (h <= 0 || w <= 0) return {};
  return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

int ChooseScale(int usableWidth, int usableHeight) {
  int scale = 1;
  for (int k = 2; k <= 4; ++k)
    if (kBaseWidth * k <= usableWidth && kBaseHeight * k <= usableHeight) scale = k;
  return scale;
}

}  // namespace velk
