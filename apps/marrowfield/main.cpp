// Marrowfield in a window. Grows with the game; for now it runs the engine loop.
#include <cstdio>

int main() {
  std::puts("marrowfield: nothing to play yet");
  return 0;
}
