// Riding: the ride link and what reads through it without a vehicle, the steer condition and
// the never-true entry, the ride mirror by lean side, the attach and its second-mount detach
// (directly and through the vehicle family's hook), the placing of a called vehicle, the
// delayed flag, the side probes over a floor and boxes, the limb targets, the second-layer
// test, and the game's parts over the vehicle family's state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/vehicles/Bike.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleRiderHooks.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/handlers/locomotion/VehicleRideBlend.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/HeardEvent.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/RayWorld.h"

namespace vehicle_riding_test {

using test_activities::ActivityRig;
using test_activities::Near;
using namespace zyn;

// Vehicles by instance, with the writes the riding code makes to them.
class FakeRideParts final : public VehicleRideParts {
 public:
  // Copies the stored record out, so a later change to the fake shows only at the next read. An
  // instance without a record answers false and leaves the output untouched, which is how a plain
  // crate in these tests counts as no vehicle.
  bool Read(Instance& vehicle, VehicleRideRecord* out) override {
    const auto found = records.find(&vehicle);
    if (found == records.end()) return false;
    *out = found->second;
    return true;
  }
  // Writes the record and also logs the call. The log lets a test count writes, which the final
  // value alone could not tell apart: a second attach that wrote 12 again would leave the same
  // state but a longer list.
  void SetState(Instance& vehicle, int32_t state) override {
    records[&vehicle].vehicle.state = state;
    states.push_back(state);
  }
  void SetFlags(Instance& vehicle, uint32_t flags) override { records[&vehicle].vehicle.flags = flags; }
  void Detach(Instance& vehicle) override { detached.push_back(&vehicle); }
  // Ignores which vehicle is asked about. With the initial selection of -1, a query for -1 would
  // match here, so a caller that answers false for -1 must have stopped before it reached the
  // parts.
  bool SelectionEquals(Instance&, int32_t n) override { return n == selection; }
  // A key with no entry answers false and leaves the output alone. The limb target test uses this
  // for key 4, where the caller has to fall back to a zero vector.
  bool SegmentTranslation(Instance&, uint8_t key, Vector3* out) override {
    const auto found = segments.find(key);
    if (found == segments.end()) return false;
    *out = found->second;
    return true;
  }
  void ClearRideImpulses(Instance& vehicle) override {
    records[&vehicle].rideImpulses[0] = records[&vehicle].rideImpulses[1] = 0.0f;
  }
  void RiderStep(Instance& vehicle) override { riderSteps.push_back(&vehicle); }

  // A map keeps its elements in place when others are inserted, so the reference handed out by
  // Bike() stays valid after a test adds a record for a second vehicle.
  std::map<Instance*, VehicleRideRecord> records;
  std::vector<Instance*> riderSteps;
  std::vector<int32_t> states;
  std::vector<Instance*> detached;
  int32_t selection = -1;
  std::map<uint8_t, Vector3> segments;
};

/// Her steer thresholds: 0.3 and 0.7.
const test_activities::Tuning kSteerTuning = {{5632, 0.3f}, {5636, 0.7f}};

// The player on the activity rig, a vehicle instance the fake parts know, and the globals
// the riding code keeps put back afterwards.
class RideRig : public ActivityRig {
 public:
  explicit RideRig(const test_activities::Tuning& tuning = kSteerTuning)
      : ActivityRig(tuning), useParts_(VehicleRidePartsSlot(), parts), bike(p.rig.world.Add(900)) {
    VehicleRideRecord& r = parts.records[&bike];
    r.vehicle.kindOne = true;
    ResetGlobals();
  }
  ~RideRig() { ResetGlobals(); }
  // Run at both ends of the rig's life: these values live outside it, so a test has to start from
  // zeros whatever ran before and must not leave its own values to the next one.
  static void ResetGlobals() {
    for (uint8_t& b : VehicleRide::SideProbeResults()) b = 0;
    VehicleRide::MirrorDefault() = 0;
    VehicleRide::DelayedFlagTimer() = 0;
    VehiclePlacementFlag() = 0;
  }
  /// She rides the bike.
  void Ride() { player->riddenVehicle = bike.handle; }
  // The live record rather than a copy: a test writes through it to set up the next read, and
  // reads through it to see what the riding code wrote back by way of the parts.
  VehicleRideRecord& Bike() { return parts.records[&bike]; }

  // Declared ahead of the scoped service on purpose. Members are built in declaration order and
  // destroyed in reverse, so the service slot is handed a finished object and lets go of it before
  // it is destroyed.
  FakeRideParts parts;

 private:
  ScopedService<VehicleRideParts> useParts_;

