// The development menu root and the second word of its first ending entry.
#include <gtest/gtest.h>

#include "engine/physics/DebugMenuRoot.h"

namespace {

TEST(DebugMenuRoot, RecordsTheRootAndTheFirstEndingEntrysSecondWord) {
  // Getting 37 and not 99 shows that the search stops at the first ending entry, and that the 11
  // and 12 before it are passed over.
  const zyn::DebugMenuEntry menu[] = {
      {zyn::kDebugMenuTitle, 11, 0, "Title", nullptr, 0},
      {zyn::kDebugMenuAction, 12, 0, "Run", nullptr, 0},
      {zyn::kDebugMenuEnd, 37, 0, nullptr, nullptr, 0},
      {zyn::kDebugMenuEnd, 99, 0, nullptr, nullptr, 0},
  };
  zyn::SetDebugMenuRoot(menu);
  EXPECT_EQ(zyn::GetDebugMenuRoot(), menu);
  EXPECT_EQ(zyn::GetDebugMenuValue(), 37);

  const zyn::DebugMenuEntry endsAtOnce[] = {{zyn::kDebugMenuEnd, -5, 0, nullptr, nullptr, 0}};
  zyn::SetDebugMenuRoot(endsAtOnce);
  EXPECT_EQ(zyn::GetDebugMenuRoot(), endsAtOnce);
  EXPECT_EQ(zyn::GetDebugMenuValue(), -5);

  // A null root also resets the value to 0. It leaves no pointer to the two local arrays once the
  // test returns.
  zyn::SetDebugMenuRoot(nullptr);
  EXPECT_EQ(zyn::GetDebugMenuRoot(), nullptr);
  EXPECT_EQ(zyn::GetDebugMenuValue(), 0);
}

}  // namespace
