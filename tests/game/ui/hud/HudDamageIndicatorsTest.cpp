// The damage directions: a running id each, 3 s each, refreshed by new damage from the same
// source, shown with their fade while time is left, the expired ones taken off one a frame.
#include "game/ui/hud/HudDamageIndicators.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSink final : public zyn::HudDamageSink {
 public:
  void ShowDirection(zyn::InstanceHandle source, float fade) override { shown.push_back({source.uniqueId, fade}); }
  void DestroyDirection(int32_t id) override { destroyed.push_back(id); }
  struct Shown {
    uint32_t source;
    float fade;
  };
  std::vector<Shown> shown;
  std::vector<int32_t> destroyed;
};

TEST(HudDamageIndicators, DirectionsFadeOverThreeSecondsAndExpiredOnesGoOneAFrame) {
  zyn::HudDamageIndicators directions;
  EXPECT_EQ(directions.Add({1, 10}), 1);
  EXPECT_EQ(directions.Add({2, 20}), 2);
  EXPECT_EQ(directions.Add({0, 0}), 3) << "a source that is gone is listed but never shown";
  RecordingSink sink;
  directions.Update(1.5f, sink);
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_FLOAT_EQ(sink.shown[0].fade, 1.0f);
  directions.Update(1.5f, sink);
  EXPECT_FLOAT_EQ(sink.shown.back().fade, 0.5f);
  EXPECT_TRUE(directions.Refresh({2, 20}));
  EXPECT_FALSE(directions.Refresh({9, 90}));
  sink = {};
  directions.Update(1.5f, sink);  // the first has run out: taken off, and the walk ends
  EXPECT_EQ(sink.destroyed, std::vector<int32_t>{1});
  EXPECT_TRUE(sink.shown.empty());
  EXPECT_EQ(directions.Count(), 2u);
  directions.Update(1.5f, sink);  // the refreshed one shows; the third ran out and goes
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0].source, 20u);
  EXPECT_FLOAT_EQ(sink.shown[0].fade, 1.0f);
  EXPECT_EQ(sink.destroyed, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(directions.Count(), 1u);
}

TEST(HudDamageIndicators, TwoExpiredEntriesGoOnTwoFrames) {
  zyn::HudDamageIndicators directions;
  directions.Add({1, 10});
  directions.Add({2, 20});
  RecordingSink sink;
  directions.Update(3.0f, sink);
  EXPECT_TRUE(sink.destroyed.empty());
  directions.Update(0.1f, sink);
  EXPECT_EQ(sink.destroyed, std::vector<int32_t>{1});
  directions.Update(0.1f, sink);
  EXPECT_EQ(sink.destroyed, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(directions.Count(), 0u);
}

}  // namespace
