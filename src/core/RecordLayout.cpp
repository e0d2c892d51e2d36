/*
 * Reads and writes fields by column; padding first keeps a shorter text from leaving old
 * characters behind.
 */
#include "core/RecordLayout.h"

#include "core/Basic.h"

namespace velk {

std::string FieldText(std::string_view record, Field f) { return Mid(record, f.column, f.width); }

void SetField(std::string& record, Field f, std::string_view text) {
  SetMid(record, f.column, Pad(text, f.width));
}

}  // namespace velk
