// The head and aim twist, the reaction orientation, the scripted look-at and the enemy turn:
// their binding; the head twist's blend (still at rate 0, a jump to the clamped target at a
// full blend, zero without its limit and gain, zero again at the exit); the aim twist from the
// stick or the reaction orientation, its switching off at 0.01 rad, the heading taken when it
// starts and the spine controllers; the reaction orientation from the stick or her facing; the
// look-at's events, activity bit, kept values and camera drive on the second stack only; the
// enemy turn to the credited attacker or the nearest individual she sees, and no turn without one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/activities/movement/FacingActivities.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/camera/PlayerLookWorld.h"
#include "game/player/services/camera/PlayerTwistRig.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace facing_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Turns a limit given in degrees into the radians that the rig receives: 20 becomes about 0.349.
constexpr float kDegree = 0.017453292f;

// Records what the twist activities send instead of turning any bones. The vectors keep call
// order, so size() is the number of calls and back() the latest one; limits holds only those of
// the last ApplyAimTwist.
class FakeTwistRig final : public zyn::PlayerTwistRig {
 public:
  void SetHeadAngle(zyn::Instance&, float angle) override { heads.push_back(angle); }
  void ApplyAimTwist(zyn::Instance&, float twist, const zyn::AimTwistLimits& l) override {
    twists.push_back(twist);
    limits = l;
  }
  void SetSpineControllers(zyn::Instance&, bool active, float blendMs) override { spines.push_back({active, blendMs}); }
  void SetOverlayDuration(zyn::Instance&, float frames) override { overlays.push_back(frames); }
  struct Spine {
    bool active;
    float blendMs;
  };
  std::vector<float> heads, twists;
  zyn::AimTwistLimits limits{};
  std::vector<Spine> spines;
  std::vector<float> overlays;
};

// The member order matters: useTwist puts twist in the service slot, so twist has to be built
// before it and, as members are destroyed in reverse, outlives it.
struct TwistRig {
  ActivityRig rig;
  FakeTwistRig twist;
  zyn::ScopedService<zyn::PlayerTwistRig> useTwist{zyn::PlayerTwistRigSlot(), twist};
};

// Reads the heading back out of the quaternion as its z angle. The wrap gives one form per
// direction, so that 5.183 and -1.1, a full turn apart, compare as equal.
float ReactionHeading(const zyn::Player& player) {
  zyn::Euler e;
  e.FromQuaternion(player.twist.reactionOrientation);
  return zyn::WrapAnglePi(e.z);
}

// The camera, damage credit, individuals and sight as the test sets them; what was set.
class FakeLookWorld final : public zyn::PlayerLookWorld {
 public:
  int32_t ActiveStackLevel(zyn::Instance&) override { return stackLevel; }
  void SetBlendedAngle(zyn::Instance&, float angle, float blend, int32_t curve) override {
    angles.push_back(angle);
    // The four camera setters share this one list, so a test that expects one angle and one vector
    // call, or one yaw and one pitch call, finds two entries here.
    blends.push_back(blend);
    curves.push_back(curve);
  }
  void SetBlendedVector(zyn::Instance&, const zyn::Vector3& v, float blend, int32_t curve) override {
    vectors.push_back(v);
    blends.push_back(blend);
    curves.push_back(curve);
  }
  void SetYaw(zyn::Instance&, float yaw, float blend) override {
    yaws.push_back(yaw);
    blends.push_back(blend);
  }
  void SetPitch(zyn::Instance&, float pitch, float blend) override {
    pitches.push_back(pitch);
    blends.push_back(blend);
  }
  zyn::Instance* LastDamageCredit(zyn::Instance&) override { return credited; }
  uint32_t IndividualCount(zyn::Instance&) override { return static_cast<uint32_t>(individuals.size()); }
  // The index is not checked, so the caller has to stay below IndividualCount. An entry may be
  // null, which the enemy turn has to skip.
  zyn::Instance* Individual(zyn::Instance&, uint32_t i) override { return individuals[i]; }
  // Sight is membership of the seen list, compared by address. Position and the NPC flag play no
  // part, so a test can vary each condition on its own.
  bool CanSee(zyn::Instance&, zyn::Instance& other) override {
    for (const zyn::Instance* s : seen)
      if (s == &other) return true;
    return false;
  }
  int32_t stackLevel = 0;
  zyn::Instance* credited = nullptr;
  std::vector<zyn::Instance*> individuals, seen;
  std::vector<float> angles, yaws, pitches, blends;
  std::vector<int32_t> curves;
  std::vector<zyn::Vector3> vectors;
};

