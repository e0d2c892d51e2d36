#include "tnc/TncControl.h"

namespace velk {

// FIXME: the initialisation sequence (Ctrl-C, the init file, UN, MYCALL, conv)
// is not sent yet; the TNC keeps the settings it has.
void InitTnc(Station&) {}

// FIXME: no pause yet, neither the plain wait nor the stretching for slow links.
void Pause(Station&, double) {}

}  // namespace velk
