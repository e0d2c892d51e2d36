// libFuzzer target: arbitrary bytes through the packet decoder (see
// DoRcvPktHarness.h for how the bytes become settings and lines).
#include <cstddef>
#include <cstdint>

#include "DoRcvPktHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velk::fuzz::FeedDecoder(data, size);
  return 0;
}
