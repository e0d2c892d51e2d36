// The receive gateway's radio side: the network packets the input path
// queued for stations heard on the radio go out as third-party frames,
// "OWNCALL>APZVLK,GATE_PATH:}SRC>DST,TCPIP,OWNCALL*:info", at most one
// every 5 s; and the operator is told when the gateway was asked for but
// cannot run (no feed, or a login the server did not verify).
#pragma once

#include "traffic/TrafficContext.h"

namespace velk {


// Once per housekeeping pass.
void ServiceGateway(TrafficContext s);

}  // namespace velk
