// The screens of the message traffic: the messages screen (own lines above,
// received ones below), the traffic monitor of messages between other
// stations, and the bulletin page.
#pragma once

#include "traffic/TrafficContext.h"

namespace velk {


// Key R, and after every change of the message lines.
void ShowMessages(TrafficContext s);
// Key T: the traffic monitor, oldest line first.
void ShowMail(TrafficContext s);
// A new traffic monitor line while the monitor is shown.
void ShowNewMailLine(TrafficContext s);
// Key B: the bulletin page; it also clears the new-bulletin notice.
void ShowBulletins(TrafficContext s);
// Alt-E on the bulletin page: forgets every bulletin.
void EraseBulletins(TrafficContext s);

}  // namespace velk
