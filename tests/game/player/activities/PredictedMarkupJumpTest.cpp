// The take-offs aimed at a markup: the jump to the markup of her secondary link (the aim on
// its first segment kept off the ends, the flight into the grab link, the secondary link
// emptied), the take-off offset of the prediction request, and the in-air attach to a
// near-level target.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Angles.h"
#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/PredictedMarkupJump.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"
#include "game/player/traversal/TraversalRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace predicted_markup_jump_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_activities::Tuning;
using zyn::Vector3;

constexpr uint32_t kJumpAt = 4700;     // the fixture's jump tuning
constexpr uint32_t kRequestAt = 4800;  // its prediction request
constexpr uint32_t kTermsAt = 4920;    // the request's scoring terms, after it
constexpr uint32_t kEndMargin = 4812;
constexpr uint32_t kFacingLimit = 2260;
constexpr uint16_t kRecordValueType = 50;
constexpr float kGravity = -2.0f;

// A jump with launch (0, 10, 4) and the gravity above; a request whose clearance vector is
// (1, 2, 3) and that lists `terms` scoring terms; the end margin and the facing limit.
Tuning Fixture(float endMargin, uint32_t terms = 0) {
  Tuning t = {{kJumpAt + 0, std::bit_cast<float>(6)}, {kJumpAt + 4, 0.0f}, {kJumpAt + 8, 10.0f},
              {kJumpAt + 12, 4.0f}, {kJumpAt + 16, 0.0f}, {kJumpAt + 20, kGravity},
              {kEndMargin, endMargin}, {kFacingLimit, 20.0f}};
  const uint32_t clearance = kRequestAt + offsetof(zyn::PredictionRequest, clearanceOffset);
  t.push_back({clearance + 0, 1.0f});
  t.push_back({clearance + 4, 2.0f});
  t.push_back({clearance + 8, 3.0f});
  t.push_back({kRequestAt + offsetof(zyn::PredictionRequest, termCount), std::bit_cast<float>(terms)});
  return t;
}

uint8_t* RecordBytes(ActivityRig& rig) {
  return const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(rig.player->record));
}

// Entries 103 and 156 name the fixture's records; the request's terms point at `termsAt`.
void PointAtRecords(ActivityRig& rig, uint32_t termsAt = kTermsAt) {
  uint8_t* bytes = RecordBytes(rig);
  rig.SetValue(103, kRecordValueType, zyn::Ptr32<const uint8_t>(bytes + kJumpAt).Word());
  rig.SetValue(156, kRecordValueType, zyn::Ptr32<const uint8_t>(bytes + kRequestAt).Word());
  const uint32_t word = zyn::Ptr32<const uint8_t>(bytes + termsAt).Word();
  std::memcpy(bytes + kRequestAt + offsetof(zyn::PredictionRequest, terms), &word, sizeof word);
}

void SetTerm(ActivityRig& rig, uint32_t index, uint32_t kind, float parameter, float weight) {
  const zyn::ScoringTerm term = {kind, parameter, weight, 0.0f};
  std::memcpy(RecordBytes(rig) + kTermsAt + index * sizeof term, &term, sizeof term);
}

const zyn::PredictionRequest& Request(ActivityRig& rig) {
  return *reinterpret_cast<const zyn::PredictionRequest*>(RecordBytes(rig) + kRequestAt);
}

TEST(PredictedMarkupJump, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 348, Role::kEnter), &zyn::JumpToPredictedMarkup_Enter);
  EXPECT_EQ(BoundHandler(0, 161, Role::kPreEnter), &zyn::AirAttach_PreEnter);
  EXPECT_EQ(BoundHandler(1, 348, Role::kEnter), nullptr);
}

