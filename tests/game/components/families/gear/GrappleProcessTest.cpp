// The grapple's per-frame routine and its rescue line: the states' steps, what the holder is
// told (not ready, under water, a lost target, the pull), the rope's frame, where the line is
// aimed (rescue target, the aimed bone within reach, ahead of the holder, the rescue point) and
// what a launch leaves behind; and the launch words as the packer writes and the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/refcount/WeakRef.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/families/gear/GrappleHolderParts.h"
#include "game/components/families/gear/GrappleProcess.h"
#include "game/components/projectiles/CatchDistance.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectState.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/thrown/ThrownObjectFamilyData.h"
#include "tests/game/components/families/gear/GearFixtures.h"
#include "tests/support/InstanceVariableTables.h"

namespace grapple_process_test {

using test::GearScene;
using test::Holder;
using zyn::GrappleGear;
using zyn::GrappleItemState;
using zyn::Instance;
using zyn::Vector3;

// The fixture registers an object record under this id and writes the same id into the launch
// words, so a launch can find the rope object.
constexpr uint16_t kRopeKind = 4300;

Vector3 V(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }

/// The player's record as the test sets it; the target points it is given.
class SetHolder final : public zyn::GrappleHolderParts {
 public:
  // Hands out the facts as they stand at the time of the call, so a test can change them between
  // two frames.
  bool Facts(const Instance&, zyn::GrappleHolderFacts& out) override {
    out = facts;
    return true;
  }
  void SetGrappleTargetPoint(Instance&, const Vector3& point) override { targetPoints.push_back(point); }
  zyn::GrappleHolderFacts facts;
  std::vector<Vector3> targetPoints;
};

/// Bone n stands n units above an instance's origin; births are rope projectiles at the bone.
class LineLaunch final : public zyn::ProjectileLaunchParts {
 public:
  // Reports no hit, so a launched line hooks nothing by itself; tests that need a hooked line set
  // the rope's hooked handle directly.
  bool CastRay(const Vector3&, const Vector3&, uint32_t, Instance*, zyn::ProjectileRayHit*) override { return false; }
  // The height tells which bone was asked for: bone 4 of an instance at z 0 gives z 4. A negative
  // bone gives the origin itself.
  Vector3 BonePosition(Instance& instance, int32_t bone) override {
    Vector3 at = instance.position;
    if (bone >= 0) at.z += static_cast<float>(bone);
    return at;
  }
  // The object id must have a record, since its facts are used directly. Facts and position are in
  // place before ProjectileObjectInit runs, because the init works from the born instance.
  Instance* BirthAtBone(Instance& at, int32_t, uint32_t objectId) override {
    Instance& born = world->Add(nextId++, &zyn::ForwardFamilyEvent);
    born.objectData = &zyn::FindObjectRecord(objectId)->facts;
    born.position = at.position;
    zyn::ProjectileObjectInit(&born, nullptr);
    births.push_back({&born});
    return &born;
  }
  float LaunchHeading(Instance& launcher) override { return launcher.rotation.z; }
  Vector3 LauncherVelocity(Instance&) override { return {}; }
  void Explode(Instance&, float, int32_t, int32_t) override {}
  void RemoveBodies(Instance&) override {}

