#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through a capture sink; the console stays quiet.
  engine::Log::Init({.console = false});
  return RUN_ALL_TESTS();
}