TEST(PredictedMarkupJump, TakeOffOffsetReadsTheRequestAndItsFirstKindThreeTerm) {
  struct Case {
    const char* what;
    uint32_t termCount;
    bool termsInside;
    Vector3 expected;
  };
  const Case cases[] = {
      {"no terms: the clearance vector last to first", 0, true, {3.0f, 2.0f, 1.0f, 0.0f}},
      {"the first kind-3 term sets y and z", 3, true, {3.0f, 9.0f, 7.0f, 0.0f}},
      {"terms outside the section are not read", 3, false, {3.0f, 2.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ActivityRig rig(Fixture(0.0f, c.termCount));
    const zyn::StateControlSection& section = rig.sc->Data().Section();
    const auto* record = reinterpret_cast<const uint8_t*>(rig.player->record);
    // Outside: the three terms would end past the section's end.
    PointAtRecords(rig, c.termsInside ? kTermsAt : static_cast<uint32_t>(section.begin + section.size - 40 - record));
    SetTerm(rig, 0, 2, 5.0f, 6.0f);
    SetTerm(rig, 1, 3, 7.0f, 9.0f);
    SetTerm(rig, 2, 3, 11.0f, 13.0f);
    EXPECT_TRUE(Near(zyn::TakeOffOffset(rig.sc, Request(rig)), c.expected)) << c.what;
  }
}

struct JumpRig : ActivityRig {
  // A level segment 40 units long, 100 ahead (-y is her forward at heading 0) and 60 up.
  explicit JumpRig(float endMargin)
      : ActivityRig(Fixture(endMargin)), block({{-20.0f, -100.0f, 60.0f}, {20.0f, -100.0f, 60.0f}}) {
    markup = test::MarkupOver(block, 0);
    PointAtRecords(*this);
    zyn::MarkupLink& secondary = player->locomotion.secondaryLink;
    secondary.markup = &markup;
    secondary.point = {0.0f, -100.0f, 60.0f, 0.0f};
    secondary.flightTime = 12.0f;
    SetBodyVelocity({0.0f, -6.0f, 0.0f, 0.0f});
  }
  test::MarkupDataBlock block;
  zyn::Markup markup;
};

// The flight lands on the aim point; the grab link carries it and the secondary link is empty.
TEST(PredictedMarkupJump, LaunchesAtTheMarkupAndHandsTheFlightToTheGrabLink) {
  JumpRig rig(0.0f);
  zyn::JumpToPredictedMarkup_Enter(rig.sc);
  const zyn::MarkupLink& grab = rig.player->locomotion.grabLink;
  ASSERT_EQ(grab.markup, &rig.markup);
  EXPECT_EQ(grab.flags, 0x01000000u);
  EXPECT_GE(grab.flightTime, 10.0f);
  EXPECT_FLOAT_EQ(rig.player->inAirTimeToTarget, grab.flightTime);
  EXPECT_NEAR(grab.point.z, 60.0f, 1e-4f);
  EXPECT_GE(grab.point.x, -20.0f);
  EXPECT_LE(grab.point.x, 20.0f);
  EXPECT_NEAR(grab.position, (grab.point.x + 20.0f) / 40.0f, 1e-4f);
  EXPECT_NEAR(zyn::activity::OwnerFloat(*rig.hero, "predicted_markup_to_tnode_deltaz"), 60.0f, 1e-4f);
  // From the take-off point (her position and the offset (3, 2, 1)) the launch reaches the aim.
  const Vector3 v = rig.player->forceTable.ToWorld(grab.jumpVelocity);
  const float t = grab.flightTime;
  const Vector3 landed = {3.0f + v.x * t, 2.0f + v.y * t, 1.0f + v.z * t + 0.5f * kGravity * t * t, 0.0f};
  EXPECT_TRUE(Near(landed, grab.point, 1e-2f));
  const zyn::MarkupLink& secondary = rig.player->locomotion.secondaryLink;
  EXPECT_EQ(secondary.markup, nullptr);
  EXPECT_EQ(secondary.flightTime, 0.0f);
}

// An aim closer to an end than the margin moves the margin in from that end.
TEST(PredictedMarkupJump, TheEndMarginKeepsTheAimOffTheEnds) {
  struct Case {
    float margin;
    float position;
  };
  for (const Case& c : {Case{0.0f, -1.0f}, Case{30.0f, 0.75f}}) {
    JumpRig rig(c.margin);
    zyn::JumpToPredictedMarkup_Enter(rig.sc);
    const zyn::MarkupLink& grab = rig.player->locomotion.grabLink;
    ASSERT_EQ(grab.markup, &rig.markup) << c.margin;
    if (c.position >= 0.0f) {
      EXPECT_NEAR(grab.position, c.position, 1e-4f) << c.margin;
      EXPECT_NEAR(grab.point.x, -20.0f + 40.0f * c.position, 1e-3f) << c.margin;
    }
  }
}

TEST(PredictedMarkupJump, DoesNothingWithoutItsRecordsOrALiveMarkup) {
  struct Case {
    const char* what;
    int16_t cleared;  // entry without a value, or 0
    bool deadOwner;
    bool noMarkup;
  };
  const Case cases[] = {{"no jump tuning", 103, false, false},
                        {"no prediction request", 156, false, false},
                        {"the markup's owner is gone", 0, true, false},
                        {"no markup in the secondary link", 0, false, true}};
  for (const Case& c : cases) {
    JumpRig rig(0.0f);
    if (c.cleared != 0) rig.ClearValue(c.cleared);
    zyn::MarkupLink& secondary = rig.player->locomotion.secondaryLink;
    if (c.deadOwner) secondary.owner = {12345, 777};
    if (c.noMarkup) secondary.markup = nullptr;
    zyn::JumpToPredictedMarkup_Enter(rig.sc);
    EXPECT_EQ(rig.player->locomotion.grabLink.markup, nullptr) << c.what;
    EXPECT_EQ(secondary.flightTime, 12.0f) << c.what;
  }
}

struct AttachRig : ActivityRig {
  // Her target: a level segment along x through (0, -100, 0); she stands at the origin.
  AttachRig() : ActivityRig(Fixture(0.0f)), block({{-50.0f, -100.0f, 0.0f}, {50.0f, -100.0f, 0.0f}}) {
    markup = test::MarkupOver(block, 0);
    player->candidateTarget.markup = &markup;
    player->locomotion.attachNormal = {0.0f, 1.0f, 0.0f, 0.0f};
    host.nearLevel = true;
  }
  test::MarkupDataBlock block;
  zyn::Markup markup;
  test_traversal::ScriptedTraversalHost host;
  zyn::ScopedService<zyn::TraversalHost> useHost{zyn::TraversalHostSlot(), host};
};

TEST(PredictedMarkupJump, AirAttachFacingAlongTheTargetTakesAReactionOrientation) {
  AttachRig rig;
  rig.hero->rotation.z = zyn::kHalfPi;  // facing along the segment
  rig.hero->position = {5.0f, 6.0f, 7.0f, 0.0f};
  zyn::AirAttach_PreEnter(rig.sc);
  EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr);
  EXPECT_TRUE(Near(rig.player->twist.reactionReference, rig.hero->position));
  const Vector3 turned = zyn::QuaternionRotate(rig.player->twist.reactionOrientation, {0.0f, -1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Near(turned, zyn::activity::ForwardOf(*rig.hero), 1e-4f));
}

// Facing the target across it, the steering direction runs along the segment toward the side
// her target point lies on.
TEST(PredictedMarkupJump, AirAttachAcrossTheTargetSteersTowardItsPoint) {
  struct Case {
    Vector3 point;
    float directionX;
  };
  // At heading 0 she faces -y: her X axis is +x, her Y axis +y.
  const Case cases[] = {{{30.0f, -100.0f, 0.0f, 0.0f}, -1.0f}, {{-30.0f, -100.0f, 0.0f, 0.0f}, 1.0f},
                        {{30.0f, 10.0f, 0.0f, 0.0f}, 1.0f}};
  for (const Case& c : cases) {
    AttachRig rig;
    rig.player->targetPoint = c.point;
    zyn::AirAttach_PreEnter(rig.sc);
    const auto* target = dynamic_cast<const zyn::PrimAirAttachAnimTarget*>(rig.player->CurrentAnimTarget());
    ASSERT_NE(target, nullptr) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(target->facing.x, c.directionX, 1e-5f) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(Near(target->surfaceNormal, rig.player->locomotion.attachNormal));
    EXPECT_TRUE(Near(target->destination, rig.hero->position));
    EXPECT_EQ(target->align, 1);
    EXPECT_EQ(target->stateControl, rig.sc);
  }
}

TEST(PredictedMarkupJump, AirAttachNeedsANearLevelTarget) {
  for (bool hasTarget : {false, true}) {
    AttachRig rig;
    rig.host.nearLevel = false;
    if (!hasTarget) rig.player->candidateTarget.markup = nullptr;
    const zyn::Quaternion before = rig.player->twist.reactionOrientation;
    zyn::AirAttach_PreEnter(rig.sc);
    EXPECT_EQ(rig.player->CurrentAnimTarget(), nullptr) << hasTarget;
    EXPECT_EQ(rig.player->twist.reactionOrientation.w, before.w) << hasTarget;
  }
}

}  // namespace predicted_markup_jump_test