// The look-at event as she hears it: how often, and the 64-bit value of the last one (0
// without a value).
class LookAtHeard final : public zyn::EventListener {
 public:
  // Registers under the owner's uniqueId, so it has to be built from the instance whose events the
  // test wants to hear, here the hero.
  explicit LookAtHeard(const zyn::Instance& owner) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(zyn::MakeEventId("PlayerLookAt_State_LookAtScriptedInstance"),
                                             owner.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    ++count;
    const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
    // Cleared first, so that an event without a payload does not leave the previous id behind.
    // withValue then tells a missing payload from one that holds 0.
    value = 0;
    withValue = payload != nullptr;
    // Copies eight bytes whatever the message says about its size, so the sender has to supply a
    // 64-bit value; a bare 32-bit id would be read past its end.
    if (payload != nullptr) std::memcpy(&value, payload, sizeof value);
  }
  int count = 0;
  bool withValue = false;
  uint64_t value = 0;
};

// Instances beside her for the look-at and the enemy turn; freed with the rig.
struct LookRig {
  // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does not
  // allow that. Look() and ActivityFlags() both go through this pointer.
  LookRig() { EXPECT_NE(rig.player->combat, nullptr); }
  // The body runs before the members are destroyed, so the extra instances go back to their slots
  // while the rig still stands. The look-at words live outside the rig, keyed by her handle and
  // state control, and would otherwise carry over into the next test.
  ~LookRig() {
    for (zyn::Instance* i : others) zyn::FreeInstanceSlot(i->handle.slotIndex);
    zyn::ClearScriptedLookAtWords();
  }
  // Takes a slot from the instance table and remembers it for the destructor. The npc argument
  // decides whether the enemy turn may choose this instance; the look-at accepts one without the
  // flag as well.
  zyn::Instance* Other(const zyn::Vector3& at, bool npc) {
    zyn::Instance* i = zyn::AllocateInstance();
    i->position = at;
    if (npc) i->flags |= zyn::Instance::kNpcFlag;
    others.push_back(i);
    return i;
  }
  // Returns a reference, so tests set up the record in place and see what the handlers write to
  // it.
  zyn::PlayerLookAtRecord& Look() { return rig.player->combat->lookAtRecord; }
  uint8_t ActivityFlags() const { return rig.player->combat->activityFlags; }
  ActivityRig rig;
  FakeLookWorld world;
  zyn::ScopedService<zyn::PlayerLookWorld> useWorld{zyn::PlayerLookWorldSlot(), world};
  std::vector<zyn::Instance*> others;
};

TEST(FacingActivities, TheyAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 23, Role::kEnter), &zyn::HeadTwist_Enter);
  EXPECT_EQ(BoundHandler(0, 23, Role::kUpdate), &zyn::HeadTwist_Update);
  EXPECT_EQ(BoundHandler(0, 23, Role::kExit), &zyn::HeadTwist_Exit);
  EXPECT_EQ(BoundHandler(0, 24, Role::kEnter), &zyn::AimTwist_Enter);
  EXPECT_EQ(BoundHandler(0, 24, Role::kUpdate), &zyn::AimTwist_Update);
  EXPECT_EQ(BoundHandler(0, 24, Role::kExit), &zyn::AimTwist_Exit);
  EXPECT_EQ(BoundHandler(0, 159, Role::kPreEnter), &zyn::ReactionOrientation_PreEnter);
  // No update is bound: the orientation is taken once, before the state is entered, and not
  // followed afterwards.
  EXPECT_EQ(BoundHandler(0, 159, Role::kUpdate), nullptr);
  EXPECT_EQ(BoundHandler(0, 340, Role::kEnter), &zyn::ScriptedLookAt_Enter);
  EXPECT_EQ(BoundHandler(0, 340, Role::kUpdate), &zyn::ScriptedLookAt_Update);
  EXPECT_EQ(BoundHandler(0, 340, Role::kExit), &zyn::ScriptedLookAt_Exit);
  EXPECT_EQ(BoundHandler(0, 168, Role::kPreEnter), &zyn::FaceNearestEnemy_PreEnter);
  EXPECT_EQ(BoundHandler(0, 168, Role::kEnter), nullptr);
}

