// Sticking to a moving target, the grapple hook's return and the thrown objects' state
// handlers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/events/EventId.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/ropes/GrappleReturn.h"
#include "game/physics/families/thrown/ThrownStateHandlers.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/thrown/ThrownStuck.h"
#include "tests/game/physics/families/thrown/ThrownFixtures.h"
#include "tests/support/QuietServices.h"

namespace {

using test::ThrownMessages;
using test::ExpectNear;
using zyn::Vector3;

// An object stuck on a turned and moved target, with the target's world matrix in place.
struct StuckScene : test::ThrownScene {
  // The target is turned a quarter about z and the hook sits (0, 10, 5) from it in world axes.
  // Because of the turn that offset has other components in the target's own frame, so storing it
  // in one frame and applying it in the other would land elsewhere.
  StuckScene() {
    hook = &AddThrown(10, &state);
    target = &AddOther(11);
    owner = &AddOther(12);
    parts.owner = owner;
    target->position = {100, 0, 0, 0};
    target->rotation = {0, 0, 1.5707964f, zyn::kEulerOrderDefault};
    hook->position = hook->previousPosition = {100, 10, 5, 0};
    // Has to come after both positions and the target's rotation are set, since the offset is
    // worked out from them.
    zyn::StoreAttachOffset(*target, *hook);
    state->attachHandle = target->handle;
    data.kind = zyn::ThrownObjectFamilyData::kGrappleKind;
  }
  // Moves the target and gives it its world matrix.
  void MoveTarget(const Vector3& to) {
    // FollowStuckTarget works from the matrix in placement.world, so changing the target's
    // position alone would not carry the hook along. The constructor makes no such entry, which is
    // why a test calls this before the first follow step.
    target->position = to;
    zyn::Matrix world;
    target->GetWorldMatrix(world);
    placement.world[target] = world;
  }