 public:
  Instance& bike;
};

/// The handler's answer to a condition record on the entry with the selector.
bool Holds(ConditionHandler handler, StateControl* sc, int16_t entry, uint32_t selector, bool negate = false) {
  const StateControlCondition cond = test::ConditionRecord(entry, selector, negate);
  return handler(sc, nullptr, &cond);
}

// Walks the controller's list up to the record with id 0, which ends it. Both the id and the
// handler must match, so an entry bound to a different handler counts as not bound.
bool BoundCondition(int32_t entry, ConditionHandler handler, uint32_t controller) {
  for (const ConditionHandlerRecord* r = PlayerHandlerLists(controller).conditions; r->id != 0; ++r) {
    if (r->id == entry && r->condition == handler) return true;
  }
  return false;
}

// The same walk over the on-set list, again ended by id 0, so entry 0 itself could never be found
// this way.
bool BoundOnSet(int32_t entry, OnSetHandler handler, uint32_t controller) {
  for (const OnSetHandlerRecord* r = PlayerHandlerLists(controller).onSets; r->id != 0; ++r) {
    if (r->id == entry && r->onSet == handler) return true;
  }
  return false;
}

TEST(VehicleRiding, EntriesAreBoundInControllerZeroOnly) {
  // Comparing with c == 0 checks two things in one line: the binding is present for controller
  // zero and absent for every other controller set.
  for (uint32_t c = 0; c < kPlayerControllerSets; ++c) {
    EXPECT_EQ(BoundCondition(125, &Vehicle_ConditionNever, c), c == 0) << c;
    EXPECT_EQ(BoundCondition(126, &Vehicle_SteerBeyond, c), c == 0) << c;
    EXPECT_EQ(BoundOnSet(216, &Vehicle_MirrorByLean, c), c == 0) << c;
  }
}

TEST(VehicleRiding, WithoutAVehicleNothingReadsAsRidden) {
  RideRig rig;
  // Lean side, state, grip point and the second layer are all given values that would show. A
  // getter that skipped the link check would return 2, true or {1, 2, 3} instead of the empty
  // answers expected below.
  rig.Bike().leanSide = 2;
  rig.Bike().vehicle.state = 3;
  rig.Bike().gripPoint = {1, 2, 3, 0};
  rig.p.rig.ownerSide.layers[1].blending = true;
  // No link, then a link to an instance that is no vehicle, then a stale link.
  Instance& crate = rig.p.rig.world.Add(901);
  // The three links fail for different reasons. The first is empty, the second finds a live
  // instance that the parts have no record of, and the third names the crate's slot with a unique
  // id that does not match, so resolving by slot alone would wrongly find it.
  const InstanceHandle links[] = {{0, 0}, crate.handle, {crate.handle.slotIndex, crate.handle.uniqueId + 77}};
  for (const InstanceHandle& link : links) {
    rig.player->riddenVehicle = link;
    VehicleRideRecord ride;
    EXPECT_EQ(VehicleRide::RiddenVehicle(rig.hero, &ride), nullptr);
    EXPECT_EQ(VehicleRide::GetLeanSide(rig.hero), 0);
    EXPECT_FALSE(VehicleRide::IsLeaningSide2(rig.hero));
    EXPECT_FALSE(VehicleRide::IsState3AndSecondLayerBlending(rig.hero));
    EXPECT_TRUE(Near(VehicleRide::GetLimbTarget(rig.hero, VehicleRide::kLimbFirstHand), {}));
    RiddenVehicleRecord read;
    EXPECT_FALSE(RiddenVehicleReads().RiddenVehicle(*rig.hero, &read));
    EXPECT_FALSE(RiddenVehicleReads().IsBikeIdleVariantCondition(*rig.hero, -1));
    // The riding conditions through the game's reads: 2199 holds without a vehicle, 2211 not.
    EXPECT_TRUE(Holds(&Condition_VehicleState, rig.sc, 127, 2199));
    EXPECT_FALSE(Holds(&Condition_VehicleState, rig.sc, 127, 2211));
    EXPECT_FALSE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2230));
    // The missing vehicle makes the plain answer false, and the negate bit is still applied to it,
    // so the negated condition holds while she rides nothing.
    EXPECT_TRUE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2230, true));
  }
  // Predicates on an owner that is no player.
  EXPECT_EQ(VehicleRide::GetLeanSide(nullptr), 0);
  EXPECT_EQ(VehicleRide::GetLeanSide(&crate), 0);
}

TEST(VehicleRiding, TheGameReadsFollowHerRideLink) {
  RideRig rig;
  rig.Ride();
  // State 12 is the one an attach writes. It satisfies selector 2211 and not 2199, the reverse of
  // the answers given without a vehicle.
  rig.Bike().vehicle.state = 12;
  rig.Bike().leanSide = 2;
  rig.parts.selection = 3;
  RiddenVehicleRecord read;
  ASSERT_TRUE(RiddenVehicleReads().RiddenVehicle(*rig.hero, &read));
  EXPECT_EQ(read.state, 12);
  EXPECT_TRUE(Holds(&Condition_VehicleState, rig.sc, 127, 2211));
  EXPECT_FALSE(Holds(&Condition_VehicleState, rig.sc, 127, 2199));
  // Asks for 3 because that is the selection set on the parts above. The same question is repeated
  // after the tag is removed and then fails, so the tag is checked as well as the number.
  EXPECT_TRUE(RiddenVehicleReads().IsBikeIdleVariantCondition(*rig.hero, 3));
  EXPECT_EQ(VehicleRide::GetLeanSide(rig.hero), 2);
  EXPECT_TRUE(VehicleRide::IsLeaningSide2(rig.hero));
  rig.Bike().vehicle.kindOne = false;  // untagged: no lean side, no selection
  EXPECT_EQ(VehicleRide::GetLeanSide(rig.hero), 0);
  EXPECT_FALSE(RiddenVehicleReads().IsBikeIdleVariantCondition(*rig.hero, 3));
}

// The vehicle is linked here so that the false answer cannot come from a missing ride. Only the
// negate bit can turn this entry true.
TEST(VehicleRiding, NeverTrueEntryHoldsOnlyNegated) {
  RideRig rig;
  rig.Ride();
  EXPECT_FALSE(Holds(&Vehicle_ConditionNever, rig.sc, 125, 0));
  EXPECT_TRUE(Holds(&Vehicle_ConditionNever, rig.sc, 125, 0, true));
}