TEST(FacingActivities, HeadTwistBlendsTowardTheClampedStickAngle) {
  struct Case {
    float rate, expected;
  };
  // About 0.349 rad, less than the 0.5 the stick asks for, so the clamp decides the target. At
  // rate 0.5 one update takes the head from 0 to about 0.175; at rate 3 the blend has to stop at
  // 1, or the head would overshoot to about 1.05.
  const float limit = 20.0f * kDegree;
  // Rate 0 never moves; a blend of 1 or more jumps to the target; a half blend goes half way.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, limit}, Case{3.0f, limit}, Case{0.5f, 0.5f * limit}}) {
    // A new rig for each case, because the head angle is kept in the state control's work data and
    // the next blend would start from it.
    TwistRig t;
    t.rig.player->stickHeadingOffset = 0.5f;  // beyond the limit
    // Parameter 18 is the limit in degrees, 19 the gain on the stick angle and 20 the blend rate.
    t.rig.SetFloat(18, 20.0f);
    t.rig.SetFloat(19, 1.0f);
    t.rig.SetFloat(20, c.rate);
    zyn::HeadTwist_Enter(t.rig.sc);
    zyn::HeadTwist_Update(t.rig.sc);
    ASSERT_EQ(t.twist.heads.size(), 1u);
    EXPECT_NEAR(t.twist.heads[0], c.expected, 1e-5f) << c.rate;
    // The exit has to clear both the rig's angle and the stored one, since an update blends from
    // the stored value.
    zyn::HeadTwist_Exit(t.rig.sc);
    EXPECT_FLOAT_EQ(t.twist.heads.back(), 0.0f);
    EXPECT_FLOAT_EQ(t.rig.sc->work.twist.head, 0.0f);
  }
  // Without a limit the target is 0: a twisted head comes back.
  TwistRig t;
  // Parameters 18 and 19 stay unset here, so the 0.5 from the stick is clamped to 0 and the full
  // blend takes the head from 0.3 to 0 in one update.
  t.rig.sc->work.twist.head = 0.3f;
  t.rig.player->stickHeadingOffset = 0.5f;
  t.rig.SetFloat(20, 1.0f);
  zyn::HeadTwist_Update(t.rig.sc);
  EXPECT_FLOAT_EQ(t.twist.heads[0], 0.0f);
}

TEST(FacingActivities, AimTwistFollowsTheStickAndSwitchesOffAtOneHundredth) {
  TwistRig t;
  // A body rotation other than 0 separates the twist, relative to the body, from heading and
  // target, which include it: 1.0 + 0.5 = 1.5.
  t.rig.hero->rotation.z = 1.0f;
  // 60 degrees is about 1.047 rad, so none of the stick angles in this test reaches the limit.
  t.rig.SetFloat(21, 60.0f);
  t.rig.SetFloat(22, 1.0f);
  t.rig.SetFloat(23, 1.0f);
  zyn::AimTwist_Enter(t.rig.sc);
  ASSERT_EQ(t.twist.spines.size(), 1u);
  EXPECT_TRUE(t.twist.spines[0].active);
  t.rig.player->stickHeadingOffset = 0.5f;
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.twist.twists.back(), 0.5f, 1e-5f);
  EXPECT_EQ(t.rig.player->twist.active, 1);
  EXPECT_NEAR(t.rig.player->twist.heading, 1.5f, 1e-5f);
  EXPECT_NEAR(t.rig.player->twist.target, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t.twist.limits.twistLow, -1.2210487f);
  EXPECT_FLOAT_EQ(t.twist.limits.secondHigh, 1.5707964f);
  // The heading is kept while the twist stays on.
  t.rig.player->stickHeadingOffset = 0.2f;
  // The target is worked out again at each update, 1.0 + 0.2 = 1.2, while the heading stays at the
  // 1.5 taken at the start. Only from this second update on do the two differ.
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.rig.player->twist.heading, 1.5f, 1e-5f);
  EXPECT_NEAR(t.rig.player->twist.target, 1.2f, 1e-5f);
  // At 0.01 rad or less it switches off.
  t.rig.player->stickHeadingOffset = 0.008f;
  // The rig gets exactly 0 and not the remaining 0.008, and the target falls back to the body's
  // own rotation of 1.0.
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_FLOAT_EQ(t.twist.twists.back(), 0.0f);
  EXPECT_EQ(t.rig.player->twist.active, 0);
  EXPECT_FLOAT_EQ(t.rig.player->twist.target, 1.0f);
  // After the exit the heading matches the body again, and the spine controllers are switched off
  // over a 300 ms blend.
  zyn::AimTwist_Exit(t.rig.sc);
  EXPECT_FALSE(t.twist.spines.back().active);
  EXPECT_FLOAT_EQ(t.twist.spines.back().blendMs, 300.0f);
  EXPECT_FLOAT_EQ(t.rig.player->twist.heading, 1.0f);
}

