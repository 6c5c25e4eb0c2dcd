// The input controller's reference frame and when it is usable.
#include "game/shell/input/InputReferenceFrame.h"

#include <gtest/gtest.h>

namespace {

TEST(InputReferenceFrame, IsUsableWhenTheFirstTwoVectorsAreShortButNotZero) {
  struct Case {
    zyn::Vector3 first, second;
    uint8_t valid;
  } cases[] = {
      {{1, 0, 0, 0}, {0, 1, 0, 0}, 1},
      {{0, 0, 0, 0}, {0, 1, 0, 0}, 0},            // first near zero
      {{1, 0, 0, 0}, {0, 0.00001f, 0, 0}, 0},     // second near zero
      {{1.05f, 0, 0, 0}, {0, 1, 0, 0}, 0},        // 1.1025 is not below 1.1
      {{0, 0, 1.04f, 9}, {0, -1, 0, 0}, 1},       // w plays no part
  };
  for (const Case& c : cases) {
    const zyn::Vector3 third = {0, 0, 1, 7};
    zyn::Input::SetReferenceFrame(c.first, c.second, third);
    zyn::Vector3 a, b, t;
    EXPECT_EQ(zyn::Input::GetReferenceFrame(&a, &b, &t), c.valid) << c.first.x << " " << c.second.y;
    EXPECT_EQ(a.x, c.first.x);
    EXPECT_EQ(a.w, c.first.w);
    EXPECT_EQ(b.y, c.second.y);
    EXPECT_EQ(t.w, 7.0f);
  }
  const zyn::Vector3 zero = {0, 0, 0, 0};
  zyn::Input::SetReferenceFrame(zero, zero, zero);  // the start-up state again
}

}  // namespace