TEST(VehicleRiding, SteerBeyondItsThresholdsByTest) {
  RideRig rig;
  rig.Ride();
  // A scale of 2 keeps the boundary row exact. Halving a float loses nothing here, so 0.6f / 2 is
  // the same float as the 0.3f threshold, and s = -0.3 tests a strict comparison without rounding
  // deciding the result.
  rig.Bike().steerScale = 2.0f;
  struct Case {
    float steer;  // s = -(steer / 2)
    uint32_t test;
    bool expected;
  };
  // Selectors 2230 and 2231 use the 0.3 threshold for negative and positive s, while 2234 and 2235
  // use 0.7 in the same way. The sign flips on the way: a steer of 1.6 gives s = -0.8 and so meets
  // 2234, not 2235.
  const Case cases[] = {
      {1.0f, 2230, true},    // s = -0.5 < -0.3
      {0.6f, 2230, false},   // s = -0.3: not below
      {1.0f, 2234, false},   // -0.5 is not below -0.7
      {1.6f, 2234, true},    // s = -0.8
      {-1.0f, 2231, true},   // s = 0.5 > 0.3
      {-1.0f, 2235, false},  // 0.5 is not above 0.7
      {-1.6f, 2235, true},   // s = 0.8
      {1.0f, 2231, false},   // the other side
      {1.6f, 2232, false},   // other tests: false
  };
  for (const Case& c : cases) {
    rig.Bike().vehicle.values[0] = c.steer;
    EXPECT_EQ(Holds(&Vehicle_SteerBeyond, rig.sc, 126, c.test), c.expected)
        << c.steer << " " << c.test;
    // Repeats each row with the negate bit, including the row with the unlisted selector 2232,
    // whose false therefore becomes true.
    EXPECT_EQ(Holds(&Vehicle_SteerBeyond, rig.sc, 126, c.test, true), !c.expected)
        << c.steer << " " << c.test;
  }
  // An untagged vehicle answers false before the negate bit; no steer range measures no steer.
  rig.Bike().vehicle.values[0] = 1.6f;
  // The steer of 1.6 would satisfy 2234 on a tagged vehicle, as the table shows, so the false
  // answer below is due to the tag alone.
  rig.Bike().vehicle.kindOne = false;
  EXPECT_FALSE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2234));
  EXPECT_TRUE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2234, true));
  rig.Bike().vehicle.kindOne = true;
  // Dividing 1.6 by this zero would give an infinity, and its negative lies below -0.7. The false
  // answer to 2234 therefore shows that a zero scale is handled apart and not simply divided by.
  rig.Bike().steerScale = 0.0f;
  EXPECT_FALSE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2234));
  EXPECT_FALSE(Holds(&Vehicle_SteerBeyond, rig.sc, 126, 2235));
}

TEST(VehicleRiding, MirrorByLeanSetsLayerZerosRequestOnly) {
  RideRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  const StateControlValue truth = {216, StateControlValue::kBool, 1, 0, 0};
  const StateControlValue falseValue = {216, StateControlValue::kBool, 0, 0, 0};
  const StateControlValue integer = {216, StateControlValue::kInt, 0, 0, 0};  // not a boolean: true
  struct Case {
    bool kindOne;
    int32_t lean;
    const StateControlValue* value;
    uint8_t mirrorDefault;
    bool expected;
  };
  // With a true value the result is whether a tagged vehicle leans to side 2, and the default is
  // set to the opposite in those rows so it cannot be the source. With a false value the default
  // alone decides: lean side 2 with default 0 gives false, and lean side 1 with default 1 gives
  // true.
  const Case cases[] = {
      {true, 2, &truth, 0, true},       {true, 1, &truth, 1, false},      {true, 0, &truth, 1, false},
      {false, 2, &truth, 1, false},     {true, 2, &integer, 0, true},     {true, 1, &integer, 1, false},
      {true, 2, &falseValue, 0, false}, {true, 1, &falseValue, 1, true},  {false, 0, &falseValue, 1, true},
  };
  rig.Ride();
  for (const Case& c : cases) {
    rig.Bike().vehicle.kindOne = c.kindOne;
    rig.Bike().leanSide = c.lean;
    VehicleRide::MirrorDefault() = c.mirrorDefault;
    // Starts from the opposite of the expected value, so a handler that wrote nothing would not
    // pass any row.
    layer.flag20 = !c.expected;
    Vehicle_MirrorByLean(rig.sc, c.value);
    EXPECT_EQ(layer.flag20, c.expected) << c.kindOne << " " << c.lean << " " << c.value->type;
  }
  EXPECT_EQ(layer.mirrorResolves, 0) << "the request is not applied";
  // Not riding: the layer is left as it is.
  rig.player->riddenVehicle = {0, 0};
  // While riding, a false value with default 1 would raise the flag, as in the last rows of the
  // table. That it stays down shows the handler returns without a vehicle before it looks at the
  // value.
  VehicleRide::MirrorDefault() = 1;
  layer.flag20 = false;
  Vehicle_MirrorByLean(rig.sc, &falseValue);
  EXPECT_FALSE(layer.flag20);
}

TEST(VehicleRiding, AttachRidesAndASecondMountDetaches) {
  RideRig rig;
  Instance& car = rig.p.rig.world.Add(902);
  // An entry in the fake's records is what makes the car a vehicle. Without it the car would be
  // turned away just like the crate further down.
  rig.parts.records[&car] = {};
  // Raised beforehand so that the attach can be seen to clear it.
  VehiclePlacementFlag() = 1;
  VehicleRide::AttachPlayer(rig.bike, *rig.hero);
  VehicleRideRecord ride;
  EXPECT_EQ(VehicleRide::RiddenVehicle(rig.hero, &ride), &rig.bike);
  EXPECT_EQ(ride.vehicle.state, VehicleRide::kAttachedState);
  EXPECT_EQ(VehiclePlacementFlag(), 0);
  EXPECT_TRUE(rig.parts.detached.empty());
  // The same vehicle again: it is detached, its state left alone.
  VehicleRide::AttachPlayer(rig.bike, *rig.hero);
  EXPECT_EQ(rig.parts.detached, (std::vector<Instance*>{&rig.bike}));
  EXPECT_EQ(rig.parts.states, (std::vector<int32_t>{12}));
  // Another vehicle: she rides that one.
  VehicleRide::AttachPlayer(car, *rig.hero);
  EXPECT_EQ(VehicleRide::RiddenVehicle(rig.hero, &ride), &car);
  EXPECT_EQ(rig.parts.states, (std::vector<int32_t>{12, 12}));
  // A rider that is no player changes nothing.
  Instance& crate = rig.p.rig.world.Add(903);
  VehicleRide::AttachPlayer(rig.bike, crate);
  EXPECT_EQ(rig.parts.states.size(), 2u);
  // Still the one detach from the repeated mount. Moving from the bike to the car did not detach
  // the bike, and the crate as rider reached neither the detach nor the state write.
  EXPECT_EQ(rig.parts.detached.size(), 1u);
}