TEST(FacingActivities, AimTwistTowardTheReactionOrientation) {
  TwistRig t;
  t.rig.hero->rotation.z = 0.2f;
  t.rig.SetFloat(21, 60.0f);
  t.rig.SetFloat(22, 1.0f);
  t.rig.SetFloat(23, 1.0f);
  // This value of parameter 24 makes the reaction orientation the source in place of the stick.
  // The twist is then that heading less the body's rotation, 0.6 - 0.2 = 0.4, well inside the 60
  // degree limit.
  t.rig.SetInt(24, 204);
  t.rig.player->twist.reactionOrientation = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 0.6f);
  t.rig.player->stickHeadingOffset = -0.9f;  // not used
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.twist.twists.back(), 0.4f, 1e-4f);
}

TEST(FacingActivities, ReactionOrientationFromTheStickOrHerFacing) {
  TwistRig t;
  t.rig.hero->position = {3.0f, 4.0f, 5.0f, 0.0f};
  t.rig.hero->rotation.z = 0.7f;
  // The stick has not been pushed yet, so her own facing supplies the heading; her position is
  // stored along with it as the reference point.
  zyn::ReactionOrientation_PreEnter(t.rig.sc);
  EXPECT_NEAR(ReactionHeading(*t.rig.player), zyn::WrapAnglePi(zyn::HeadingOf(zyn::activity::ForwardOf(*t.rig.hero))),
              1e-4f);
  EXPECT_TRUE(Near(t.rig.player->twist.reactionReference, {3.0f, 4.0f, 5.0f, 0.0f}));
  t.rig.player->stickHeading = -1.1f;
  // With the stick pushed, its heading replaces her facing, although her rotation is still 0.7.
  t.rig.Stick(1.0f, zyn::DirectionFromHeading(-1.1f));
  zyn::ReactionOrientation_PreEnter(t.rig.sc);
  EXPECT_NEAR(ReactionHeading(*t.rig.player), -1.1f, 1e-4f);
}

TEST(FacingActivities, ScriptedLookAtTellsHerAndKeepsItsValuesPerStateControl) {
  LookRig t;
  LookAtHeard heard(*t.rig.hero);
  zyn::Instance* door = t.Other({100.0f, 0.0f, 0.0f, 0.0f}, false);
  zyn::PlayerLookAtRecord& look = t.Look();
  look.target = door->handle;
  // Asks the enter to store the two words for this state control, where FindScriptedLookAtWords
  // can read them back.
  look.flags = zyn::PlayerLookAtRecord::kKeepValues;
  look.words[0] = 11;
  look.words[1] = 12;
  look.timer = 9.0f;
  zyn::ScriptedLookAt_Enter(t.rig.sc);
  EXPECT_FLOAT_EQ(look.timer, 0.0f);
  EXPECT_EQ(t.ActivityFlags() & 0x40, 0x40);
  ASSERT_EQ(heard.count, 1);
  EXPECT_TRUE(heard.withValue);
  // The event carries the target's uniqueId widened to 64 bits, not its handle or a pointer.
  EXPECT_EQ(heard.value, uint64_t{door->uniqueId});
  uint32_t words[2] = {};
  ASSERT_TRUE(zyn::FindScriptedLookAtWords(t.rig.hero->handle, t.rig.sc, words));
  EXPECT_EQ(words[0], 11u);
  EXPECT_EQ(words[1], 12u);
  // A second look-at overwrites the state control's words; another state control has none.
  look.words[0] = 21;
  zyn::ScriptedLookAt_Enter(t.rig.sc);
  ASSERT_TRUE(zyn::FindScriptedLookAtWords(t.rig.hero->handle, t.rig.sc, words));
  EXPECT_EQ(words[0], 21u);
  EXPECT_FALSE(zyn::FindScriptedLookAtWords(t.rig.hero->handle, nullptr, words));
  // The exit: timer and bit 6 cleared, the event again without a value.
  look.timer = 4.0f;
  zyn::ScriptedLookAt_Exit(t.rig.sc);
  EXPECT_FLOAT_EQ(look.timer, 0.0f);
  EXPECT_EQ(t.ActivityFlags() & 0x40, 0);
  // Two enters and one exit: the second enter sent the event again, even though the target had not
  // changed.
  EXPECT_EQ(heard.count, 3);
  EXPECT_FALSE(heard.withValue);
}