  struct Birth {
    Instance* line;
  };
  test::InstanceWorld* world = nullptr;
  // Line ids start at 900 and the scene's at 500, so the two counters do not meet in tests of this
  // size.
  uint32_t nextId = 900;
  std::vector<Birth> births;
};

class GrappleProcessTest : public testing::Test {
 protected:
  GrappleProcessTest() {
    zyn::InitEventSystem();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    zyn::ConstructRigidbodyComponentArray();
    // The overrides outlive a single test, so they are put to 0, meaning no reach set, both here
    // and in the destructor.
    zyn::SetCatchDistanceOverrides(0.0f, 0.0f);
    launch_.world = &scene_.family.world;
    std::memset(&ropeData_, 0, sizeof ropeData_);
    ropeData_.head = {0, 21, zyn::ObjectFamilyTag::kTag};
    ropeData_.lifetimeWord = zyn::ThrownObjectFamilyData::kWordSelects;
    ropeData_.launchAnim = ropeData_.flyAnim = ropeData_.stuckAnim = ropeData_.stuckOnLiveAnim =
        zyn::ThrownObjectFamilyData::kNoAnimation;
    zyn::ObjectRecord* object = zyn::CreateObjectRecord(kRopeKind);
    object->state = zyn::kObjectResident;
    object->facts.objectId = kRopeKind;
    // The object record borrows ropeData_ from the fixture, which is why the destructor erases the
    // record before the members go away.
    object->facts.familyRecord = &ropeData_;
    object->facts.familyRecordSize = sizeof ropeData_;
    // The values are chosen to be recognised later: the marker 7 comes back as launch bone -7, and
    // the negative rope value shows whether the sign survives the trip through the record.
    words_.launchMarker = 7;
    words_.ropeKind = kRopeKind;
    words_.launchSpeed = 40.0f;
    words_.ropeValues[0] = -2;
    words_.ropeValues[1] = 300;
    words_.ropeValues[2] = 12;
  }
  ~GrappleProcessTest() override {
    // The destructor body runs before the members are destroyed, so the born lines still exist in
    // the scene's world while their removal entries and user data are cleaned up.
    for (const LineLaunch::Birth& birth : launch_.births) {
      zyn::ForgetInstanceRemoval(*birth.line);
      zyn::DestroyUserDataComponent(*birth.line);
    }
    // The rope is the test's own: the item's teardown must not free it.
    for (GrappleItemState* state : grapples_) {
      // AimAt stored an acquired weak reference here, so it is given back by hand. Grapples that
      // were not aimed, or whose reference a frame has already dropped, hold null at this point.
      zyn::WeakRef::Release(state->hookedTarget);
      state->rope = nullptr;
    }
    zyn::EraseObjectRecord(kRopeKind);
    zyn::SetCatchDistanceOverrides(0.0f, 0.0f);
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }

  /// A ready grapple in the state, held by a new player, with the test's rope.
  Instance& Grapple(uint32_t grappleState) {
    Instance& item = scene_.BornGrapple(words_, Holder::kPlayer);
    GearScene::State(item).holder = item.parent;
    GrappleItemState& state = Record(item);
    state.rope = &rope_;
    state.flags |= GrappleItemState::kSetUp;
    // The state is written directly, so a test can start in the middle of the sequence without
    // running the frames that lead there.
    state.second = grappleState;
    grapples_.push_back(&state);
    return item;
  }
  static GrappleItemState& Record(Instance& item) { return *zyn::FindGrappleItemState(&item); }
  /// Aims the grapple at the bone of a new instance at `at`.
  Instance& AimAt(Instance& item, const Vector3& at, int32_t bone) {
    Instance& target = scene_.family.world.Add(scene_.nextId++);
    target.position = at;
    // aim_ owns the aim object and the grapple gets a weak reference to it. Setting aim_ to null
    // therefore ends the object while the grapple still holds its reference, and a second AimAt
    // replaces the first aim.
    aim_ = new zyn::GrappleAimTarget();
    aim_->instance = target.handle;
    aim_->bone = bone;
    Record(item).hookedTarget = zyn::WeakRef::Acquire(aim_.Get());
    return target;
  }
  /// The status codes the holders were sent, in order.
  std::vector<uintptr_t> Statuses() const {
    std::vector<uintptr_t> codes;
    for (size_t i = 0; i < scene_.answers.messages.size(); ++i)
      if (scene_.answers.messages[i] == zyn::kGrappleStatusMessage) codes.push_back(scene_.answers.data[i]);
    return codes;
  }
  void ClearStatuses() {
    // Statuses pairs the two lists by index, so they have to be emptied together.
    scene_.answers.messages.clear();
    scene_.answers.data.clear();
  }

