// The entry of checkpoint: picks the backend and runs the game.
#include <cstdio>

int main() {
  std::fprintf(stderr, "checkpoint: the game window is not built yet.\n");
  return 1;
}
