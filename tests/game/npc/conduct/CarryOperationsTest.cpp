// The NPC's carrying itself: the throw's aim (at the target within 30 degrees, along the cone's
// edge beyond it, straight ahead without a target, raised by half the distance), its speed at
// both range ends, its direction when the aim and the body coincide; the carry state (the
// carry value published, the interaction's assignments made while held and undone on letting
// go); the pickup into the hand and the hold lost to another holder; the throw's release; the
// target's leave to have things thrown at it (its alliance in a session, its object count, its
// conditions on the thrower, the object it names); the leave to attack from range (a kind
// the NPC may not use only against a player from cover);
// and the attacking state switched on twice.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/interact/AttackInteraction.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcData.h"
#include "game/npc/conduct/CarryThrowAim.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/conduct/CarryFixture.h"
#include "tests/game/npc/conduct/ConductFixture.h"
#include "tests/game/npc/conductor/ConductorFixture.h"
#include "tests/support/InstanceVariableTables.h"

namespace test {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr char kCarryingCrate[] = "npc_carries_crate";
constexpr char kHeldObject[] = "npc_heldobject";

TEST(ThrowAimTest, ATargetOutsideThirtyDegreesIsThrownAtAlongTheConesEdge) {
  const zyn::Vector3 npc = {0.0f, 0.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    float targetDegrees;   // the target's bearing from the facing (heading 0 faces -y)
    float expectDegrees;   // the bearing the aim point lies at
  };
  const Case cases[] = {
      {"within the cone", 10.0f, 10.0f},
      {"at its edge", 30.0f, 30.0f},
      {"40 degrees to the right", 40.0f, 30.0f},
      {"40 degrees to the left", -40.0f, -30.0f},
      {"behind", 170.0f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float a = c.targetDegrees * kDegrees;
    const zyn::Vector3 target = {500.0f * zyn::Sin(a), -500.0f * zyn::Cos(a), 0.0f, 0.0f};
    const ThrowAim aim = AimThrow(npc, 0.0f, &target, a, npc, 1200.0f);
    EXPECT_NEAR(aim.distance, 500.0f, 1e-3f);
    const float e = c.expectDegrees * kDegrees;
    EXPECT_NEAR(aim.point.x, 500.0f * zyn::Sin(e), 0.05f);
    EXPECT_NEAR(aim.point.y, -500.0f * zyn::Cos(e), 0.05f);
    EXPECT_NEAR(aim.point.z, 250.0f, 1e-3f) << "raised by half the distance";
  }
}

TEST(ThrowAimTest, WithoutATargetTheObjectFliesTheFarRangeStraightAheadAndHalfAsHigh) {
  const zyn::Vector3 npc = {100.0f, 0.0f, 10.0f, 0.0f};
  const float heading = 90.0f * kDegrees;  // facing +x
  const ThrowAim aim = AimThrow(npc, heading, nullptr, 0.0f, npc, 1200.0f);
  EXPECT_FLOAT_EQ(aim.distance, 1200.0f);
  EXPECT_NEAR(aim.point.x, 1300.0f, 0.05f);
  EXPECT_NEAR(aim.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(aim.point.z, 610.0f, 1e-3f);
}

TEST(ThrowAimTest, TheSpeedIsTheNearOneUpToTheNearRangeAndTheFarOneFromTheFarRange) {
  EXPECT_FLOAT_EQ(ThrowSpeedAt(200.0f, 200.0f, 1000.0f, 10.0f, 30.0f), 10.0f);
  EXPECT_FLOAT_EQ(ThrowSpeedAt(1000.0f, 200.0f, 1000.0f, 10.0f, 30.0f), 30.0f);
  EXPECT_FLOAT_EQ(ThrowSpeedAt(600.0f, 200.0f, 1000.0f, 10.0f, 30.0f), 20.0f);
  EXPECT_FLOAT_EQ(ThrowSpeedAt(5.0f, 0.0f, 0.0f, 10.0f, 30.0f), 30.0f) << "one range: no division by zero";
}

TEST(ThrowAimTest, AnAimOnTheBodyItselfThrowsAlongTheFallback) {
  const zyn::Vector3 at = {3.0f, 4.0f, 5.0f, 0.0f};
  const zyn::Vector3 forward = {0.0f, -1.0f, 0.0f, 0.0f};
  const zyn::Vector3 same = ThrowDirection(at, at, forward);
  EXPECT_FLOAT_EQ(same.y, -1.0f);
  EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.z));
  const zyn::Vector3 up = ThrowDirection({3.0f, 4.0f, 9.0f, 0.0f}, at, forward);
  EXPECT_FLOAT_EQ(up.z, 1.0f);
}

// Loaded data keeps 32-bit references: the assignment lives in the program's static data.
zyn::StoredVariableAssignment gCarryingAssignment;

class CarryOperationsTest : public ConductTest {
 public:
  CarryOperationsTest() {
    MakeCrateRecord();
    gCarryingAssignment = {};
    gCarryingAssignment.name = kCarryingCrate;
    gCarryingAssignment.scope = zyn::VariableRef::kInstance;
    gCarryingAssignment.kind = zyn::VariableAssignment::kBool;
    gCarryingAssignment.value.byte = 1;
    Crate().carryValue = 2.5f;
    Crate().assignmentCount = 1;
    Crate().assignments = &gCarryingAssignment;
    crate = &world.AddInstance(40, {0.0f, -60.0f, 0.0f, 0.0f});
    family.carriable.insert(crate);
  }
  ~CarryOperationsTest() override {
    action.reset();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");  // the links the pickups made
  }
  bool Carrying() const { return zyn::VariableRef(npc->instance->handle, kCarryingCrate).GetBool() != 0; }
  float HeldValue() const { return zyn::VariableRef(npc->instance->handle, kHeldObject).GetFloat(); }
  /// The crate named and taken into the hand, as the pickup does on its cue.
  void PickUpCrate() {
    carry.SetCarriedObject(*npc, crate);
    carry.PickUpObject(*npc, *crate);
  }

