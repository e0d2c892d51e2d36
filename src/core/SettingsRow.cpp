#include "core/SettingsRow.h"

namespace velk {

// FIXME: the indicators are not drawn yet.
void SettingsRow(Station&) {}

}  // namespace velk
