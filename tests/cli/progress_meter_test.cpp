// The progress line: the share of work units done and the time left reckoned from it.
#include <gtest/gtest.h>

#include "cli/progress_meter.h"

namespace korvandel::cli {

using namespace korvandel::packing;

namespace {

TEST(ProgressMeter, TheLineGivesTheShareDoneAndTheTimeLeft) {
  EXPECT_EQ(progressLine({250, 1000, 4120}, 12.0),
            "4120 assemblies, 25% of the work units done, 12 s elapsed, about 36 s left");
  // Before the first unit ends there is nothing to reckon from, and none is left at the end.
  EXPECT_EQ(progressLine({0, 1000, 0}, 1.0), "0 assemblies, 0% of the work units done, 1 s elapsed");
  EXPECT_EQ(progressLine({1000, 1000, 7}, 3.0), "7 assemblies, 100% of the work units done, 3 s elapsed");
}

}  // namespace

}  // namespace korvandel::cli