  // Members are destroyed in reverse order, so the scene and its instances outlast the services,
  // the launch fake and the rope declared after it.
  GearScene scene_;
  SetHolder holder_;
  zyn::ScopedService<zyn::GrappleHolderParts> useHolder_{zyn::GrappleHolderPartsSlot(), holder_};
  LineLaunch launch_;
  zyn::ScopedService<zyn::ProjectileLaunchParts> useLaunch_{zyn::ProjectileLaunchPartsSlot(), launch_};
  test::InstanceVariableTables variables_;
  zyn::ScopedService<zyn::VariableOwners> useVariables_{zyn::VariableOwnersSlot(), variables_};
  zyn::ThrownObjectFamilyData ropeData_;
  zyn::GrappleLaunchWords words_;
  // All grapples of a test share this one rope, so tests that loop over cases reset it when an
  // earlier case's flags or handles would show.
  zyn::GrappleRope rope_;
  zyn::RCObjectRef<zyn::GrappleAimTarget> aim_;  ///< whoever aims keeps the target alive
  std::vector<GrappleItemState*> grapples_;
};

TEST_F(GrappleProcessTest, TheLaunchWordsReadBackAsWrittenAndBadRecordsAreRefused) {
  const std::vector<uint8_t> full = packer::GrappleItemRecord(GearScene::Record(zyn::kGearGrapple), words_);
  const auto span = [](const std::vector<uint8_t>& bytes) {
    return std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
  };
  zyn::GrappleLaunchWords read;
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadGrappleLaunchWords(span(full), &read, &why));
  EXPECT_EQ(read.launchMarker, 7);
  EXPECT_EQ(read.ropeKind, kRopeKind);
  EXPECT_EQ(read.launchSpeed, 40.0f);
  EXPECT_EQ(read.ropeValues[0], -2);
  EXPECT_EQ(read.ropeValues[2], 12);

  // A plain gear record holds the launch words but not the rope values.
  const std::vector<uint8_t> gearOnly(full.begin(), full.begin() + zyn::GearRecordLayout::kSize);
  // read still holds 300 in this slot from the full record, so the 0 that follows shows that the
  // reader clears the rope values and does not just skip them.
  ASSERT_TRUE(zyn::ReadGrappleLaunchWords(span(gearOnly), &read, &why));
  EXPECT_EQ(read.ropeValues[1], 0);

  std::vector<uint8_t> untagged = full;
  std::memset(untagged.data(), 0, sizeof(zyn::ObjectFamilyTag));
  std::vector<uint8_t> notANumber = full;
  const float nan = std::nanf("");
  std::memcpy(notANumber.data() + zyn::GrappleLaunchLayout::kLaunchSpeed, &nan, sizeof nan);
  // One byte less than the launch words need. The other two bad records have the full length and
  // fail on a zeroed family tag and on a launch speed that is not a number.
  std::vector<uint8_t> shortRecord(full.begin(), full.begin() + zyn::GrappleLaunchLayout::kLaunchSize - 1);
  for (const std::vector<uint8_t>* bad : {&untagged, &notANumber, &shortRecord}) {
    zyn::GrappleLaunchWords untouched;
    // 99 is a marker value: a refused record must leave the caller's words as they were, besides
    // giving a reason.
    untouched.ropeKind = 99;
    EXPECT_FALSE(zyn::ReadGrappleLaunchWords(span(*bad), &untouched, &why));
    EXPECT_EQ(untouched.ropeKind, 99);
    EXPECT_NE(why, nullptr);
  }
}