  // Each case's own variables: the world reuses the NPC's handle, and a crate left held by one
  // case would otherwise still be carried at the start of the next.
  InstanceVariableTables variables;
  zyn::ScopedService<zyn::VariableOwners> useVariables{zyn::VariableOwnersSlot(), variables};
  CrateFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  NpcCarryOperations& carry = NpcCarryOperationsInstance();
  zyn::ScopedService<NpcCarriedObjects> useDropSteps{NpcCarriedObjectsSlot(), carry};  // as the game installs them
  zyn::Instance* crate = nullptr;
};

TEST_F(CarryOperationsTest, ANamedObjectIsNotHeldUntilItIsInTheHand) {
  carry.SetCarriedObject(*npc, crate);
  EXPECT_EQ(carry.CarriedObject(*npc), nullptr) << "named, not yet in its hands";
  EXPECT_FALSE(carry.CarryReady(*npc));
  EXPECT_FALSE(Carrying());
  carry.PickUpObject(*npc, *crate);
  EXPECT_EQ(carry.CarriedObject(*npc), crate);
  EXPECT_EQ(zyn::HierarchyParentOf(crate), npc->instance) << "it hangs from the NPC's hand";
  EXPECT_TRUE(carry.CarryReady(*npc));
  EXPECT_TRUE(Carrying()) << "the carry interaction's assignment is made while it is held";
  EXPECT_FLOAT_EQ(HeldValue(), 2.5f);
  carry.PickUpObject(*npc, *crate);
  EXPECT_TRUE(npc->carriesAttached) << "a second cue changes nothing";
}

TEST_F(CarryOperationsTest, AnObjectTakenFromItsHandsIsAnsweredOnceThenLetGo) {
  PickUpCrate();
  zyn::HierarchyComponent::Of(crate)->Detach();  // someone else took it
  EXPECT_EQ(carry.CarriedObject(*npc), crate) << "still answered this once";
  EXPECT_EQ(carry.CarriedObject(*npc), nullptr);
  EXPECT_FALSE(Carrying()) << "the assignment is undone as it lets go";
  EXPECT_FLOAT_EQ(HeldValue(), 0.0f);
}

TEST_F(CarryOperationsTest, ADropEndsTheCarryStateAndDetachesTheObject) {
  PickUpCrate();
  npc->DropCarriedObject();
  EXPECT_EQ(zyn::HierarchyParentOf(crate), nullptr);
  EXPECT_FALSE(npc->carriesAttached);
  EXPECT_FALSE(Carrying());
  EXPECT_FLOAT_EQ(HeldValue(), 0.0f);
}

TEST_F(CarryOperationsTest, TheThrowReleasesTheObjectWhereItHangs) {
  PickUpCrate();
  npc->throwReleaseDue = true;
  carry.ThrowCarriedObject(*npc);
  EXPECT_FALSE(npc->throwReleaseDue);
  EXPECT_EQ(zyn::GetInstance(npc->carriedObject), nullptr);
  EXPECT_EQ(zyn::HierarchyParentOf(crate), nullptr) << "out of the hand";
  EXPECT_FALSE(Carrying());
  EXPECT_FLOAT_EQ(HeldValue(), 0.0f);
  carry.ThrowCarriedObject(*npc);  // nothing left to throw
  EXPECT_EQ(zyn::GetInstance(npc->carriedObject), nullptr);
}

TEST_F(CarryOperationsTest, TheLeaveToAttackFromRangeIsRefusedWhileCarryingAndWaivedWithoutTheConductor) {
  EXPECT_TRUE(carry.MayAttackFromRange(*npc, *subject, 3, 800.0f, false, true));
  PickUpCrate();
  EXPECT_FALSE(carry.MayAttackFromRange(*npc, *subject, 3, 800.0f, false, true)) << "its hands are full";
}

TEST_F(CarryOperationsTest, AKindTheNpcMayNotUseBarsTheAttackUnlessItShootsAtAPlayerFromCover) {
  packer::ConductorSettingsSource source = Channels();
  source.channels.push_back({7, CooldownChannelDef::kRefused, 0.0f, 0.0f, {}});
  const PackedConductorSettings settings(source);
  settings.MakeCurrent();
  const uint16_t plainFlags = subject->flags;
  struct Case {
    const char* what;
    int32_t kind;
    bool player, inCover, allowed;
  };
  const Case cases[] = {
      {"an open kind", 4, false, false, true},
      {"a refused kind", 7, false, false, false},
      {"a refused kind from cover", 7, false, true, false},
      {"a refused kind on a player", 7, true, false, false},
      {"a refused kind on a player from cover", 7, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    subject->flags = c.player ? static_cast<uint16_t>(plainFlags | zyn::Instance::kPlayerFlag) : plainFlags;
    npc->inCover = c.inCover;
    EXPECT_EQ(carry.MayAttackFromRange(*npc, *subject, c.kind, 800.0f, false, true), c.allowed);
  }
  subject->flags = plainFlags;
  npc->inCover = false;
  EXPECT_TRUE(carry.MayAttackFromRange(*npc, *subject, 4, 800.0f, false, false)) << "the conductor's leave asked";
  EXPECT_FALSE(carry.MayAttackFromRange(*npc, *subject, 7, 800.0f, false, false));
  BattleConductor::Get().Reset();
}

// The thrower must have its "npc_may_throw" set (static data: a 32-bit reference to it).
constexpr char kMayThrow[] = "npc_may_throw";
constexpr char kThrowVariable[] = "npc_throw_this";
zyn::StoredUseCondition gThrowerCondition;

TEST_F(CarryOperationsTest, ATargetsAttackInteractionSaysWhetherAndWhatMayBeThrownAtIt) {
  zyn::Instance* found = crate;  // what the search leaves alone stays
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, &found)) << "no attack interaction";
  EXPECT_EQ(found, crate);
  MakePostRecord(kPostTakesThrows);
  family.posts.insert(subject);
  auto& attack = reinterpret_cast<zyn::AttackInteraction&>(gPostRecord);
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, &found)) << "it asks for no object: any will do";
  EXPECT_EQ(found, crate) << "and none is named";

  gThrowerCondition = {};
  gThrowerCondition.name = kMayThrow;
  gThrowerCondition.scope = zyn::VariableRef::kInstance;
  gThrowerCondition.kind = zyn::VariableCondition::kBool;
  gThrowerCondition.op = zyn::VariableCondition::kEqual;
  gThrowerCondition.value.byte = 1;
  attack.throwObjectCount = 1;
  attack.throwConditionCount = 1;
  attack.throwConditions = &gThrowerCondition;
  attack.throwVariable = kThrowVariable;
  EXPECT_FALSE(carry.FindThrowObject(*npc, *subject, nullptr)) << "the thrower does not meet the condition";
  zyn::VariableRef(npc->instance->handle, kMayThrow).SetBool(1);
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, nullptr)) << "no object asked for";
  EXPECT_FALSE(carry.FindThrowObject(*npc, *subject, &found)) << "no object near it answers to the variable";
  attack.throwObjectCount = 2;
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, nullptr));
  EXPECT_FALSE(carry.FindThrowObject(*npc, *subject, &found)) << "more than one object cannot be looked for";

  attack.throwObjectCount = 0;
  attack.throwAlliance = npc->alliance;
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, nullptr)) << "offline its alliance is not asked";
  StepLog log;
  StationNetwork network{log};
  network.role = NpcNetRole::kHost;
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  EXPECT_FALSE(carry.FindThrowObject(*npc, *subject, nullptr)) << "in a session its own side throws nothing at it";
  attack.throwAlliance = npc->alliance + 1;
  EXPECT_TRUE(carry.FindThrowObject(*npc, *subject, nullptr));
}

TEST_F(CarryOperationsTest, SwitchingTheAttackingStateOnTwiceChangesNothingTheSecondTime) {
  carry.SetAttacking(*npc, 6, subject);
  EXPECT_TRUE(npc->rangedAttacking);
  EXPECT_EQ(npc->rangedAttackKind, 6);
  carry.SetAttacking(*npc, 8, subject);
  EXPECT_EQ(npc->rangedAttackKind, 6) << "already attacking";
  carry.SetAttacking(*npc, 6, nullptr);
  EXPECT_FALSE(npc->rangedAttacking);
  EXPECT_EQ(npc->rangedAttackKind, -1);
}

}  // namespace
}  // namespace test