TEST(VehicleRiding, AttachLetsGoOfHeldLocksOfKindEight) {
  RideRig rig;
  GenericLimbLockController a(LimbLockOwner{}, nullptr), b(LimbLockOwner{}, nullptr), c(LimbLockOwner{}, nullptr);
  GenericLimbLockController* locks[] = {&a, &b, &c};
  for (GenericLimbLockController* lock : locks) {
    lock->Enable();
    lock->Engage();
  }
  PlayerLimbLockDefinition definitions[3] = {};
  // Definitions and locks are matched by index. The first lock has kind 8 and is released, the
  // second has kind 6 and holds on, and the third has kind 8 but is already disengaged, so the
  // attach must also cope with a lock that holds nothing.
  definitions[0].kind = 8;
  definitions[1].kind = 6;
  definitions[2].kind = 8;
  c.Disengage();
  rig.player->limbLocks = locks;
  rig.player->limbLockCount = 3;
  rig.player->limbLockDefinitions.items = definitions;
  rig.player->limbLockDefinitions.count = 3;
  VehicleRide::AttachPlayer(rig.bike, *rig.hero);
  EXPECT_FALSE(a.IsEngaged());
  EXPECT_TRUE(b.IsEngaged()) << "another kind holds on";
  EXPECT_FALSE(c.IsEngaged());
  // The player only borrowed these arrays. They are locals declared after the rig and so die
  // before it, and the pointers have to be cleared before the rig is torn down.
  rig.player->limbLocks = nullptr;
  rig.player->limbLockCount = 0;
  rig.player->limbLockDefinitions = {};
}

TEST(VehicleRiding, TheFamilyHooksRunTheAttachAndThePlacing) {
  RideRig rig;
  LeastVehicleRiderHooks none;
  // Puts hooks that do nothing into the slot first, so the attach seen after the install must come
  // from the installed hooks. As a scoped object declared after them, it lets go of the slot
  // before they are destroyed.
  ScopedService<VehicleRiderHooks> restore(VehicleRiderHooksSlot(), none);
  VehicleRiderHooksSlot().Get().Attach(rig.bike, *rig.hero);
  EXPECT_TRUE(rig.parts.states.empty()) << "the least hooks do nothing";
  VehicleRide::InstallRiderHooks();
  VehicleRiderHooksSlot().Get().Attach(rig.bike, *rig.hero);
  EXPECT_EQ(rig.parts.states, (std::vector<int32_t>{12}));
  // The second call on the same vehicle goes down the detach path, so the hook runs the whole
  // attach logic and not just the state write.
  VehicleRiderHooksSlot().Get().Attach(rig.bike, *rig.hero);
  EXPECT_EQ(rig.parts.detached.size(), 1u);
}

TEST(VehicleRiding, ACalledVehicleIsPlacedAheadOfHer) {
  RideRig rig;
  rig.hero->position = {100, 200, 10, 0};
  rig.hero->rotation.z = 0.5f;
  rig.bike.position = {0, 0, 0, 0};
  rig.player->placedVehicle = rig.bike.handle;
  // Her placement flag clear: the family's flag is cleared and nothing moves.
  VehiclePlacementFlag() = 1;
  VehicleRide::PlaceForPlayer(*rig.hero, rig.bike);
  EXPECT_EQ(VehiclePlacementFlag(), 0);
  EXPECT_TRUE(Near(rig.bike.position, {0, 0, 0, 0}));
  // Three conditions must hold together: her own flag, the family's flag and a match with the
  // vehicle placed for her. Each call from here on lacks one of them until the last, which has all
  // three.
  rig.player->flagWord |= Player::kFlagVehiclePlacement;
  VehicleRide::PlaceForPlayer(*rig.hero, rig.bike);  // the family's flag is not raised
  EXPECT_TRUE(Near(rig.bike.position, {0, 0, 0, 0}));
  VehiclePlacementFlag() = 1;
  Instance& other = rig.p.rig.world.Add(904);
  // A vehicle that does not match leaves the family's flag up. If it were cleared here, the next
  // call could not place the bike.
  VehicleRide::PlaceForPlayer(*rig.hero, other);  // not the vehicle placed for her
  EXPECT_TRUE(Near(other.position, {0, 0, 0, 0}));
  VehicleRide::PlaceForPlayer(*rig.hero, rig.bike);
  // The vehicle lands 400 units ahead of her along (sin, -cos) of her heading and 400 above her.
  // With a heading of 0.5 that is about x = 100 + 191.8 = 291.8, y = 200 - 351.0 = -151.0, and z =
  // 10 + 400 = 410. It also takes over her heading.
  const zyn::Vector3 expected = {100 + 400 * std::sin(0.5f), 200 - 400 * std::cos(0.5f), 410, 0};
  EXPECT_TRUE(Near(rig.bike.position, expected, 1e-3f));
  EXPECT_FLOAT_EQ(rig.bike.rotation.z, 0.5f);
  EXPECT_EQ(VehiclePlacementFlag(), 1) << "placing keeps the flag";
}

