#include "core/Handlers.h"

namespace velk {

namespace {
// Written once at start-up by the top layer, read by every Station's constructor.
Handlers installedHandlers;
}  // namespace

void SetDefaultHandlers(const Handlers& handlers) { installedHandlers = handlers; }

const Handlers& DefaultHandlers() { return installedHandlers; }

}  // namespace velk