TEST_F(GrappleProcessTest, TheLineAimsAtTheRescueTargetTheBoneWithinReachOrAheadOfTheHolder) {
  Instance& item = Grapple(GrappleGear::kStateFlying);
  item.position = V(0, 0, 0);
  // Heading 0 faces -y, so a quarter turn faces +x. The final step of this test relies on it, when
  // the line goes straight ahead.
  item.parent->rotation.z = zyn::kPi / 2;  // facing +x
  Instance& target = AimAt(item, V(300, 0, 0), 4);

  // The bone of the aimed instance, with no reach set.
  zyn::RescueLineAim aim = zyn::ChooseRescueLineAim(item);
  EXPECT_EQ(aim.target, &target);
  EXPECT_EQ(aim.targetBone, 4);
  EXPECT_FLOAT_EQ(aim.point.x, 300.0f);
  EXPECT_FLOAT_EQ(aim.point.z, 4.0f);

  // Beyond the reach the point comes back onto the reach sphere.
  zyn::SetCatchDistanceOverrides(100.0f, 0.0f);
  // The bone at (300, 0, 4) is about 300.03 away. Scaled back to 100, the point lands near (99.99,
  // 0, 1.33), so the direction is kept, and the aimed instance stays the target.
  aim = zyn::ChooseRescueLineAim(item);
  Vector3 offset = aim.point;
  offset.SubAssign(item.position);
  EXPECT_NEAR(offset.Length(), 100.0f, 1e-3f);
  EXPECT_GT(aim.point.x, 99.0f);
  EXPECT_EQ(aim.target, &target);

  // The player's rescue target wins over the aim.
  holder_.facts.rescueTarget = true;
  holder_.facts.rescueTargetPoint = V(1, 2, 3);
  // A rescue target is a bare point: the aim carries no instance and bone -1, although the grapple
  // still has a living target.
  aim = zyn::ChooseRescueLineAim(item);
  EXPECT_EQ(aim.target, nullptr);
  EXPECT_EQ(aim.targetBone, -1);
  EXPECT_FLOAT_EQ(aim.point.y, 2.0f);
  // Switched off again, since it would otherwise hide the fallback checked next.
  holder_.facts.rescueTarget = false;

  // The aimed instance gone: 500 ahead of the holder, and the reference is dropped.
  aim_->instance = {0, 0};
  // The aim object is still alive and only the instance it names is gone. The point lies at the
  // full kRescueLineReach although the reach override is still 100, so that limit is not applied
  // to this fallback.
  aim = zyn::ChooseRescueLineAim(item);
  EXPECT_EQ(aim.target, nullptr);
  EXPECT_NEAR(aim.point.x, zyn::kRescueLineReach, 1e-3f);
  EXPECT_NEAR(aim.point.y, 0.0f, 1e-3f);
  EXPECT_EQ(Record(item).hookedTarget, nullptr);
}

TEST_F(GrappleProcessTest, ARescueAllowedItemSendsAPlayersLineWithoutATargetToHerRescuePoint) {
  struct Case {
    Holder holder;
    bool allowed;
    bool toRescuePoint;
  };
  // Both conditions are needed: the holder must carry the player flag and the item must allow the
  // rescue. The second case lacks the permission and the third the player, and both send the line
  // straight ahead.
  const Case cases[] = {{Holder::kPlayer, true, true}, {Holder::kPlayer, false, false}, {Holder::kNpc, true, false}};
  for (const Case& c : cases) {
    // Only a player's grapple has a grapple record: the other holder takes it over.
    Instance& item = Grapple(GrappleGear::kStateFlying);
    if (c.holder != Holder::kPlayer) item.parent->flags &= ~Instance::kPlayerFlag;
    item.position = V(10, 0, 0);
    zyn::VariableRef(item.handle, zyn::kRescueAllowedVariable).SetBool(c.allowed ? 1 : 0);
    // The height of 60 identifies the rescue point, because the item and its holder stand at z 0
    // and the line ahead stays level.
    holder_.facts.rescuePoint = V(-40, -50, 60);
    const zyn::RescueLineAim aim = zyn::ChooseRescueLineAim(item);
    EXPECT_EQ(aim.point.z == 60.0f, c.toRescuePoint) << "holder " << static_cast<int>(c.holder) << " allowed " << c.allowed;
    if (!c.toRescuePoint) {
      EXPECT_NEAR(aim.point.y, -zyn::kRescueLineReach, 1e-3f) << "heading 0 faces -y";
    }
  }
}

