// velk: the station program.
#include <cstdio>

int main(int, char**) {
  std::puts("velk: not yet runnable");
  return 0;
}
