// The links served while a prompt or a text screen waits for the operator.
// Each turn of the wait takes the lines complete on the links; a line whose
// packet only adds to the tables (a position report, a station text, an
// object; the sender and its path) is decoded and applied to the tables and
// the packet log at once, and what it changed is kept for the screen, which
// catches up once the prompt has closed (app's ShowChangesBehindPrompt).
// Every other line (messages, queries, GPS sentences, TNC text), and every
// later line of its sender, is held whole in order for the main loop, as is
// a line that would make room in a full table: while a prompt waits, no
// entry of the tables moves, so an index the waiting code holds stays its
// station's.
#pragma once

#include "decode/Packet.h"
#include "intake/IntakeContext.h"

namespace velk {

struct Applying;

// A packet whose handling is the table part alone plus what it shows: a
// report (not a killed object's, not an older compressed one that takes the
// own symbol) or a dropped line, in a frame that carries no message in its
// destination and no ID destination, with no message in a carrier's.
bool TablesOnly(const Packet& p);
// The steps of applying such a packet (TablesOnly): carriers, sender, path,
// the report. The line loop takes them for these packets too.
void ApplyToTables(IntakeContext s, const Packet& p, Applying& a);
// One turn of a wait for the operator: the links' complete lines, as above.
// On the first turn of a wait the senders of lines still held from before
// (a prompt answered a moment ago, a TNC command's reply) are looked up, so
// theirs wait too.
enum class WaitTurn { First, Next };
void ServeLinksWhileWaiting(IntakeContext s, WaitTurn turn);

}  // namespace velk
