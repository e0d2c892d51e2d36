/*
 * Clears the process's dumpable flag with one prctl call and returns whether the kernel took it.
 */
#include "platform/Secrets.h"

#include <sys/prctl.h>

namespace velk {

bool KeepSecretsOutOfDumps() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace velk
