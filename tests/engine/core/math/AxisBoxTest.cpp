// Axis boxes in the oriented-box record form.
#include "engine/core/math/AxisBox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zyn {
namespace {

TEST(AxisBoxTest, HalfExtentsAreRaisedToTheLeastAndTheCentreKept) {
  Matrix box;
  MakeAxisBox(&box, {1, 2, 3, 7}, {4, 0, -1, 0});
  // Rows 0 to 2 hold the half extents on the diagonal and row 3 the centre, w included. memcmp
  // compares bits, so a -0 would fail.
  const float expected[4][4] = {{4, 0, 0, 0}, {0, kAxisBoxMinHalfExtent, 0, 0}, {0, 0, kAxisBoxMinHalfExtent, 0},
                                {1, 2, 3, 7}};
  EXPECT_EQ(std::memcmp(box.m, expected, sizeof expected), 0);
  EXPECT_EQ(kAxisBoxMinHalfExtent, 1.0f / 16384.0f);

  // Half extent and centre per axis: x from -2 to 6 gives 4 and 2; z has no thickness and gets the
  // least.
  MakeAxisBoxFromMinMax(&box, {-2, 0, 4, 0}, {6, 10, 4, 0});
  EXPECT_FLOAT_EQ(box.m[0][0], 4.0f);
  EXPECT_FLOAT_EQ(box.m[1][1], 5.0f);
  EXPECT_FLOAT_EQ(box.m[2][2], kAxisBoxMinHalfExtent);
  EXPECT_FLOAT_EQ(box.m[3][0], 2.0f);
  EXPECT_FLOAT_EQ(box.m[3][1], 5.0f);
  EXPECT_FLOAT_EQ(box.m[3][2], 4.0f);
}

}  // namespace
}  // namespace zyn
