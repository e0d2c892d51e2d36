// Where the station's picture goes inside the window. The PC showed its
// 640 x 350 (or 640 x 200) pixels on a 4:3 monitor, so the pixels were taller
// than wide and the map's longitude factor counts on that: the picture is
// always shown at 4:3, letterboxed inside whatever shape the window has.
// Kept free of SDL so the arithmetic is tested on its own.
#pragma once

namespace velk {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The shape every screen mode is shown at.
inline constexpr int kPictureAspectW = 4;
inline constexpr int kPictureAspectH = 3;
// The picture at scale 1: 640 pixels wide, stretched to 480 rows.
inline constexpr int kBaseWidth = 640;
inline constexpr int kBaseHeight = 480;

// The largest 4:3 rectangle inside a drawable area of the given size, centred.
// Empty when the area is.
PictureRect FitPicture(int areaWidth, int areaHeight);

// The whole-number scale of the first window: the largest factor (1 to 4) at
// which 640k x 480k fits in the usable part of the desktop, at least 1.
int ChooseScale(int usableWidth, int usableHeight);

}  // namespace velk
