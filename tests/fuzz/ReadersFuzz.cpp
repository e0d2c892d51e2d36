// libFuzzer target: arbitrary bytes through the file readers (see
// ReadersHarness.h for how the first byte picks the reader).
#include <cstddef>
#include <cstdint>

#include "ReadersHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velk::fuzz::FeedReaders(data, size);
  return 0;
}
