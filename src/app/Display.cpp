// The display test: the station asks for the 640 x 350 16-colour screen and
// falls back to the 640 x 200 modes when the display refuses it.
#include "app/RunStation.h"
#include "app/Station.h"

namespace velk {

void DisplayTest(Station& s) {
  CoreState& c = s.core;
  Framebuffer& fb = s.screen;
  if (!fb.SetMode(VideoMode::Ega350x16)) {
    c.videoMode = DisplayAdapter::Ega;
    if (!fb.SetMode(VideoMode::Ega200x16)) c.videoMode = DisplayAdapter::Cga;
  }
  if (c.videoMode == DisplayAdapter::Cga) {
    c.centreY = 100;
    c.vertFactor = 0.5714286;
    if (!fb.SetMode(VideoMode::Ega200x16)) fb.SetMode(VideoMode::Cga200x2);
  } else if (fb.Mode() != VideoMode::Ega350x16) {
    // A 640 x 200 screen has the CGA geometry whatever the adapter is called.
    c.centreY = 100;
    c.vertFactor = 0.5714286;
  }
  if (c.videoMode != DisplayAdapter::Cga) {
    c.textRowsMax = fb.SetTextRows(43) ? 43 : 25;
    fb.SetTextRows(25);
    c.twoPages = fb.SetPages(0, 0) && fb.SetPages(1, 0) ? 1 : 0;
    fb.SetPages(0, 0);
  } else {
    c.textRowsMax = 25;
    c.twoPages = 0;
  }
  c.textRows = 25;
}

}  // namespace velk
