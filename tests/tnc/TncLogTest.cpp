/*
 * Control bytes come out as caret pairs, and a carriage return also breaks the line.
 */
#include "tnc/TncLog.h"

#include <gtest/gtest.h>

namespace velk {

TEST(TncLog, ShowsControlCharactersAndBreaksAfterReturn) {
  EXPECT_EQ(TncLogText(std::string("\x03MYCALL N0CALL\r", 15)), "^CMYCALL N0CALL^M\n");
  EXPECT_EQ(TncLogText(std::string("a\0b\x1b", 4)), std::string("a^@b^["));
}

}  // namespace velk
