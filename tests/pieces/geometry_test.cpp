/*
 * Compiles pieces/geometry.h ahead of other headers; its one test passes unconditionally.
 */
#include "pieces/geometry.h"

#include <gtest/gtest.h>

TEST(Geometry, placeholder) { SUCCEED(); }
