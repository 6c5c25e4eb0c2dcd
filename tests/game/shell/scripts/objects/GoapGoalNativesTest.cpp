// A script goal's class-level natives: it accepts, hands back the value it was given, answers
// none for its preconditions and for the asking AI while no planner query is held, and takes
// the other calls' arguments.
#include "game/shell/scripts/objects/GoapGoalNatives.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(GoapGoalNativesTest, TheClassLevelAnswers) {
  struct Case {
    uint16_t position;
    uint32_t argument;
    uint32_t result;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{2, 0xFFFFFFF9u, 0xFFFFFFF9u}, Case{8, 5, 0}}) {
    uint32_t result = 0xEEEEEE00u;
    GoapGoalNatives()[c.position].thunk(nullptr, 1, &c.argument, &result);
    EXPECT_EQ(c.position == 0 ? result & 0xFF : result, c.result) << c.position;
  }
  for (uint16_t position = 3; position <= 7; ++position) {
    uint32_t result = 0xEEEEEEEEu;
    const uint32_t words[2] = {7, 1};
    GoapGoalNatives()[position].thunk(nullptr, 2, words, &result);
    EXPECT_EQ(result, 0xEEEEEEEEu) << position;
  }
}

}  // namespace
}  // namespace test