TEST(VehicleRiding, TheDelayedFlagFollowsTheArmedFlagAfterTheAttachDelay) {
  RideRig rig;
  rig.Ride();
  rig.Bike().attachDelayMs = 500;
  rig.clock.playMs = 1000;
  const uint32_t armed = VehicleRide::kFlagDelayArmed, delayed = VehicleRide::kFlagDelayed;
  VehicleRide::UpdateDelayedFlag(rig.hero);  // not armed: nothing to do
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 0u);
  // The extra bit 0x20 has no part in the delay. It is carried through every step to show that
  // only the delayed bit is changed.
  rig.Bike().vehicle.flags = armed | 0x20;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  // The first armed step only starts the timer, at the present time plus the attach delay: 1000 +
  // 500 = 1500. The flag itself waits for a later step.
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 1500u);
  rig.clock.playMs = 1500;  // not yet before the clock
  VehicleRide::UpdateDelayedFlag(rig.hero);
  EXPECT_EQ(rig.Bike().vehicle.flags, armed | 0x20);
  rig.clock.playMs = 1501;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  EXPECT_EQ(rig.Bike().vehicle.flags, armed | delayed | 0x20);
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 0u);
  VehicleRide::UpdateDelayedFlag(rig.hero);  // set: the timer stays off
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 0u);
  rig.Bike().vehicle.flags = delayed | 0x20;  // disarmed: the delayed flag goes with it
  // A leftover timer value shows that disarming stops a running timer as well as dropping the
  // flag. Otherwise the old deadline would still count when the flag is armed again.
  VehicleRide::DelayedFlagTimer() = 77;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  EXPECT_EQ(rig.Bike().vehicle.flags, 0x20u);
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 0u);
  // Untagged vehicles are left alone.
  rig.Bike().vehicle.kindOne = false;
  rig.Bike().vehicle.flags = delayed;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  EXPECT_EQ(rig.Bike().vehicle.flags, delayed);
  // Across the clock's wrap the timer still runs out.
  rig.Bike().vehicle.kindOne = true;
  rig.Bike().vehicle.flags = armed;
  rig.clock.playMs = 0xFFFFFF00u;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  // The unsigned sum wraps: 0xFFFFFF00 is 256 short of the wrap, so adding 500 leaves 244. The
  // clock then reads 0x200, which is 512 and past the deadline, so the flag is set.
  EXPECT_EQ(VehicleRide::DelayedFlagTimer(), 0xFFFFFF00u + 500u);
  rig.clock.playMs = 0x200u;
  VehicleRide::UpdateDelayedFlag(rig.hero);
  EXPECT_EQ(rig.Bike().vehicle.flags, armed | delayed);
}

TEST(VehicleRiding, SideProbesMarkOpenLowSidesAndNeedGroundBeside) {
  ::test::RayWorld rays;
  RideRig rig;
  rig.Ride();
  rig.hero->position = {0, 0, 0, 0};
  VehicleRideRecord& bike = rig.Bike();
  bike.probes = {100.0f, 80.0f, 50.0f, 60.0f, 10.0f};
  // Length axis forward (0, -1, 0); the second frame turns it to her right (-1, 0, 0).
  bike.secondFrame = Quaternion::FromAxisAngle({0, 0, 1, 0}, -1.5707964f);
  // Bound to the global array itself and not to a copy, so r shows the new results after each
  // probe without being fetched again.
  const uint8_t(&r)[4] = VehicleRide::SideProbeResults();
  VehicleRide::ProbeSides(rig.hero);
  EXPECT_EQ(std::vector<uint8_t>(r, r + 4), (std::vector<uint8_t>{1, 1, 1, 1})) << "open on every side";
  rays.AddBox({0, -90, 15, 0}, {20, 5, 15, 0}, nullptr);  // low, ahead: the lower ray meets it
  rays.AddBox({50, 0, 50, 0}, {5, 20, 50, 0}, nullptr);   // tall, on her left (+x): the upper ray
  rays.Settle();
  VehicleRide::ProbeSides(rig.hero);
  // The two boxes between them close the sides at index 0 and 2, while the sides at 1 and 3 stay
  // open.
  EXPECT_EQ(std::vector<uint8_t>(r, r + 4), (std::vector<uint8_t>{0, 1, 0, 1}));
  // What clears all four: no ground within reach beside her, the vehicle's no-probe flag, its
  // refused permission, an untagged vehicle, no vehicle.
  struct Clearing {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // rig as its argument.
    void (*set)(RideRig&);
  };
  const Clearing clearings[] = {
      {"in the air", [](RideRig& g) { g.hero->position.z = 200.0f; }},
      {"flag", [](RideRig& g) { g.Bike().vehicle.flags = VehicleRide::kFlagNoSideProbes; }},
      {"permission", [](RideRig& g) { g.Bike().probesAllowed = false; }},
      {"untagged", [](RideRig& g) { g.Bike().vehicle.kindOne = false; }},
      {"no vehicle", [](RideRig& g) { g.player->riddenVehicle = {0, 0}; }},
  };
  for (const Clearing& c : clearings) {
    // Copied by value because the clearing step writes to the live record that the name bike
    // refers to. The copy goes back after each case so that one clearing does not carry over into
    // the next.
    const VehicleRideRecord kept = bike;
    const Vector3 position = rig.hero->position;
    rig.hero->position = {0, 0, 0, 0};
    VehicleRide::ProbeSides(rig.hero);
    // Checks that the probes do report an open side just before the clearing, or the zeros
    // afterwards would prove nothing. Index 1 is used because the boxes are still in the world and
    // keep indices 0 and 2 at zero anyway.
    ASSERT_EQ(r[1], 1) << c.what;
    c.set(rig);
    VehicleRide::ProbeSides(rig.hero);
    EXPECT_EQ(std::vector<uint8_t>(r, r + 4), (std::vector<uint8_t>{0, 0, 0, 0})) << c.what;
    rig.Bike() = kept;
    rig.hero->position = position;
    // Needed after the last clearing, which drops the link. Restoring the record alone would not
    // put her back on the bike.
    rig.Ride();
  }
}

TEST(VehicleRiding, LimbTargetsLieOnTheGripAndFootSegments) {
  RideRig rig;
  rig.Ride();
  rig.Bike().gripPoint = {5, 6, 7, 0};
  rig.Bike().footSegmentKeys[0] = 3;
  // Key 4 is deliberately given no segment, so kind 60 finds a key but no position and falls back
  // to zero, as does kind 7, which is no ride limb at all.
  rig.Bike().footSegmentKeys[1] = 4;
  rig.parts.segments[3] = {1, 0, 0, 0};
  const struct {
    uint32_t kind;
    Vector3 expected;
  } cases[] = {{42, {5, 6, 7, 0}}, {43, {5, 6, 7, 0}}, {59, {1, 0, 0, 0}}, {60, {}} /* no segment 4 */, {7, {}}};
  for (const auto& c : cases) EXPECT_TRUE(Near(VehicleRide::GetLimbTarget(rig.hero, c.kind), c.expected)) << c.kind;
}

