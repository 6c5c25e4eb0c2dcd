/*
 * Checks registered world points, the bounded surface lists, render settings and a portal test.
 * World points form a linked list through their own next pointers, so registering copies nothing
 * and a shift writes straight into the caller's objects. The points and surface lists outlive a
 * single test, which is why these tests reset them.
 */
#include "engine/world/WorldPoint.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/units/UnitPortal.h"
#include "engine/world/surfaces/SurfaceLists.h"
#include "engine/world/drawing/WorldRenderSettings.h"

namespace zyn {
namespace {

std::vector<const WorldPoint*> ListedPoints() {
  std::vector<const WorldPoint*> listed;
  for (const WorldPoint* point = FirstWorldPoint(); point != nullptr; point = point->next) listed.push_back(point);
  return listed;
}

class WorldPointTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorldPoints(); }
  // The list holds addresses of the fixture's own points, so it has to be emptied before they are
  // destroyed.
  void TearDown() override { ResetWorldPoints(); }
  WorldPoint a_, b_, c_;
};

TEST_F(WorldPointTest, ShiftMovesEveryRegisteredPointOnly) {
  a_.Set(1, 2, 3);
  b_.Set(-4, 0, 8);
  c_.Set(5, 5, 5);
  RegisterWorldPoint(&a_);
  RegisterWorldPoint(&b_);
  // The offset is added per axis: 1 + 10 = 11, 2 - 1 = 1 and 3 + 0.5 = 3.5 for the first point.
  ShiftWorldPoints(Vector3{10, -1, 0.5f, 0});
  const Vector4 a = a_.Get();
  EXPECT_FLOAT_EQ(a.x, 11);
  EXPECT_FLOAT_EQ(a.y, 1);
  EXPECT_FLOAT_EQ(a.z, 3.5f);
  EXPECT_FLOAT_EQ(a.w, 0);
  EXPECT_FLOAT_EQ(b_.x, 6);
  EXPECT_FLOAT_EQ(c_.x, 5);  // never registered
}

TEST_F(WorldPointTest, UnregisteringTwiceOrNeverRegisteredLeavesTheListAlone) {
  RegisterWorldPoint(&a_);
  RegisterWorldPoint(&b_);
  RegisterWorldPoint(&c_);
  EXPECT_EQ(ListedPoints(), (std::vector<const WorldPoint*>{&c_, &b_, &a_}));  // newest first
  UnregisterWorldPoint(&b_);
  // The point is no longer in the list, so the neighbours that were joined around it have to stay
  // joined.
  UnregisterWorldPoint(&b_);
  WorldPoint stranger;
  UnregisterWorldPoint(&stranger);
  EXPECT_EQ(ListedPoints(), (std::vector<const WorldPoint*>{&c_, &a_}));
}

TEST_F(WorldPointTest, ALevelStartEmptiesTheListWhileOwnersStillHoldPoints) {
  RegisterWorldPoint(&a_);
  RegisterWorldPoint(&b_);
  ResetWorldPoints();
  EXPECT_EQ(FirstWorldPoint(), nullptr);
  // The owner lets go of a point that the reset already dropped. The head has to stay empty, so
  // that the next registered point stands alone in the list.
  UnregisterWorldPoint(&a_);
  RegisterWorldPoint(&c_);
  EXPECT_EQ(ListedPoints(), (std::vector<const WorldPoint*>{&c_}));
}

TEST(SurfaceListsTest, FullListsDropTheExtraPointAndSegment) {
  ResetSurfaceLists();
  // The <= makes one call more than fits: 129 calls leave 128 points, the last with x = 127.
  for (uint32_t i = 0; i <= kMaxSurfacePoints; ++i) AddSurfacePoint(Vector3{float(i), 0, 0, 0}, 0.5f);
  // A segment takes two entries, one per end, so 300 entries hold 150 segments and the 151st is
  // dropped. Entry 299 is the second end of segment 149, hence y = 149 and weight 0.25.
  for (uint32_t i = 0; i <= kMaxSurfaceSegmentEntries / 2; ++i) {
    AddSurfaceSegment(Vector3{float(i), 0, 0, 0}, 1.0f, Vector3{0, float(i), 0, 0}, 0.25f);
  }
  uint32_t points = 0, entries = 0;
  const SurfacePoint* point = GetSurfacePoints(&points);
  const SurfacePoint* segment = GetSurfaceSegments(&entries);
  EXPECT_EQ(points, 128u);
  EXPECT_FLOAT_EQ(point[127].x, 127);
  EXPECT_EQ(entries, 300u);
  EXPECT_FLOAT_EQ(segment[299].y, 149);
  EXPECT_FLOAT_EQ(segment[299].weight, 0.25f);
  ResetSurfaceLists();
  GetSurfacePoints(&points);
  GetSurfaceSegments(&entries);
  EXPECT_EQ(points + entries, 0u);
}

TEST(WorldRenderSettingsTest, ColourInFractionsAndHighlightNeedsNoSuppression) {
  WorldRenderSettings settings;
  settings.SetColour(255, 51, 0);
  EXPECT_FLOAT_EQ(settings.GetColour()[0], 1.0f);
  // 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(settings.GetColour()[1], 0.2f);
  EXPECT_FALSE(settings.IsHighlightActive());
  settings.SetHighlightEnabled(true);
  EXPECT_TRUE(settings.IsHighlightActive());
  // A suppression that is not zero turns the highlight off although it is still enabled.
  settings.SetHighlightSuppression(2);
  EXPECT_FALSE(settings.IsHighlightActive());
  // The count is one past the last valid index.
  settings.SetEffectValue(WorldRenderSettings::kEffectValueCount, 3.0f);  // ignored
  settings.SetEffectValue(1, 3.0f);
  EXPECT_FLOAT_EQ(settings.GetEffectValue(1), 3.0f);
}

TEST(UnitPortalTest, LinkSettingsAreThereUnlessTheIndexIsMinusOne) {
  UnitPortal portal{};
  // A zeroed portal has index 0, which is a valid link; just -1 means none.
  EXPECT_TRUE(UnitPortalHasLinkSettings(portal));
  portal.linkSettingsIndex = -1;
  EXPECT_FALSE(UnitPortalHasLinkSettings(portal));
}

}  // namespace
}  // namespace zyn