TEST_F(GrappleProcessTest, TheFireWindowLaunchesTheLineUnlessTheHoldersSecondLayerIsBusy) {
  struct Case {
    bool layerBusy;
    uint32_t extraFlags;
    bool launches;
  };
  // A busy second layer holds the launch back, and kForcedFire launches in spite of it.
  const Case cases[] = {{false, 0, true}, {true, 0, false}, {true, GrappleGear::kForcedFire, true}};
  holder_.facts.pullMode = true;  // else the same frame ends the pull the launch starts
  for (const Case& c : cases) {
    // Emptied per case so that the size below counts the lines of this case alone.
    launch_.births.clear();
    scene_.family.player.laterLayersRunning = c.layerBusy;
    Instance& item = Grapple(GrappleGear::kStateFlying);
    Record(item).flags |= GrappleGear::kFireRequested | c.extraFlags;
    // The rope is shared between the cases, so the launched mark and shot handle of the previous
    // launch are wiped first.
    rope_ = {};
    zyn::GrappleProcess(&item, nullptr);
    ASSERT_EQ(launch_.births.size(), c.launches ? 1u : 0u) << "busy " << c.layerBusy;
    if (!c.launches) {
      EXPECT_EQ(Record(item).second, GrappleGear::kStateFlying);
      // A held-back launch keeps its request and its state, so the request is still there for a
      // later frame.
      EXPECT_NE(Record(item).flags & GrappleGear::kFireRequested, 0u);
      continue;
    }
    const Instance* line = launch_.births[0].line;
    EXPECT_EQ(zyn::FindProjectileObjectState(line)->launchBone, -7) << "the marker, negated";
    EXPECT_EQ(Record(item).second, GrappleGear::kStateLineOut);
    EXPECT_EQ(Record(item).flags & GrappleGear::kFireRequested, 0u);
    EXPECT_NE(Record(item).flags & GrappleGear::kPullMode, 0u);
    // The item's thrown handle and the rope's shot must name the same line, since the gear state
    // and the rope each keep their own handle to it.
    EXPECT_EQ(GearScene::State(item).thrown.uniqueId, line->handle.uniqueId);
    EXPECT_EQ(rope_.shot.uniqueId, line->handle.uniqueId);
    EXPECT_EQ(rope_.launched, 1);
    EXPECT_EQ(rope_.ropeValues[0], -2) << "sign-extended";
    EXPECT_EQ(rope_.ropeValues[1], 300);
  }
}

TEST_F(GrappleProcessTest, AFailedSpawnLeavesTheFireRequested) {
  // Changed before Grapple is called, because the launch words are written into the item's record
  // at its birth. Id 4301 has no object record, so the spawn fails before BirthAtBone records a
  // line.
  words_.ropeKind = kRopeKind + 1;  // no such object
  Instance& item = Grapple(GrappleGear::kStateFlying);
  Record(item).flags |= GrappleGear::kFireRequested;
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_TRUE(launch_.births.empty());
  EXPECT_EQ(Record(item).second, GrappleGear::kStateFlying);
  EXPECT_NE(Record(item).flags & GrappleGear::kFireRequested, 0u);
  EXPECT_EQ(rope_.launched, 0);
}

TEST_F(GrappleProcessTest, AimingKeepsThePlayersGrappleTargetPointOnTheAimedBone) {
  Instance& item = Grapple(GrappleGear::kStateFired);
  AimAt(item, V(5, 6, 7), 3);
  zyn::GrappleProcess(&item, nullptr);
  ASSERT_EQ(holder_.targetPoints.size(), 1u);
  // The target's z of 7 plus bone 3 gives 10, so the point is that of the bone and not the
  // instance's origin.
  EXPECT_FLOAT_EQ(holder_.targetPoints[0].z, 10.0f);
  aim_ = nullptr;  // the aim object dies: nothing more is kept, the reference goes
  // The weak reference now leads to nothing. The frame must pass on no second point and must clear
  // the grapple's reference.
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(holder_.targetPoints.size(), 1u);
  EXPECT_EQ(Record(item).hookedTarget, nullptr);
}