TEST(VehicleRiding, HerRideLocksReachForTheGripAndFootSegmentsOfTheVehicleSheRides) {
  RideRig rig;
  rig.Bike().gripPoint = {5, 6, 7, 0};
  rig.Bike().footSegmentKeys[0] = 3;
  rig.parts.segments[3] = {1, 2, 0, 0};
  // Owns the bindings made by the installs below. It is declared before the two controllers so
  // that it outlives them.
  std::vector<std::unique_ptr<LimbTarget::Binding>> bindings;
  GenericLimbLockController hand(LimbLockOwner{}, nullptr), foot(LimbLockOwner{}, nullptr);
  VehicleRide::InstallLimbTarget(*rig.player, hand, VehicleRide::kLimbFirstHand, bindings);
  VehicleRide::InstallLimbTarget(*rig.player, foot, VehicleRide::kLimbFirstFoot, bindings);
  hand.Enable();
  hand.Engage();
  // The target is installed before she rides anything. Engaging fails now and succeeds after
  // Ride() with no second install, so the binding looks up the ridden vehicle when the lock
  // engages, not when it is installed.
  EXPECT_TRUE(hand.Failed()) << "no target while she rides nothing";
  hand.Disengage();
  rig.Ride();
  for (GenericLimbLockController* lock : {&hand, &foot}) {
    lock->Enable();
    lock->Engage();
    EXPECT_FALSE(lock->Failed());
  }
  EXPECT_TRUE(Near(hand.TargetPosition(), {5, 6, 7, 0}));
  EXPECT_TRUE(Near(foot.TargetPosition(), {1, 2, 0, 0}));
}

TEST(VehicleRiding, StateThreeCountsOnlyWhileTheSecondLayerBlends) {
  RideRig rig;
  rig.Ride();
  ASSERT_NE(rig.player->combat, nullptr);
  test::RecordingLayer& second = rig.p.rig.ownerSide.layers[1];
  struct Case {
    int32_t state;
    bool blending, targeting;
    uint32_t combatFlags;
    bool expected;
  };
  // Blending with state 3 is not enough when the vehicle's targeting flag is set together with
  // combat bit 0x200 or 0x400. Bit 0x800 has no such effect, and 0x600 without the targeting flag
  // has none either.
  const Case cases[] = {
      {3, true, false, 0, true},      {3, false, false, 0, false},   {2, true, false, 0, false},
      {3, true, true, 0x200, false},  {3, true, true, 0x400, false}, {3, true, true, 0x800, true},
      {3, true, false, 0x600, true},
  };
  for (const Case& c : cases) {
    rig.Bike().vehicle.state = c.state;
    rig.Bike().targetingFlag = c.targeting;
    second.blending = c.blending;
    rig.player->combat->flags = c.combatFlags;
    EXPECT_EQ(VehicleRide::IsState3AndSecondLayerBlending(rig.hero), c.expected) << c.state << c.blending;
    // The condition entry must agree with the direct call in every row, since selector 2202 reads
    // the same state through the game's reads.
    EXPECT_EQ(Holds(&Condition_VehicleState, rig.sc, 127, 2202), c.expected);
  }
  rig.p.rig.ownerSide.hasAnimation = false;  // no second layer: only the state counts
  EXPECT_TRUE(VehicleRide::IsState3AndSecondLayerBlending(rig.hero));
}

TEST(VehicleRiding, GamePartsReadAndWriteTheFamilysState) {
  ActivityRig rig;
  Instance& vehicle = rig.p.rig.world.Add(905);
  GameVehicleRideParts parts;
  VehicleRideRecord ride;
  EXPECT_FALSE(parts.Read(vehicle, &ride)) << "no family state: no vehicle";
  auto* state = new VehicleState();  // owned by the instance's user data
  state->data.vehicleType = 1;
  // Set so that the detach below has something to clear. With no game vehicle behind the state,
  // the detach still resets this field and moves the mode to 4.
  state->mounted = 1;
  GetOrCreateUserDataComponent(vehicle).Push(state);
  vehicle.position = {1, 2, 3, 0};
  ASSERT_TRUE(parts.Read(vehicle, &ride));
  EXPECT_TRUE(ride.vehicle.kindOne);
  EXPECT_TRUE(Near(ride.position, {1, 2, 3, 0}));
  EXPECT_TRUE(ride.probesAllowed) << "a vehicle that is no bike allows the probes";
  // Asking for -1 shows that a vehicle without a bike has no selection at all, rather than one
  // that reads as -1.
  EXPECT_FALSE(parts.SelectionEquals(vehicle, -1));
  parts.SetState(vehicle, 12);  // no game vehicle behind the state: nothing to write
  parts.Detach(vehicle);
  EXPECT_EQ(state->mounted, 0);
  EXPECT_EQ(state->vehicleMode, 4);

  // A bike behind the state: its drive values, lean side, idle variant and permission.
  VehicleTuning tuning{};
  const float topSpeed = 50.0f;
  // Writes the speed into the first four bytes of the zeroed tuning block, from where it comes
  // back as value3Limit. A memcpy avoids reaching into the block through a float pointer.
  std::memcpy(&tuning, &topSpeed, sizeof topSpeed);
  auto* bike = new Bike(nullptr, nullptr, &tuning, nullptr, {0, 0, 1, 0}, {0, -1, 0, 0});  // the state deletes it
  state->vehicle = bike;
  bike->state = 7;
  bike->flags = 0x4000000;
  bike->wheelWords[0] = 2;
  bike->steeringAngle = 0.2f;
  bike->maxSteeringAngle = 0.4f;
  bike->outputSpeed = -3.0f;
  bike->forwardSpeed = 20.0f;
  bike->roundedSpeed = 21.0f;
  bike->manoeuvreSide = 2;
  bike->idleVariant = 3;
  ASSERT_TRUE(parts.Read(vehicle, &ride));
  EXPECT_EQ(ride.vehicle.state, 7);
  EXPECT_EQ(ride.vehicle.flags, 0x4000000u);
  EXPECT_EQ(ride.vehicle.mode, 2);
  // Exact comparison is right here: the values are passed on as they are, with no arithmetic
  // between the bike and the record.
  EXPECT_EQ(ride.vehicle.values[0], 0.2f);
  EXPECT_EQ(ride.vehicle.values[1], -3.0f);
  EXPECT_EQ(ride.vehicle.values[2], 20.0f);
  EXPECT_EQ(ride.vehicle.values[3], 21.0f);
  EXPECT_EQ(ride.vehicle.value3Limit, 50.0f);
  EXPECT_EQ(ride.steerScale, 0.4f);
  EXPECT_EQ(ride.leanSide, 2);
  // Compared with the bike's own answer, not a fixed value, because for a bike the permission
  // follows IsReady(), whereas the plain vehicle above was simply allowed.
  EXPECT_EQ(ride.probesAllowed, bike->IsReady());
  EXPECT_TRUE(parts.SelectionEquals(vehicle, 3));
  EXPECT_FALSE(parts.SelectionEquals(vehicle, 2));
  parts.SetState(vehicle, 12);
  parts.SetFlags(vehicle, 0x20);
  EXPECT_EQ(bike->state, 12);
  EXPECT_EQ(bike->flags, 0x20u);
  parts.Detach(vehicle);
  // The state was 12 just before, so the return to idle can only come from the detach reaching the
  // bike.
  EXPECT_EQ(bike->state, GameVehicle::kIdle) << "the vehicle's own detach ran";
}

