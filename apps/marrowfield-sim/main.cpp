// Headless Marrowfield. Grows with the game; for now it runs the engine loop.
#include <cstdio>

int main() {
  std::puts("marrowfield-sim: nothing to play yet");
  return 0;
}