TEST(FacingActivities, ScriptedLookAtWithoutALiveTargetDoesNothingAtItsEnter) {
  LookRig t;
  LookAtHeard heard(*t.rig.hero);
  zyn::Instance* gone = t.Other({}, false);
  zyn::PlayerLookAtRecord& look = t.Look();
  look.flags = zyn::PlayerLookAtRecord::kKeepValues;
  look.timer = 5.0f;
  // Two ways to have no target: the zero handle, and a handle whose slot is in use but whose
  // uniqueId is one too high, as when a slot has been given to a new instance. The second is
  // refused only if the lookup compares the id as well as the slot.
  for (const zyn::InstanceHandle target : {zyn::InstanceHandle{0, 0}, zyn::InstanceHandle{gone->handle.slotIndex,
                                                                                      gone->handle.uniqueId + 1}}) {
    look.target = target;
    zyn::ScriptedLookAt_Enter(t.rig.sc);
  }
  EXPECT_EQ(heard.count, 0);
  // The enter has to find its target before it writes anything: the timer keeps its 5, and neither
  // the bit, the event nor the words appear, even with kKeepValues set.
  EXPECT_FLOAT_EQ(look.timer, 5.0f);
  EXPECT_EQ(t.ActivityFlags() & 0x40, 0);
  uint32_t words[2] = {};
  EXPECT_FALSE(zyn::FindScriptedLookAtWords(t.rig.hero->handle, t.rig.sc, words));
}