TEST(VehicleRiding, RideBlendByImpulseAndState) {
  struct Case {
    const char* name;
    int32_t kind, state;
    uint32_t flags;
    float impulse0, impulse1, distance, length, speed, top, offset, sideZ, climb;
    float b0, b1;
  };
  // The columns b0 and b1 land in layer parameters 1 and 2. In the second tagged impulse row b0 =
  // -0.785 / 1.57 = -0.5 and b1 = -(1 - 4/8) = -0.5. The plain ride gives b0 = (1 - 2/8) / 2 =
  // 0.375, and with a zero length it gives 0 instead of dividing.
  const Case cases[] = {
      // L = clamp(10 - 2, 1, 10) = 8: f = 1 - 4/8, g peaks at 1.57.
      {"impulse, tagged", 1, 4, 0x8, 4.0f, 1.57f, 0, 0, 0, 10.0f, 2.0f, 0, 0, 1.0f, -0.5f},
      {"impulse to the other side", 1, 4, 0x8, 4.0f, -0.785f, 0, 0, 0, 10.0f, 2.0f, 0, 0, -0.5f, -0.5f},
      {"impulse, plain kind", 0, 4, 0x8, 4.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0.0f, -1.0f},
      {"plain ride", 0, 4, 0, 0, 0, 2.0f, 8.0f, 0, 0, 0, 0, 0, 0.375f, 0.0f},
      {"plain ride without length", 0, 6, 0, 0, 0, 2.0f, 0.0f, 0, 0, 0, 0, 0, 0.0f, 0.0f},
      {"tagged, delayed flag", 1, 6, 0x4000000, 0, 0, 4.0f, 8.0f, 0, 0, 0, 0, 0, -0.5f, 0.0f},
      {"tagged, lean and speed", 1, 9, 0, 0, 0, 0, 0, -5.0f, 10.0f, 0, 0.5f, 3.0f, 0.99f, 0.7f},
      {"other kind", 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 3.0f, 0.0f, 0.0f},
      {"other state", 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 3.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps the rider step count at one and prevents impulses or flags from
    // reaching the next row.
    RideRig rig;
    rig.Ride();
    VehicleRideRecord& bike = rig.Bike();
    bike.kindWord = c.kind;
    bike.vehicle.state = c.state;
    bike.vehicle.flags = c.flags;
    bike.rideImpulses[0] = c.impulse0;
    bike.rideImpulses[1] = c.impulse1;
    bike.rideDistance = c.distance;
    bike.rideLength = c.length;
    bike.rideSpeed = c.speed;
    bike.topSpeed = c.top;
    bike.recordOffset = c.offset;
    bike.sideAxisZ = c.sideZ;
    bike.bodyVelocityZ = c.climb;
    test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
    // No row expects 7, so the rows with an unhandled kind or state prove that zeros are written
    // there and the old blend is not kept.
    layer.parameters[1] = layer.parameters[2] = 7.0f;
    Vehicle_RideBlend(rig.sc);
    EXPECT_NEAR(layer.parameters[1], c.b0, 1e-5f) << c.name;
    EXPECT_NEAR(layer.parameters[2], c.b1, 1e-5f) << c.name;
    // An impulse is consumed in the one step; every step ends with the vehicle's rider step.
    EXPECT_EQ(bike.rideImpulses[0], (c.flags & 0x8) != 0 ? 0.0f : c.impulse0) << c.name;
    // Bit 0x8 marks a pending impulse. Both parts are cleared in the step that uses them, so the
    // same impulse is not blended again on the next step.
    EXPECT_EQ(bike.rideImpulses[1], (c.flags & 0x8) != 0 ? 0.0f : c.impulse1) << c.name;
    EXPECT_EQ(rig.parts.riderSteps.size(), 1u) << c.name;
  }
}

TEST(VehicleRiding, RideBlendStandingMirrorAndMeleeLock) {
  RideRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  // Riding nothing: no blend and no step.
  layer.parameters[1] = 7.0f;
  Vehicle_RideBlend(rig.sc);
  EXPECT_EQ(layer.parameters[1], 7.0f);
  EXPECT_TRUE(rig.parts.riderSteps.empty());

  rig.Ride();
  rig.Bike().vehicle.state = 2;
  // The zero distance comes first and raises the mirror request, then the distance of 3 has to
  // take it down again, so both directions are seen to be written. The blends are zero either way.
  for (const float distance : {0.0f, 3.0f}) {
    rig.Bike().rideDistance = distance;
    layer.parameters[1] = layer.parameters[2] = 7.0f;
    Vehicle_RideBlend(rig.sc);
    EXPECT_EQ(layer.flag20, distance <= 0.0f) << distance;
    EXPECT_EQ(layer.parameters[1], 0.0f);
    EXPECT_EQ(layer.parameters[2], 0.0f);
  }

  // Her melee lock over a vehicle that asks the second layer for it leaves the blends alone.
  ASSERT_NE(rig.player->combat, nullptr);
  rig.player->combat->flags |= 0x200;
  rig.Bike().targetingFlag = true;
  // State 7 is included because without the lock it would write zeros, as the blend table shows.
  // The 7.0 left in both parameters therefore means the step skipped the write.
  for (const int32_t state : {4, 7}) {
    rig.Bike().vehicle.state = state;
    layer.parameters[1] = layer.parameters[2] = 7.0f;
    Vehicle_RideBlend(rig.sc);
    EXPECT_EQ(layer.parameters[1], 7.0f) << state;
    EXPECT_EQ(layer.parameters[2], 7.0f) << state;
  }

  // Entry 331 installs the ride step as the state's callback.
  EXPECT_EQ(test_activities::BoundHandler(0, 331, test_activities::Role::kEnter), &Vehicle_RideBlend_Install);
  EXPECT_EQ(test_activities::BoundHandler(0, 331, test_activities::Role::kContinue), &Vehicle_RideBlend_Install);
  rig.Bike().vehicle.state = 9;
  rig.Bike().kindWord = 0;
  rig.Bike().rideDistance = 0.0f;
  rig.Bike().rideLength = 1.0f;
  // Only the combat bit is dropped while the vehicle's targeting flag stays set, so the blend
  // coming back shows that the lock needs both.
  rig.player->combat->flags &= ~0x200u;
  Vehicle_RideBlend_Install(rig.sc);
  // Installing only registers the step; the blend changes when the callback runs. With distance 0
  // and length 1 the plain ride gives (1 - 0/1) / 2 = 0.5.
  rig.sc->RunStateCallback();
  EXPECT_NEAR(layer.parameters[1], 0.5f, 1e-6f);
}

// The ride step sets the ride-impulse flag and the flag beside it from entries 620 and 621
// each time it runs, keeping the other bits; the blend then reads the impulse.
TEST(VehicleRiding, TheRideStepTakesItsTwoFlagsFromEntries620And621) {
  struct Case {
    bool impulse, second;
    uint32_t flags;
  };
  const Case cases[] = {{false, false, 0x20}, {true, false, 0x28}, {false, true, 0x30}, {true, true, 0x38}};
  for (const Case& c : cases) {
    RideRig rig;
    rig.Ride();
    // Starts with both flags up and an unrelated bit: 0x38 is 0x20 + 0x10 + 0x8. Entry 620 decides
    // 0x8 and entry 621 decides 0x10, so with neither set the step must clear both and leave 0x20.
    rig.Bike().vehicle.flags = 0x38;
    rig.Bike().rideImpulses[0] = 4.0f;
    if (c.impulse) rig.SetBool(620, true);
    if (c.second) rig.SetBool(621, true);
    Vehicle_RideBlend_Install(rig.sc);
    rig.sc->RunStateCallback();
    EXPECT_EQ(rig.Bike().vehicle.flags, c.flags) << c.impulse << c.second;
    // The flag is refreshed before the blend reads it. With entry 620 unset, the stale 0x8 from
    // the setup is gone by then and the impulse of 4 stays unused.
    EXPECT_EQ(rig.Bike().rideImpulses[0], c.impulse ? 0.0f : 4.0f) << "the blend consumes an impulse it is told of";
    EXPECT_EQ(rig.parts.riderSteps.size(), 1u);
  }
}


// The ride step's vehicle event: her instance hears "vehicle_ready" on the first step of each
// run in which the vehicle she rides allows it, and again after a ride state is entered anew.
TEST(VehicleRiding, TheVehicleEventIsHeardOncePerRunTheVehicleAllows) {
  struct Step {
    enum Kind { kAllowed, kRefused, kGetsOff, kEntersAgain } kind;
    int heard;  ///< events heard so far
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // A refusal ends a run, so the next allowed step is heard again and the count goes from 1 to 2.
  // Staying allowed adds nothing after the first step.
  const Case cases[] = {
      {"held while allowed", {{Step::kAllowed, 1}, {Step::kAllowed, 1}, {Step::kAllowed, 1}}},
      {"refused, then allowed", {{Step::kRefused, 0}, {Step::kAllowed, 1}, {Step::kRefused, 1}, {Step::kAllowed, 2}}},
      {"riding nothing", {{Step::kGetsOff, 0}, {Step::kAllowed, 1}}},
      {"a ride state again", {{Step::kAllowed, 1}, {Step::kEntersAgain, 1}, {Step::kAllowed, 2}}},
  };
  for (const Case& c : cases) {
    RideRig rig;
    test_activities::Heard ready("vehicle_ready", *rig.hero);
    rig.Ride();
    Vehicle_RideBlend_Install(rig.sc);
    for (const Step& step : c.steps) {
      // Links her again at the start of every step, which undoes an earlier step that took her off
      // the vehicle.
      rig.Ride();
      // The event follows the same permission that the side probes use. Every kind of step except
      // the refusal leaves it granted.
      rig.Bike().probesAllowed = step.kind != Step::kRefused;
      if (step.kind == Step::kGetsOff) rig.player->riddenVehicle = {0, 0};
      if (step.kind == Step::kEntersAgain) {
        // Entering anew only installs the callback and runs no step, so the count stays at 1 here.
        // The event is heard on the next step, although the vehicle never stopped allowing it.
        Vehicle_RideBlend_Install(rig.sc);
      } else {
        rig.sc->RunStateCallback();
      }
      EXPECT_EQ(ready.count, step.heard) << c.what << " at step " << (&step - c.steps.data());
    }
  }
}

}  // namespace vehicle_riding_test