  zyn::FamilyState* state = nullptr;
  zyn::Instance* hook = nullptr;
  zyn::Instance* target = nullptr;
  zyn::Instance* owner = nullptr;
};

// The target moves by (50, 20, 0) without turning, so the hook goes from (100, 10, 5) to (150, 30,
// 5). The first call, with nothing moved, shows that storing and following undo each other and
// that attachTime has counted one step of 0.5.
TEST(StuckObjects, TheStuckPointFollowsTheTargetsFrame) {
  StuckScene scene;
  scene.MoveTarget({100, 0, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ExpectNear(scene.hook->position, {100, 10, 5, 0}, 1e-4f);  // the target has not moved
  EXPECT_EQ(scene.state->attachTime, 0.5f);
  scene.MoveTarget({150, 20, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ExpectNear(scene.hook->position, {150, 30, 5, 0}, 1e-4f);

  scene.state->holdPosition = 1;
  scene.MoveTarget({0, 0, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ExpectNear(scene.hook->position, {150, 30, 5, 0}, 0.0f);
}

TEST(StuckObjects, APinnedObjectSticksAtItsPinPoint) {
  test::ThrownScene scene;
  zyn::FamilyState* state = nullptr;
  zyn::Instance& arrow = scene.AddThrown(10, &state);
  zyn::Instance& target = scene.AddOther(11);
  target.position = {10, 0, 0, 0};
  target.rotation = {0, 0, 0.7f, zyn::kEulerOrderDefault};
  // A decoy: with pinDepth above zero the offset is taken from pinPoint, so an offset built from
  // this position would come back as (99, 99, 99) instead of (12, 3, 4).
  arrow.position = {99, 99, 99, 0};
  state->pinDepth = 2.0f;
  state->pinPoint = {12, 3, 4, 0};
  zyn::StoreAttachOffset(target, arrow);
  zyn::Matrix world;
  target.GetWorldMatrix(world);
  ExpectNear(zyn::TransformPoint(state->stuckOffset, world), state->pinPoint, 1e-4f);
}

TEST(StuckObjects, OnlyStickyKindsWithALiveTransformFollow) {
  StuckScene scene;
  scene.MoveTarget({150, 20, 0, 0});
  // One condition fails at a time: first a kind that does not follow, with the matrix in place,
  // then a sticky kind with the matrix gone. attachTime still at 0 at the end shows that neither
  // call counted as a stuck frame.
  scene.data.kind = 1;
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ExpectNear(scene.hook->position, {100, 10, 5, 0}, 0.0f);
  scene.data.kind = zyn::ThrownObjectFamilyData::kStickyKind;
  scene.placement.world.clear();  // no transform matrix
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ExpectNear(scene.hook->position, {100, 10, 5, 0}, 0.0f);
  EXPECT_EQ(scene.state->attachTime, 0.0f);
}

TEST(StuckObjects, AJerkedGrappleLetsGoButNeverOnItsFirstFrame) {
  StuckScene scene;
  scene.parts.hasGrapple = true;
  scene.parts.grapple.releaseThreshold = 20.0f;
  // The first frame: a jump of 50 is the stick itself.
  scene.MoveTarget({150, 0, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  EXPECT_TRUE(ThrownMessages().empty());
  // Then a steady move changes nothing, a jerk past the threshold lets go.
  scene.hook->previousPosition = {100, 10, 5, 0};
  // The hook came from x = 100 to 150 and now goes on to 200: two steps of 50, so there is no
  // jerk, although each step is longer than the threshold of 20.
  scene.MoveTarget({200, 0, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  EXPECT_TRUE(ThrownMessages().empty());
  scene.hook->previousPosition = {150, 10, 5, 0};
  // The last step was 50 (150 to 200) and this one is 80 (200 to 280): a change of 30, past the
  // threshold of 20.
  scene.MoveTarget({280, 0, 0, 0});
  zyn::FollowStuckTarget(*scene.hook, 0.5f);
  ASSERT_EQ(ThrownMessages().size(), 1u);
  EXPECT_EQ(ThrownMessages()[0].to, scene.owner);
  EXPECT_EQ(ThrownMessages()[0].id, zyn::kGrappleReleaseEvent);
  EXPECT_EQ(ThrownMessages()[0].data, zyn::kGrappleReleaseJerked);
}

// A hook on its way back. The grapple point lies at the origin, so a hook placed on an axis has
// its coordinate as the distance and flies along that axis towards zero.
struct ReturnScene : test::ThrownScene {
  ReturnScene() {
    hook = &AddThrown(10, &state);
    owner = &AddOther(12);
    parts.owner = owner;
    parts.hasGrapple = true;
    parts.grapple.point = {0, 0, 0, 0};
  }
  uintptr_t Send(zyn::EventId id) { return zyn::GrappleReturnHandler(hook, {id, 0}); }

  zyn::FamilyState* state = nullptr;
  zyn::Instance* hook = nullptr;
  zyn::Instance* owner = nullptr;
};

TEST(GrappleReturn, TheWantedSpeedGrowsWithTheDistanceAndBrakingIsStronger) {
  struct Case {
    float distance;
    float speed;   // the velocity along the return before the frame
    float after;
  };
  // A frame closes nine tenths of the gap between the present and the wanted speed, or 99 % when
  // the hook is too fast: 0 + 0.9 x 120 = 108, and 300 - 0.99 x (300 - 120) = 121.8.
  const Case cases[] = {
      {200.0f, 0.0f, 108.0f},     // wanted 120: nine tenths of the way
      {100.0f, 0.0f, 72.0f},      // wanted 80
      {1000.0f, 0.0f, 216.0f},    // wanted 240
      {2000.0f, 0.0f, 360.0f},    // wanted 2000 / 5
      {200.0f, 300.0f, 121.8f},   // braking makes up 99 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ReturnScene scene;
    scene.hook->position = {0, c.distance, 0, 0};
    scene.parts.motion[scene.hook].velocity = {0, -c.speed, 0, 0};
    EXPECT_EQ(scene.Send(zyn::kThrownControlProcess), 0u);
    ExpectNear(scene.parts.motion[scene.hook].velocity, {0, -c.after, 0, 0}, 1e-3f);
    // Steering does not end the frame: the countdown still runs and the message still goes on to
    // the common handling, once each.
    EXPECT_EQ(scene.parts.countdowns, 1);
    EXPECT_EQ(scene.parts.common.size(), 1u);
  }
}

TEST(GrappleReturn, AHookWithinReachIsRemovedAndItsOwnersParentReloads) {
  ReturnScene scene;
  zyn::Instance& carrier = scene.AddOther(13);
  // 85 is within the process step's reach, while 100 in the test above still steers. The start
  // handler judges nearness differently: it keeps a hook at 50 in flight and finishes one at 4.
  scene.hook->position = {0, 85, 0, 0};
  scene.Send(zyn::kThrownControlProcess);
  ASSERT_EQ(scene.parts.removed.size(), 1u);
  EXPECT_EQ(scene.parts.countdowns, 0);  // the frame ends with the hook
  ASSERT_EQ(ThrownMessages().size(), 1u);
  EXPECT_EQ(ThrownMessages()[0].to, scene.owner);
  EXPECT_EQ(ThrownMessages()[0].id, zyn::kGrappleReloadEvent);

  ThrownMessages().clear();
  // The reload goes to the owner's parent if there is one and otherwise to the owner, as in the
  // first half. Calling FinishGrappleReturn directly checks that choice without another flight.
  scene.owner->parent = &carrier;
  zyn::FinishGrappleReturn(*scene.hook);
  ASSERT_EQ(ThrownMessages().size(), 1u);
  EXPECT_EQ(ThrownMessages()[0].to, &carrier);
  // Takes the link off before the scene is destroyed, so the owner does not go down with a pointer
  // to a parent that may have gone first.
  scene.owner->parent = nullptr;
}

TEST(GrappleReturn, TheStartAimsBackAtTheGrapplePointAndForgetsTheTarget) {
  struct Case {
    float distance;
    float speed;  // 0: finished at once
  };
  // The start speed is not the speed the process step wants: it is 45 at a distance of 50 and 10
  // at 100, where the process step aims for 80.
  const Case cases[] = {{4.0f, 0.0f}, {50.0f, 45.0f}, {100.0f, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ReturnScene scene;
    scene.data.flyAnim = 6;
    scene.hook->position = {c.distance, 0, 0, 0};
    scene.state->targetHandle = scene.owner->handle;
    scene.Send(zyn::kThrownControlInit);
    if (c.speed == 0.0f) {
      EXPECT_EQ(scene.parts.removed.size(), 1u);
      EXPECT_TRUE(scene.parts.looped.empty());
      continue;
    }
    ExpectNear(scene.parts.motion[scene.hook].velocity, {-c.speed, 0, 0, 0}, 1e-4f);
    EXPECT_EQ(scene.state->returnMode, -1);
    EXPECT_FALSE(scene.state->targetHandle.IsSet());
    EXPECT_EQ(scene.parts.looped, std::vector<uint8_t>{6});  // then as the flying state
    EXPECT_EQ(scene.state->stateAnim, 6);
  }
}

TEST(ThrownStates, AnAnimationEndRemovesOnlyWhenTheObjectAsksForIt) {
  struct Case {
    const char* name;
    zyn::InstanceStateHandler handler;
    zyn::EventId id;
    int16_t animEndWord;
    uint16_t flags;
    float landTimer;
    bool removed;
  };
  using zyn::ThrownObjectFamilyData;
  // In the flying and return states the word -1 asks for removal, and the freeze flag overrides it
  // in flight. After landing, the timer flag takes the place of the word: word 0 with the timer at
  // -1 removes, word -1 with 1 left does not.
  const Case cases[] = {
      {"flying, word -1", &zyn::FlyingStateHandler, zyn::kThrownAnimationDone, -1, 0, 0, true},
      {"flying roll-over, word -1", &zyn::FlyingStateHandler, zyn::kEventAnimationRollOver, -1, 0, 0, true},
      {"flying, frozen instead", &zyn::FlyingStateHandler, zyn::kThrownAnimationDone, -1,
       ThrownObjectFamilyData::kFreezeAtAnimEnd, 0, false},
      {"flying, other word", &zyn::FlyingStateHandler, zyn::kThrownAnimationDone, 3, 0, 0, false},
      {"return, word -1", &zyn::GrappleReturnHandler, zyn::kThrownAnimationDone, -1, 0, 0, true},
      {"return, other word", &zyn::GrappleReturnHandler, zyn::kThrownAnimationDone, 0, 0, 0, false},
      {"landed, word -1", &zyn::LandedStateHandler, zyn::kThrownAnimationDone, -1, 0, 0, true},
      {"landed, timed and time up", &zyn::LandedStateHandler, zyn::kThrownAnimationDone, 0,
       ThrownObjectFamilyData::kLandTimerRemoval, -1, true},
      {"landed, timed and time left", &zyn::LandedStateHandler, zyn::kThrownAnimationDone, -1,
       ThrownObjectFamilyData::kLandTimerRemoval, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ThrownScene scene;
    zyn::FamilyState* state = nullptr;
    zyn::Instance& object = scene.AddThrown(10, &state);
    scene.data.animEndWord = c.animEndWord;
    scene.data.head.leading = c.flags;
    state->landTimer = c.landTimer;
    EXPECT_EQ(c.handler(&object, {c.id, 0}), 0u);
    EXPECT_EQ(scene.parts.removed.size(), c.removed ? 1u : 0u);
    EXPECT_TRUE(scene.parts.common.empty());
  }
}

TEST(ThrownStates, EntryExitAndTheRestOfTheMessages) {
  test::ThrownScene scene;
  zyn::FamilyState* state = nullptr;
  zyn::Instance& object = scene.AddThrown(10, &state);
  scene.data.flyAnim = 4;
  scene.data.landAnim = 9;
  // 77 marks an answer from the common handling, so a return of 77 means the handler passed the
  // message on, and 0 that it dealt with it alone.
  scene.parts.commonAnswer = 77;

  EXPECT_EQ(zyn::FlyingStateHandler(&object, {zyn::kThrownControlInit, 0}), 0u);
  EXPECT_EQ(scene.parts.looped, std::vector<uint8_t>{4});
  EXPECT_EQ(state->stateAnim, 4);
  EXPECT_EQ(zyn::FlyingStateHandler(&object, {zyn::kThrownControlProcess, 0}), 77u);
  EXPECT_EQ(scene.parts.countdowns, 1);
  EXPECT_EQ(zyn::FlyingStateHandler(&object, {zyn::kRigidBodyContactNotify, 0}), 77u);
  EXPECT_EQ(zyn::FlyingStateHandler(&object, {zyn::kThrownControlDeInit, 0}), 0u);
  EXPECT_EQ(scene.parts.playedToEnd, 1);

  // The flag and the velocity are filled in first so that entering the landed state has something
  // to clear.
  state->landedFlag = 1;
  scene.parts.motion[&object].velocity = {3, 4, 5, 0};
  EXPECT_EQ(zyn::LandedStateHandler(&object, {zyn::kThrownControlInit, 0}), 0u);
  EXPECT_EQ(scene.parts.looped, (std::vector<uint8_t>{4, 9}));
  EXPECT_EQ(state->stateAnim, 9);
  EXPECT_EQ(state->landedFlag, 0);
  EXPECT_TRUE(scene.parts.motion[&object].velocity.IsZero());
  // Taken after the landing entry, so the one extra message counted below belongs to the
  // roll-over. The landed state swallows the contact, which the flying state passed on above.
  const size_t before = scene.parts.common.size();
  EXPECT_EQ(zyn::LandedStateHandler(&object, {zyn::kRigidBodyContactNotify, 0}), 0u);  // ignored
  EXPECT_EQ(zyn::LandedStateHandler(&object, {zyn::kEventAnimationRollOver, 0}), 77u);
  EXPECT_EQ(scene.parts.common.size(), before + 1);

  scene.data.flyAnim = zyn::ThrownObjectFamilyData::kNoAnimation;
  zyn::FlyingStateHandler(&object, {zyn::kThrownControlInit, 0});
  EXPECT_EQ(scene.parts.looped.size(), 2u);  // 255 plays nothing
  EXPECT_EQ(state->stateAnim, zyn::ThrownObjectFamilyData::kNoAnimation);
}

struct ThrownBlasts final : ::test::QuietMultibodyClient {
  void ApplyExplosion(const zyn::ExplosionDesc& explosion) override { blasts.push_back(explosion); }
  std::vector<zyn::ExplosionDesc> blasts;
};

TEST(ThrownStates, ArmedObjectsExplodeWhereTheirFlagsSay) {
  struct Row {
    const char* name;
    zyn::InstanceStateHandler handler;
    zyn::EventId message;
    uint16_t flags;
    int32_t radius;
    bool explodes;
  };
  using Data = zyn::ThrownObjectFamilyData;
  // Each flag is tied to a moment: a process step in flight, the entry into flight or the entry
  // into landing. A flag for another moment does nothing, and a radius of 0 prevents the explosion
  // even with the right flag set.
  const Row rows[] = {
      {"in flight, each frame", &zyn::FlyingStateHandler, zyn::kThrownControlProcess, Data::kExplodeInFlight, 50, true},
      {"entering flight", &zyn::FlyingStateHandler, zyn::kThrownControlInit, Data::kExplodeOnFlying, 50, true},
      {"landing", &zyn::LandedStateHandler, zyn::kThrownControlInit, Data::kExplodeOnLanding, 50, true},
      {"landing, flight flags only", &zyn::LandedStateHandler, zyn::kThrownControlInit,
       Data::kExplodeInFlight | Data::kExplodeOnFlying, 50, false},
      {"unarmed", &zyn::FlyingStateHandler, zyn::kThrownControlProcess, Data::kExplodeInFlight, 0, false},
  };
  const zyn::EventId collideForce = zyn::MakeEventId(zyn::kEventCollideForce);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    test::ThrownScene scene;
    ThrownBlasts client;
    // Installed anew for each row. client is declared first and so destroyed last, which keeps it
    // alive for as long as the service is in scope.
    zyn::ScopedService<zyn::MultibodySystem> useClient(zyn::MultibodyClientSlot(), client);
    zyn::FamilyState* state = nullptr;
    zyn::Instance& grenade = scene.AddThrown(10, &state);
    zyn::Instance& near = scene.AddOther(20);
    near.position = {30, 0, 0, 0};
    scene.data.head.leading = row.flags;
    scene.data.explosionCount = 1;
    state->explosionDamage = 25.0f;
    state->explosionRadius = row.radius;
    state->explosionKnockBackStrength = 3;
    row.handler(&grenade, {row.message, 0});
    EXPECT_EQ(client.blasts.size(), row.explodes ? 1u : 0u);
    size_t knockBacks = 0;
    for (const test::ThrownMessage& m : ThrownMessages()) knockBacks += m.to == &near && m.id == collideForce;
    // Checked as more than zero and not as one, because the same event can also come from the
    // health layer's hit feedback.
    EXPECT_EQ(knockBacks > 0, row.explodes) << "the knock-back (and the health layer's hit feedback)";
  }
}

}  // namespace
