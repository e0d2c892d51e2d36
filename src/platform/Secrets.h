// Keeping a secret the station holds (a network passcode) out of reach of
// other programs: a process holding one gives no core file and cannot be
// attached to by another program of the same user.
#pragma once

namespace velk {

// Marks the process as not dumpable, for the rest of its run; true when the
// system took it.
bool KeepSecretsOutOfDumps();

}  // namespace velk
