// RND and RANDOMIZE: the station's one random generator, seeded from the
// station clock so that a headless run repeats exactly.
#pragma once

#include <cstdint>

namespace velk {

struct RandomState {
  std::uint64_t state = 0x853c49e6748fea9bULL;
};

// A number from 0 up to, not including, 1.
double Rnd(RandomState& r);
void Randomize(RandomState& r, double seed);

}  // namespace velk
