// FILE "DOS": the operator leaves the station for the command interpreter
// and comes back with "exit"; the tables are untouched.
#pragma once

#include "files/FilesContext.h"

namespace velk {


void DosShell(FilesContext s);

}  // namespace velk
