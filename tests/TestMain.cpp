// The test runner: the whole station's handlers are installed before any
// test builds a Station, as the program does at start-up.
#include <gtest/gtest.h>

#include "app/Wiring.h"

int main(int argc, char** argv) {
  velk::InstallStationHandlers();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
