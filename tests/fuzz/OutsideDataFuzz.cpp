// libFuzzer target: arbitrary bytes through the readers of outside data (see
// OutsideDataHarness.h for how the first byte picks the reader).
#include <cstddef>
#include <cstdint>

#include "OutsideDataHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velk::fuzz::FeedOutsideData(data, size);
  return 0;
}
