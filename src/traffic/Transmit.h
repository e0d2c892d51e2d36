// The scheduler of the own transmissions. The beacon, the position report,
// the uplinked object and the outgoing messages each have a due time and an
// interval that grows after every repetition up to a ceiling, so fresh news
// goes out quickly and old news ever more rarely. Housekeeping runs the
// service on every pass; the XMT menu sends one kind at once ("forced": it
// leaves the intervals and due times alone).
#pragma once

#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "traffic/TrafficContext.h"

namespace velk {


// The periodic pass: re-arms every due time after midnight, then runs the
// four transmitters when transmitting is enabled or the XMT menu forces it.
void TransmitService(TrafficContext s);

void SendBeacon(TrafficContext s);
void SendPosit(TrafficContext s);
void SendObjects(TrafficContext s);
// kind "" serves every line, "M" messages only, "U" bulletins only.
void SendMessages(TrafficContext s, std::string_view kind);

// Row 1: "ToGo" and the time left until each own transmission, the time of
// day, the auto-track notice; also sends a pending query repeat.
void ShowTransmitStatus(TrafficContext s);
// The time left until a due time as the status line shows it, at most two
// characters: seconds below a minute, "2m" below ten minutes, else ">9".
std::string TimeToGo(MonoTime dueTime, MonoTime now);

// The channel-load display: the share of the channel used since the last
// measurement, shown on the bottom row when above 30%.
void ChannelLoad(TrafficContext s);

// Key X: which packet to send now.
void XmtMenu(TrafficContext s);
// SETUP POSrate: the fixed position period.
void SetPositPeriod(TrafficContext s);
// The own record was edited: the new position goes out on the next pass.
void RestartPosit(TrafficContext s);

// Sends `packet` twice, on the next two housekeeping passes.
void QueueQuery(TrafficContext s, const std::string& packet);

// Reschedules the own transmissions in answer to a query. A general query
// spreads the answer over a random minute; a directed one answers at once.
// `line` is the query as heard, its header ending with the ":" at column
// `colon`; coordinates after the query name the area it covers.
enum class QuerySpread { General, Directed };
void AnswerQuery(TrafficContext s, QuerySpread spread, std::string_view line, int colon);

}  // namespace velk
