// The sector conditions on her body velocity (entry 85) and on the direction down her slope
// (entry 86): their bindings, her own frame, the heading to her target point, the downhill
// reference of a segment and of level ground, and heading 0 for the other tests.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/HeadingConditions.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"

namespace heading_conditions_test {

using namespace zyn;
using test::ConditionRecord;

constexpr int16_t kFront = 410, kBack = 411, kLeft = 412, kRight = 413;

/// Sectors of 90 degrees each: front (-45, 45), left (45, 135), right (-135, -45), back.
struct Rig {
  Rig() {
    a.SetFloat(173, 45.0f);
    a.SetFloat(174, 135.0f);
    a.SetFloat(175, -135.0f);
    a.SetFloat(176, -45.0f);
  }
  bool Check(ConditionHandler handler, int16_t entry, int16_t test) {
    const StateControlCondition c = ConditionRecord(entry, static_cast<uint32_t>(test));
    return handler(a.sc, &a.sc->Entry(entry).cache, &c);
  }
  /// The one sector of kFront..kRight (offset by `base` - 410) that holds; 0 for none.
  int16_t Sector(ConditionHandler handler, int16_t entry, int16_t base = kFront) {
    int16_t found = 0;
    for (int16_t t = base; t < base + 4; ++t)
      if (Check(handler, entry, t)) found = static_cast<int16_t>(found == 0 ? t : -1);
    return found;
  }
  test_activities::ActivityRig a;
};

TEST(HeadingConditions, BoundInControllerZero) {
  auto bound = [](int32_t entry) {
    ConditionHandler h = nullptr;
    for (const ConditionHandlerRecord* r = PlayerHandlerLists(0).conditions; r->id != 0; ++r)
      if (r->id == entry) h = r->condition;
    return h;
  };
  EXPECT_EQ(bound(85), &Condition_BodyVelocitySector);
  EXPECT_EQ(bound(86), &Condition_DownhillSector);
}

TEST(HeadingConditions, BodyVelocityInHerFrameAndAgainstHerTarget) {
  Rig rig;
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  const Vector3 right = activity::RightOf(*rig.a.hero);
  rig.a.SetBodyVelocity(activity::Scale(forward, 5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85), kFront);
  rig.a.SetBodyVelocity(activity::Scale(forward, -5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85), kBack);
  rig.a.SetBodyVelocity(activity::Scale(right, -5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85), kRight) << "her local right is (-1, 0, 0)";
  rig.a.SetBodyVelocity(activity::Scale(right, -1.0e-5f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85), kRight) << "nearly at rest: the heading test";

  // Moving forward, away from a target point behind her: the back sector of tests 414-417.
  rig.a.SetBodyVelocity(activity::Scale(forward, 5.0f));
  rig.a.player->targetPoint = activity::AddScaled(rig.a.hero->position, forward, -10.0f);
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85, 414), 415);
  // Any other test reads heading 0, whatever the velocity.
  rig.a.SetBodyVelocity(activity::Scale(forward, -5.0f));
  EXPECT_TRUE(rig.Check(&Condition_BodyVelocitySector, 85, 425));
}

TEST(HeadingConditions, BodyVelocityAgainstTheDownhillReference) {
  Rig rig;
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  // Level ground without a target: against her own heading.
  rig.a.SetBodyVelocity(activity::Scale(forward, 5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85, 418), 418);
  // A segment rising backward of her: taken downhill it points forward, so moving backward
  // she moves against it.
  const Vector3 p0 = rig.a.hero->position;
  const Vector3 p1 = activity::AddScaled(activity::AddScaled(p0, forward, -10.0f), {0, 0, 1, 0}, 5.0f);
  test::MarkupDataBlock block({{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}});
  Markup segment = test::MarkupOver(block, 0);
  rig.a.player->markup = &segment;
  rig.a.SetBodyVelocity(activity::Scale(forward, -5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85, 418), 419);
  rig.a.SetBodyVelocity(activity::Scale(forward, 5.0f));
  EXPECT_EQ(rig.Sector(&Condition_BodyVelocitySector, 85, 418), 418);
}

TEST(HeadingConditions, DownhillInHerFrame) {
  Rig rig;
  EXPECT_EQ(rig.Sector(&Condition_DownhillSector, 86), kFront) << "level ground: her facing";
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  const Vector3 right = activity::RightOf(*rig.a.hero);
  struct Case {
    Vector3 downhill;
    int16_t sector;
  };
  for (const Case& c : {Case{forward, kFront}, Case{activity::Negate(forward), kBack}, Case{right, kLeft},
                        Case{activity::Negate(right), kRight}}) {
    // A ground normal leaning toward the downhill side.
    Vector3 n = activity::AddScaled({0, 0, 1, 0}, c.downhill, 0.5f);
    rig.a.player->locomotion.groundNormals[0] = activity::NormalOrZero(n);
    rig.a.sc->work.sectorFlags = 0;
    EXPECT_EQ(rig.Sector(&Condition_DownhillSector, 86), c.sector);
  }
  EXPECT_TRUE(rig.Check(&Condition_DownhillSector, 86, 425)) << "other tests: heading 0";
}

}  // namespace heading_conditions_test
