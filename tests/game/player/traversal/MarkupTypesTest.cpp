/*
 * Checks that MarkupTypeName gives fixed strings for known values, "Unknown" for values past the
 * named ones, and a different name for each type below the count.
 */
#include "game/player/traversal/markup/MarkupTypes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zyn::markup_types_test {

struct NameCase {
  uint32_t type;
  const char* name;
};

TEST(MarkupTypes, NamesByValueAndUnknownAboveTheCount) {
  const NameCase cases[] = {
      {0, "None"},           {1, "LedgeGrab"},        {7, "Zipline"},
      {12, "Crouch Cover"},  {13, "Standing Cover"},  {15, "BalanceBeam"},
      {18, "ConstrainedGround"}, {19, "EdgeStop"},    {20, "MarkupType_Max"},
      {21, "Unknown"},       {255, "Unknown"},        {0xFFFFFFFFu, "Unknown"},
  };
  for (const NameCase& c : cases) {
    EXPECT_STREQ(MarkupTypeName(c.type), c.name) << c.type;
  }
}

TEST(MarkupTypes, EveryTypeBelowTheCountHasItsOwnName) {
  const uint32_t count = static_cast<uint32_t>(MarkupType::Max);
  for (uint32_t a = 0; a < count; ++a) {
    EXPECT_STRNE(MarkupTypeName(a), "Unknown") << a;
    // Starting at a + 1 compares each pair once and keeps a name from being compared with itself,
    // which would fail.
    for (uint32_t b = a + 1; b < count; ++b) {
      EXPECT_STRNE(MarkupTypeName(a), MarkupTypeName(b)) << a << " " << b;
    }
  }
}

}  // namespace zyn::markup_types_test
