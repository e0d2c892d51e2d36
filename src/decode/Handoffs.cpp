#include "decode/Handoffs.h"

namespace velk {

// FIXME: each of these is filled in when its decoder lands.
void Terminal(Station&, std::string_view, std::string_view) {}
void DoNmea(Station&, int) {}
void ArnavBurst(Station&) {}
void AnswerQuery(Station&) {}
void StoreIncoming(Station&, std::string_view) {}
void ReceiveMessage(Station&) {}
void SpreFix(Station&) {}
void TelemetryPage(Station&, int) {}

}  // namespace velk
