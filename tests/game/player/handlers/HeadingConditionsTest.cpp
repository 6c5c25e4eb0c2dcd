// The sector conditions on her stick (entry 80), her body velocity (entry 85) and the
// direction down her slope (entry 86): their bindings, her own frame with the stick's recorded
// sector, the heading to her target point, the downhill reference of a segment, a zipline and
// level ground, the stick's world and frame headings, the stick turned against her markup's
// segment by the markup's flags, and heading 0 for the other tests.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/core/math/Angles.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/graph/HeadingConditions.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"

namespace heading_conditions_test {

using namespace zyn;
using test::ConditionRecord;

constexpr int16_t kFront = 410, kBack = 411, kLeft = 412, kRight = 413;
constexpr int32_t kStickAction = 214;
constexpr float kQuarter = 1.5707964f;
constexpr uint32_t kLeftFlag = 4;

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
  EXPECT_EQ(bound(80), &Condition_StickSector);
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

/// The stick rig: her stick's direction (input action 214) and its current record.
struct StickRig : Rig {
  StickRig() { stick = a.player->stickInput->current; }
  void Push(const Vector3& direction) {
    a.Stick(1.0f, direction, kStickAction);
    a.sc->checkStamp++;  // a new tick: the recorded sector is taken again
  }
  StickRecord* stick = nullptr;
};

TEST(HeadingConditions, StickInHerFrameRecordsItsSector) {
  StickRig rig;
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  rig.Push(forward);
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80), kFront);
  rig.Push(activity::Negate(forward));
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80), kBack);
  // 422 and 423 (down and up) take her frame too: a stick along her up axis is one of them,
  // and the other when it points the other way.
  rig.Push(activity::UpOf(*rig.a.hero));
  const bool down = rig.Check(&Condition_StickSector, 80, 422);
  EXPECT_NE(down, rig.Check(&Condition_StickSector, 80, 423));
  rig.Push(activity::Negate(activity::UpOf(*rig.a.hero)));
  EXPECT_NE(down, rig.Check(&Condition_StickSector, 80, 422));

  // Released: the heading test on the stick's heading relative to its reference, recorded.
  rig.Push({});
  rig.stick->relativeToReference = kQuarter;
  rig.a.sc->work.sectorFlags = 0;
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80), kLeft);
  EXPECT_EQ(rig.a.sc->work.sectorFlags, kLeftFlag);
  // Entry 85's own-frame test records nothing.
  rig.a.sc->work.sectorFlags = 0;
  rig.a.SetBodyVelocity(activity::Scale(activity::RightOf(*rig.a.hero), 5.0f));
  rig.Sector(&Condition_BodyVelocitySector, 85);
  EXPECT_EQ(rig.a.sc->work.sectorFlags, 0u);
}

TEST(HeadingConditions, StickHeadingsOfTheRecordAndTheMovementGoal) {
  // Each group reads its own heading, a quarter turn to the left; everything else lies back.
  struct Case {
    const char* what;
    int16_t base;
    void (*turnLeft)(StickRig&);
  };
  const Case cases[] = {
      {"relative to her stick frame", 429, [](StickRig& r) { r.stick->relativeToFrame = kQuarter; }},
      {"her movement goal against her target point", 414,
       [](StickRig& r) { r.a.player->moveHeading = WrapAngleTwoPi(r.a.hero->rotation.z + kQuarter); }},
  };
  for (const Case& c : cases) {
    StickRig rig;
    rig.stick->heading = rig.stick->relativeToReference = rig.stick->relativeToFrame = 3.1415927f;
    rig.a.player->moveHeading = WrapAngleTwoPi(rig.a.hero->rotation.z + 3.1415927f);
    rig.a.player->targetPoint = activity::AddScaled(rig.a.hero->position, activity::ForwardOf(*rig.a.hero), 10.0f);
    c.turnLeft(rig);
    EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, c.base), c.base + 2) << c.what;
  }

  // 424: the world heading's sector must be the sector of her stored input heading.
  StickRig rig;
  rig.a.p.rig.ownerSide.hasPlayer = true;
  rig.a.p.rig.ownerSide.inputHeading = kQuarter;
  rig.stick->heading = kQuarter;
  EXPECT_TRUE(rig.Check(&Condition_StickSector, 80, 424));
  rig.stick->heading = 3.1415927f;
  EXPECT_FALSE(rig.Check(&Condition_StickSector, 80, 424));
}

