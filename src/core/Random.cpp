#include "core/Random.h"

#include <cstring>

namespace velk {

double Rnd(RandomState& r) {
  // splitmix64: small, fast and good enough for jitter on timers.
  std::uint64_t z = (r.state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / 9007199254740992.0;
}

void Randomize(RandomState& r, double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  r.state = bits ^ 0x853c49e6748fea9bULL;
}

}  // namespace velk
