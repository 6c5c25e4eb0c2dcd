// The game values: numbered floats with change callbacks told before the new value lands.

#include "engine/core/variables/GameValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyn {
namespace {

constexpr uint32_t kWatched = 35;
constexpr uint32_t kLastHeld = kGameValueCount - 1;

// What the callback saw: the new value, and what the table held at that moment.
std::vector<float> gSeen;
std::vector<float> gHeldWhenSeen;
void Watch(float value) {
  gSeen.push_back(value);
  gHeldWhenSeen.push_back(GetGameValue(kWatched));
}

class GameValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    gSeen.clear();
    gHeldWhenSeen.clear();
  }
  void TearDown() override {
    SetGameValueCallback(kWatched, nullptr);
    for (uint32_t id : {kWatched, kLastHeld}) SetGameValue(id, 0.0f, false);
  }
};

TEST_F(GameValuesTest, ANotifiedWriteTellsTheCallbackBeforeTheValueLandsAndAPlainOneDoesNot) {
  ASSERT_TRUE(SetGameValueCallback(kWatched, &Watch));
  ASSERT_TRUE(SetGameValue(kWatched, 40.0f, true));
  EXPECT_EQ(GetGameValue(kWatched), 40.0f);
  ASSERT_TRUE(SetGameValue(kWatched, 75.5f, false));
  EXPECT_EQ(GetGameValue(kWatched), 75.5f);
  ASSERT_TRUE(SetGameValue(kWatched, 10.0f, true));
  EXPECT_EQ(gSeen, (std::vector<float>{40.0f, 10.0f}));
  EXPECT_EQ(gHeldWhenSeen, (std::vector<float>{0.0f, 75.5f})) << "the old value is still there when told";
  ASSERT_TRUE(SetGameValue(kLastHeld, 2.0f, true));  // no callback: only stored
  EXPECT_EQ(GetGameValue(kLastHeld), 2.0f);
}

TEST_F(GameValuesTest, IdsTheTableDoesNotHoldAreRefusedAndReadAsZero) {
  for (uint32_t id : {kGameValueCount, kGameValueCount + 1, 0xFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(SetGameValue(id, 5.0f, true));
    EXPECT_FALSE(SetGameValueCallback(id, &Watch));
    EXPECT_EQ(GetGameValue(id), 0.0f);
  }
  EXPECT_TRUE(gSeen.empty());
}

}  // namespace
}  // namespace zyn
