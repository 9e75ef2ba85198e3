/*
 * Logs one line at each of three levels under a LogCapture and checks that they come back in
 * order, with levels kept and arguments filled in.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {

TEST(Log, CaptureRecordsExactLinesWithLevels) {
  LogCapture capture;
  Log::Info("ReSetDATA");
  Log::Warning("count {}", 3);
  Log::Error("System.Exception : {}", "bad");
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "ReSetDATA");
  EXPECT_EQ(lines[1].text, "count 3");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_TRUE(capture.Contains("System.Exception : bad"));
}

}  // namespace engine
