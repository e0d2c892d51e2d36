// velk_mix: prints a realistic mix of today's traffic, one monitored line a
// line, as a network feed shows it (tests/support/TrafficMix): for feeding
// the station, its simulated TNC or a decoder by hand.
// Usage: velk_mix [-n LINES] [-s SEED] [--senders N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TrafficMix.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: velk_mix [-n LINES] [-s SEED] [--senders N]\n");
  return 2;
}

// A whole number of the command line, or false.
bool Number(const char* text, long long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  long long lines = 1000;
  long long seed = 1;
  long long senders = 5000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long* target = arg == "-n" ? &lines : arg == "-s" ? &seed : arg == "--senders" ? &senders : nullptr;
    if (target == nullptr || !Number(value, *target)) return Usage();
    ++i;
  }
  if (senders < 1 || senders > 1000000) return Usage();
  velk::mix::TrafficMix mix(static_cast<unsigned long long>(seed), static_cast<int>(senders));
  for (long long i = 0; i < lines; ++i) {
    const std::string line = mix.Next();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