TEST_F(GrappleProcessTest, AHookedLineLetsGoOnRequestOrWhenWhatItHoldsIsLeaving) {
  struct Case {
    uint32_t state;
    bool releaseRequested;
    bool targetLeaving;
    bool parentLeaving;
    bool released;
    bool targetLost;
  };
  // With the line hooked, the removal of the held instance or of its parent releases the rope and
  // reports a lost target. A pulling line ignores a leaving target. A release request is obeyed in
  // both states tried, and reports no loss.
  const Case cases[] = {
      {GrappleGear::kStateLineOut, false, false, false, false, false},
      {GrappleGear::kStateLineOut, true, false, false, true, false},
      {GrappleGear::kStateHooked, false, true, false, true, true},
      {GrappleGear::kStateHooked, false, false, true, true, true},
      {GrappleGear::kStatePulling, false, true, false, false, false},
      {GrappleGear::kStatePulling, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    ClearStatuses();
    // Without the reset, kReleased from an earlier case would still be set on the shared rope.
    rope_ = {};
    Instance& item = Grapple(c.state);
    Instance& hooked = scene_.family.world.Add(scene_.nextId++);
    Instance& parent = scene_.family.world.Add(scene_.nextId++);
    hooked.parent = &parent;
    rope_.hooked = hooked.handle;
    if (c.targetLeaving) hooked.flags |= Instance::kQueuedForRemoval;
    if (c.parentLeaving) parent.flags |= Instance::kQueuedForRemoval;
    if (c.releaseRequested) Record(item).flags |= GrappleGear::kReleaseRequested;
    zyn::GrappleProcess(&item, nullptr);
    const std::vector<uintptr_t> statuses = Statuses();
    const bool lost = std::find(statuses.begin(), statuses.end(), zyn::kGrappleStatusTargetLost) != statuses.end();
    EXPECT_EQ((rope_.flags & zyn::GrappleRope::kReleased) != 0, c.released) << "state " << c.state;
    EXPECT_EQ(lost, c.targetLost) << "state " << c.state;
    // The removal marks and the parent link were set by hand without queuing anything, so they are
    // undone before the next case and the teardown.
    hooked.flags &= ~Instance::kQueuedForRemoval;
    parent.flags &= ~Instance::kQueuedForRemoval;
    hooked.parent = nullptr;
  }
}

TEST_F(GrappleProcessTest, AFastFallingHookedBodyLosesTheSwingingLine) {
  // The limit is exclusive: a body falling at exactly 10 keeps the line, and at 10.5 the holder is
  // told once that the target is lost.
  for (const float fall : {-10.0f, -10.5f}) {
    ClearStatuses();
    Instance& item = Grapple(GrappleGear::kStateSwinging);
    Instance& hooked = scene_.family.world.Add(scene_.nextId++);
    zyn::PhysicsBody body;
    body.linearVelocity = V(0, 0, fall);
    zyn::CreateRigidbodyComponent(hooked, nullptr)->body = &body;
    rope_.hooked = hooked.handle;
    zyn::GrappleProcess(&item, nullptr);
    const std::vector<uintptr_t> heard =
        fall < -10.0f ? std::vector<uintptr_t>(1, zyn::kGrappleStatusTargetLost) : std::vector<uintptr_t>();
    EXPECT_EQ(Statuses(), heard) << fall;
    // The body is a local of this pass while the component stays in the world, so the pointer is
    // cleared before the body goes out of scope.
    zyn::FindRigidbodyComponent(&hooked)->body = nullptr;
  }
}

TEST_F(GrappleProcessTest, TheRetractRequestLeadsThroughRetractingBackToIdle) {
  Instance& item = Grapple(GrappleGear::kBusyReleased);
  GrappleItemState& state = Record(item);
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(state.second, GrappleGear::kBusyReleased) << "no retract asked yet";
  // The sequence takes one frame per step: the request moves the state to retracting, and the next
  // frame moves it to idle. Reaching idle clears the request flags but keeps kSetUp, so the
  // grapple stays ready.
  state.flags |= GrappleGear::kRetractRequested | GrappleGear::kLetGo;
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(state.second, GrappleGear::kStateRetracting);
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(state.second, GrappleGear::kStateIdle);
  EXPECT_EQ(state.flags & (GrappleGear::kRetractRequested | GrappleGear::kLetGo | GrappleGear::kReleaseRequested), 0u);
  EXPECT_NE(state.flags & GrappleItemState::kSetUp, 0u);
}

TEST_F(GrappleProcessTest, TheHolderHearsNotReadyOrUnderWaterEveryFrameOfTheWorkingStates) {
  holder_.facts.inWaterVolume = true;
  holder_.facts.waterLevel = 50.0f;
  for (uint32_t grappleState = 0; grappleState <= GrappleGear::kStateRetracting; ++grappleState) {
    const bool working = grappleState >= GrappleGear::kStateFired && grappleState <= GrappleGear::kStateSwinging;
    for (const bool ready : {true, false}) {
      ClearStatuses();
      rope_ = {};
      Instance& item = Grapple(grappleState);
      item.position = V(0, 0, 40);  // below the level
      if (!ready) Record(item).flags &= ~GrappleItemState::kSetUp;
      for (int frame = 0; frame < 2; ++frame) {
        // A frame may move the grapple on, so the state is put back before each one and both
        // frames test the same state.
        Record(item).second = grappleState;
        zyn::GrappleProcess(&item, nullptr);
      }
      // One status is sent per frame, and not ready takes precedence: an unready grapple below the
      // water reports only that.
      const uintptr_t expected = ready ? zyn::kGrappleStatusUnderWater : zyn::kGrappleStatusNotReady;
      const std::vector<uintptr_t> heard = working ? std::vector<uintptr_t>(2, expected) : std::vector<uintptr_t>();
      EXPECT_EQ(Statuses(), heard) << "state " << grappleState << " ready " << ready;
      // The flag follows the water level in all states and whether or not the grapple is ready;
      // only the message is limited to the working states.
      EXPECT_NE(Record(item).flags & GrappleGear::kUnderWater, 0u);
    }
  }
  // At or above the level the item is dry again.
  ClearStatuses();
  Instance& item = Grapple(GrappleGear::kStateFired);
  Record(item).flags |= GrappleGear::kUnderWater;
  // Exactly at the level of 50 counts as dry. The flag set by hand above must be cleared within
  // this frame, and the holder hears nothing.
  item.position = V(0, 0, 50);
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(Record(item).flags & GrappleGear::kUnderWater, 0u);
  EXPECT_TRUE(Statuses().empty());
}

TEST_F(GrappleProcessTest, ThePullModeLastsWhileThePlayersPullBitDoesAndTheRopeTellsHerItPulls) {
  Instance& item = Grapple(GrappleGear::kStateIdle);
  // The rope needs a living holder to run its frame, which happens here even though the grapple is
  // idle.
  rope_.holder = item.parent->handle;
  rope_.anchorPoint = V(1, 2, 3);
  // The reel turns backwards from angle 0, so a non-zero speed is enough to take it below 0 and
  // make the wrap visible.
  rope_.reelSpeed = 2.0f;
  Record(item).flags |= GrappleGear::kPullMode;
  holder_.facts.pullMode = true;
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_NE(Record(item).flags & GrappleGear::kPullMode, 0u);
  EXPECT_EQ(Statuses(), std::vector<uintptr_t>{zyn::kGrappleStatusPulling});
  EXPECT_FLOAT_EQ(rope_.endPoint.y, 2.0f) << "no nodes: the end goes to the anchor";
  EXPECT_GE(rope_.reelAngle, 0.0f);
  EXPECT_LT(rope_.reelAngle, zyn::kTwoPi) << "the reel turned back past 0 wraps";

  // Once the player's pull bit is off, the next frame drops kPullMode, and the rope no longer
  // reports pulling.
  holder_.facts.pullMode = false;
  ClearStatuses();
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_EQ(Record(item).flags & GrappleGear::kPullMode, 0u);
  EXPECT_TRUE(Statuses().empty());

  // A rope whose holder is gone does not move.
  rope_.holder = {0, 0};
  // The anchor moves to y 9, yet the end point must stay at 2 from the earlier frame, which shows
  // that the rope's frame was skipped.
  rope_.anchorPoint = V(9, 9, 9);
  zyn::GrappleProcess(&item, nullptr);
  EXPECT_FLOAT_EQ(rope_.endPoint.y, 2.0f);
}

}  // namespace grapple_process_test