TEST(FacingActivities, ScriptedLookAtDrivesTheCameraOnlyFromItsSecondStack) {
  struct Case {
    int32_t stack;
    uint32_t flags;
    float timer;
    size_t cameraCalls;
  };
  for (const Case& c : {Case{2, zyn::PlayerLookAtRecord::kDriveCamera, 2.0f, 1}, Case{2, 0, 2.0f, 0},
                        Case{1, zyn::PlayerLookAtRecord::kDriveCamera, 0.0f, 0},
                        Case{0, zyn::PlayerLookAtRecord::kDriveCamera, 0.0f, 0}}) {
    LookRig t;
    // One update on stack 2 adds this step to the timer, 0 + 2 = 2, with or without the camera
    // flag. On stacks 1 and 0 the timer stands still too.
    t.rig.clock.step = 2.0f;
    t.world.stackLevel = c.stack;
    zyn::PlayerLookAtRecord& look = t.Look();
    look.flags = c.flags;
    look.angle = 30.0f;
    look.point = {1.0f, 2.0f, 3.0f, 0.0f};
    zyn::ScriptedLookAt_Update(t.rig.sc);
    EXPECT_FLOAT_EQ(look.timer, c.timer) << c.stack;
    ASSERT_EQ(t.world.angles.size(), c.cameraCalls) << c.stack;
    ASSERT_EQ(t.world.vectors.size(), c.cameraCalls) << c.stack;
    if (c.cameraCalls == 0) continue;
    // The record holds the angle in degrees and the camera takes radians: 30 becomes about 0.5236.
    EXPECT_NEAR(t.world.angles[0], 30.0f * 0.01745329238474369f, 1e-6f);
    EXPECT_TRUE(Near(t.world.vectors[0], look.point));
    EXPECT_EQ(t.world.blends, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(t.world.curves, (std::vector<int32_t>{0, 0}));
  }
}

TEST(FacingActivities, FaceNearestEnemyTurnsBodyAndCameraToTheNearestOneSheSees) {
  LookRig t;
  t.rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  t.rig.hero->rotation.z = 0.4f;
  zyn::Instance* far = t.Other({0.0f, 300.0f, 0.0f, 0.0f}, true);
  zyn::Instance* hidden = t.Other({10.0f, 0.0f, 0.0f, 0.0f}, true);
  zyn::Instance* notNpc = t.Other({0.0f, -10.0f, 0.0f, 0.0f}, false);
  // About 141 away, against 300 for far. The two at distance 10 are closer but each fails one
  // condition: hidden is not seen and notNpc lacks the flag.
  zyn::Instance* near = t.Other({100.0f, 0.0f, -100.0f, 0.0f}, true);
  // The farther candidate comes first, so taking the first match would fail, and the null entry
  // has to be passed over.
  t.world.individuals = {far, hidden, notNpc, nullptr, near};
  t.world.seen = {far, notNpc, near};
  zyn::FaceNearestEnemy_PreEnter(t.rig.sc);
  // She faces +X (heading pi/2); the camera looks down at it at 45 degrees.
  EXPECT_NEAR(zyn::WrapAngleTwoPi(t.rig.hero->rotation.z), zyn::kHalfPi, 1e-3f);
  EXPECT_TRUE(Near(zyn::activity::ForwardOf(*t.rig.hero), {1.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
  ASSERT_EQ(t.world.yaws.size(), 1u);
  EXPECT_NEAR(t.world.yaws[0], zyn::kHalfPi, 1e-5f);
  ASSERT_EQ(t.world.pitches.size(), 1u);
  // The target lies 100 along and 100 down, so the pitch is atan(100 / 100), a quarter of pi;
  // looking down counts as positive.
  EXPECT_NEAR(t.world.pitches[0], zyn::kPi / 4.0f, 1e-5f);
  EXPECT_EQ(t.world.blends, (std::vector<float>{0.0f, 0.0f}));

  // The NPC credited with her last damage wins over any nearer individual.
  t.world.credited = far;
  // far is 300 away and near still qualifies at 141, so only the credit explains this turn. far
  // lies along +Y at her height, hence the level pitch.
  zyn::FaceNearestEnemy_PreEnter(t.rig.sc);
  EXPECT_TRUE(Near(zyn::activity::ForwardOf(*t.rig.hero), {0.0f, 1.0f, 0.0f, 0.0f}, 1e-3f));
  EXPECT_NEAR(t.world.pitches.back(), 0.0f, 1e-6f);
}

TEST(FacingActivities, FaceNearestEnemyWithoutAVisibleOneChangesNothing) {
  LookRig t;
  t.rig.hero->rotation.z = 0.4f;
  zyn::Instance* hidden = t.Other({10.0f, 0.0f, 0.0f, 0.0f}, true);
  zyn::Instance* notNpc = t.Other({0.0f, 10.0f, 0.0f, 0.0f}, false);
  // At distance 0 it is the nearest candidate and passes both the sight and the NPC test, yet the
  // vector to it has no length and so no heading.
  zyn::Instance* onHer = t.Other(t.rig.hero->position, true);
  t.world.individuals = {hidden, notNpc};
  t.world.seen = {notNpc};
  t.world.credited = notNpc;  // not an NPC: the individuals decide
  zyn::FaceNearestEnemy_PreEnter(t.rig.sc);
  // One she sees standing where she stands gives no direction.
  t.world.individuals.push_back(onHer);
  t.world.seen.push_back(onHer);
  zyn::FaceNearestEnemy_PreEnter(t.rig.sc);
  // Checked once for both calls: the camera lists collect over the whole test, so a turn in either
  // call would leave an entry.
  EXPECT_FLOAT_EQ(t.rig.hero->rotation.z, 0.4f);
  EXPECT_TRUE(t.world.yaws.empty());
  EXPECT_TRUE(t.world.pitches.empty());
}

TEST(FacingActivities, OfflineTheLookAtAndTheEnemyTurnLeaveHerAsSheIs) {
  // The least world: no camera component, no damage, no individuals.
  ActivityRig rig;
  ASSERT_NE(rig.player->combat, nullptr);
  rig.hero->rotation.z = 0.4f;
  zyn::PlayerLookAtRecord& look = rig.player->combat->lookAtRecord;
  look.flags = zyn::PlayerLookAtRecord::kDriveCamera;
  look.timer = 1.0f;
  zyn::ScriptedLookAt_Update(rig.sc);
  // The step is not added, because the default does not report the second stack, and kDriveCamera
  // alone is not enough.
  EXPECT_FLOAT_EQ(look.timer, 1.0f);
  zyn::FaceNearestEnemy_PreEnter(rig.sc);
  EXPECT_FLOAT_EQ(rig.hero->rotation.z, 0.4f);
}

}  // namespace facing_activities_test
