#include "decode/Handoffs.h"

namespace velk {}  // namespace velk
