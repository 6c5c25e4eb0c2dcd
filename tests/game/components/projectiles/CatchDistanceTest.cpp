// The catch distance: the first global override, else the launcher's catch record, else the
// second global override, else the projectile's own distance.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/components/projectiles/CatchDistance.h"

namespace catch_distance_test {

class SetCatchParts final : public zyn::CatchDistanceParts {
 public:
  bool LauncherCatchDistance(const zyn::Instance&, float& out) override {
    out = launcherRecord;
    return hasLauncherRecord;
  }
  float OwnCatchDistance(const zyn::Instance&) override { return own; }
  bool hasLauncherRecord = false;
  float launcherRecord = 0.0f;
  float own = 7.0f;
};

TEST(CatchDistance, EachSourceHoldsOnlyWhereTheOnesBeforeItGiveNothing) {
  struct Case {
    float first;
    bool launcherRecord;
    float second;
    float expected;
  };
  const Case cases[] = {
      {50.0f, true, 30.0f, 50.0f},  // the first override wins
      {0.0f, true, 30.0f, 20.0f},   // then the launcher's record, even over the second override
      {-1.0f, false, 30.0f, 30.0f},
      {0.0f, false, 0.0f, 7.0f},    // the projectile's own
  };
  SetCatchParts parts;
  zyn::ScopedService<zyn::CatchDistanceParts> use(zyn::CatchDistancePartsSlot(), parts);
  const zyn::Instance projectile;
  const zyn::Instance launcher;
  for (const Case& c : cases) {
    zyn::SetCatchDistanceOverrides(c.first, c.second);
    parts.hasLauncherRecord = c.launcherRecord;
    parts.launcherRecord = 20.0f;
    EXPECT_EQ(zyn::GetCatchDistance(projectile, launcher), c.expected) << c.first << " " << c.second;
  }
  zyn::SetCatchDistanceOverrides(0.0f, 0.0f);
}

}  // namespace catch_distance_test
