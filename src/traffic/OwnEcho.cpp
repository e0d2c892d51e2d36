/*
 * Labels the status line and, only when spaceMode is nonzero, also stamps the success time, frames
 * a banner, sounds tones and backs off both transmit schedules.
 */
#include "traffic/OwnEcho.h"

#include "platform/Colour.h"

namespace velk {

namespace {

constexpr const char* kCongrats =
    " CONGRATS!!!   YOUR PACKET WAS DIGIPEATED!!   EVERYONE ELSE SHOULD SEE YOU TOO! ";
constexpr Colour kCongratsColour = Colour::LightMagenta;
constexpr Colour kCongratsTextColour = Colour::White;

}  // namespace

void OwnEchoHeard(TrafficContext s) {
  s.core.statusLabel = "My:";
  if (s.cfg.spaceMode == 0) return;
  const MonoTime now = s.Mono();
  s.decode.successMark = -1;
  s.decode.successTime = now;
  const int row = s.core.textRows - 2;
  s.screen.Print(row, 1, kCongrats, kCongratsTextColour);
  // Text rows count from 1, pixels from 0: with 25 rows of height 16, row 23 spans pixels 352 to
  // 367.
  const int top = static_cast<int>(s.core.RowHeight() * (row - 1));
  const int bottom = static_cast<int>(s.core.RowHeight() * row) - 1;
  s.screen.Box(0, top, 639, bottom, kCongratsColour);
  for (int i = 0; i < 5; ++i) {
    s.speaker.Tone(800, 3);
    s.speaker.Tone(1600, 3);
  }
  // The contact is made: no need to keep the channel busy.
  s.cfg.beaconInterval = s.cfg.maxInterval;
  s.cfg.positInterval = s.cfg.maxInterval;
  // Longer intervals alone would leave the due times already set standing, so both move too.
  s.traffic.beaconNext = now + s.cfg.maxInterval;
  s.traffic.positNext = now + s.cfg.maxInterval;
}

}  // namespace velk
