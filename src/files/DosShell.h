// FILE "DOS": the operator leaves the station for the command interpreter
// and comes back with "exit"; the tables are untouched.
#pragma once

namespace velk {

struct Station;

void DosShell(Station& s);

}  // namespace velk