TEST(HeadingConditions, StickAgainstTheDownhillReference) {
  StickRig rig;
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  const Vector3 right = activity::RightOf(*rig.a.hero);
  // Level ground, no target: against her own heading; a released stick reads her goal.
  rig.Push(forward);
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 418), 418);
  rig.Push({});
  rig.a.player->moveHeading = rig.a.hero->rotation.z + 3.1415927f;
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 418), 419);
  // A slope without a target, touched this frame: the level part of the support's up vector
  // leans to her right.
  rig.a.sc->slideContactTime = GetShellNeighbour().GameClockMs();
  rig.a.player->locomotion.groundNormals[0] = activity::NormalOrZero(activity::AddScaled({0, 0, 1, 0}, right, 0.5f));
  rig.Push(right);
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 418), 418);

  // A zipline rising backward of her, taken downhill: the stick pushed to her right and a
  // little forward counts only along the line, so it runs with the line.
  const Vector3 p0 = rig.a.hero->position;
  const Vector3 p1 = activity::AddScaled(activity::AddScaled(p0, forward, -10.0f), {0, 0, 1, 0}, 5.0f);
  test::MarkupDataBlock block({{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}}, 7);
  Markup zipline = test::MarkupOver(block, 0);
  rig.a.player->markup = &zipline;
  rig.Push(activity::NormalOrZero(activity::AddScaled(right, forward, 0.2f)));
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 418), 418);
  // Another type keeps the stick's own heading: to the side of the line.
  test::MarkupDataBlock beamBlock({{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}}, 15);
  Markup beam = test::MarkupOver(beamBlock, 0);
  rig.a.player->markup = &beam;
  const int16_t side = rig.Sector(&Condition_StickSector, 80, 418);
  EXPECT_TRUE(side == 420 || side == 421) << side;
}

TEST(HeadingConditions, StickTurnedAgainstHerMarkup) {
  // She faces (0, -1, 0) with her side axis along (1, 0, 0); the markup test turns the
  // reference axis as the chosen segment direction turns onto the stick.
  StickRig rig;
  ASSERT_NEAR(activity::ForwardOf(*rig.a.hero).y, -1.0f, 1e-5f);
  const Vector3 east = {1.0f, 0.0f, 0.0f, 0.0f}, north = {0.0f, 1.0f, 0.0f, 0.0f};
  // One of the flags of the segment-along-her-facing choice (the beam's flag is checked first).
  constexpr uint32_t kAlongFacingFlag = 0x800000u;
  BalanceState* beamState = GetBalanceState(rig.a.sc);
  ASSERT_NE(beamState, nullptr);
  struct Case {
    const char* what;
    Vector3 segmentEnd;  // from her position
    uint32_t flags;
    float beamHeading;   // the beam's reference heading; its copy is turned by pi
    Vector3 stick;
    int16_t sector;
  };
  const Case cases[] = {
      {"along her facing: the segment is turned to her forward", north, kAlongFacingFlag, 0.0f, east, 427},
      {"across her facing: the segment is turned to her side", east, kAlongFacingFlag, 0.0f, east, 425},
      {"across her facing, pointing away from her side", activity::Negate(east), kAlongFacingFlag, 0.0f, east, 425},
      {"the side axis as the reference", east, 0x40004000u, 0.0f, east, 428},
      {"the beam heading on her facing's side", east, 0x10000u, 0.0f, east, 427},
      {"the beam's turned heading on her facing's side", east, 0x10000u, 3.1415927f, east, 427},
      {"neither beam heading ahead: the segment to her side", activity::Negate(east), 0x10000u, kQuarter, east, 425},
  };
  for (const Case& c : cases) {
    const Vector3 p0 = rig.a.hero->position;
    const Vector3 p1 = activity::AddScaled(p0, c.segmentEnd, 10.0f);
    test::MarkupDataBlock block({{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}});
    Markup markup = test::MarkupOver(block, c.flags);
    rig.a.player->markup = &markup;
    beamState->referenceHeading = c.beamHeading;
    beamState->oppositeHeading = WrapAnglePi(c.beamHeading + 3.1415927f);
    rig.Push(c.stick);
    EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 425), c.sector) << c.what;
  }
  rig.a.player->markup = nullptr;
}

TEST(HeadingConditions, StickAgainstHerMarkupFallsBackOnTheHeldDirection) {
  StickRig rig;
  const Vector3 p0 = rig.a.hero->position;
  const Vector3 p1 = activity::AddScaled(p0, {1.0f, 0.0f, 0.0f, 0.0f}, 10.0f);
  test::MarkupDataBlock block({{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}});
  Markup plain = test::MarkupOver(block, 0);
  Markup side = test::MarkupOver(block, 0x40004000u);
  // Her markup facing is held: the stick's world heading less the reversed facing's heading.
  rig.a.player->markupFacing = {0.0f, 1.0f, 0.0f, 0.0f};
  rig.stick->heading = kQuarter;

  rig.a.player->markup = &plain;
  rig.Push({1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 425), 427) << "a markup without the flags";
  EXPECT_TRUE(rig.a.player->stickInput->hasHeldDirection);
  rig.a.player->markup = &side;
  rig.Push({});
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 425), 427) << "a released stick";

  // No target: candidate record 1 counts only while its owner lives; then the pending markup.
  rig.a.player->markup = nullptr;
  rig.a.player->candidateTarget.markup = &plain;
  rig.a.player->candidateTarget.markupOwner = {7, 12345};
  rig.a.player->pendingLedgeMarkup = &side;
  rig.Push({1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 425), 428) << "the pending markup's side reference";
  rig.a.player->pendingLedgeMarkup = nullptr;
  EXPECT_EQ(rig.Sector(&Condition_StickSector, 80, 425), 427) << "no markup: the held direction";
}

}  // namespace heading_conditions_test
