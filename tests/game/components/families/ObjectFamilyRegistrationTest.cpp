// The game's registration of its object families over the engine's: the hooks, the records
// bound in order (family 2 registered again), the named slots after the engine's, and what
// the hooks do for an instance between its birth and its removal; and the post-physics queue's
// 128 handles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/damage/FlammableState.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceLateLists.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/families/FamilyMessages.h"
#include "game/components/families/FamilySettle.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/families/ObjectFamilyRegistration.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/PhysicsFamilyRegistration.h"
#include "game/physics/families/reactions/ExplosionParts.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"
#include "game/physics/families/thrown/CarriedItemParts.h"
#include "game/physics/families/thrown/ThrowParts.h"
#include "game/physics/families/thrown/ThrownObjectParts.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "game/physics/families/water/WaterVolumeParts.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace object_family_registration_test {

// Sets up a reduced engine state of three families and four named slots, runs the game's
// registration over it, and checks both what is bound and how the bound hooks treat instances. The
// empty routines serve as recognisable addresses: finding one in a record afterwards shows that
// the engine's word was kept. Other routines note their calls in globals, which the set-up resets.
// The registry and the service slots are shared by the whole program, so the fixture clears the
// one and restores the other around each test. The last test runs the post-physics queue at its
// limit.
void EngineCompositeInit(Instance*, void*) {}
void EngineCompositeProcess(Instance*, void*) {}
void EngineInputMessage(Instance*, uint32_t, const void*) {}

// What a family routine saw of the being-removed flag, call by call.
std::vector<bool> g_removingSeen;
// Bound below as both birth and removal, so one list holds the two calls in order and the flag is
// what tells them apart.
void InitOrTeardown(Instance* instance, void*) {
  g_removingSeen.push_back((GetObjectComponent(instance)->stateFlags & ObjectComponent::kBeingRemoved) != 0);
}

uint32_t g_postPhysicsCalls = 0;
void CountPostPhysics(Instance*, void*) { ++g_postPhysicsCalls; }

// These take slots 0 to 3, so the game's own names are expected from slot 4 on.
constexpr const char* kEngineSlots[] = {"waterfx", "fx_weather", "particle", "generalbank"};

// The engine's registration as the instance system's start-up leaves it before the game's.
class ObjectFamilyRegistrationTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearObjectFamilies();
    ClearNamedObjects();
    RegisterObjectFamily(0, ObjectFamilyHandlers{});
    ObjectFamilyHandlers composite;
    composite.birth = composite.removal = &EngineCompositeInit;
    composite.update = &EngineCompositeProcess;
    RegisterObjectFamily(2, composite);
    ObjectFamilyHandlers input;
    // Of the three engine families only this one has a message routine, which lets a test tell a
    // kept routine from the game's forwarder.
    input.message = &EngineInputMessage;
    RegisterObjectFamily(24, input);
    for (const char* name : kEngineSlots) AddNamedObject(name);
    g_removingSeen.clear();
    g_postPhysicsCalls = 0;
  }
  void TearDown() override {
    // Instances go while the hooks are still bound, because the removal hook is what frees their
    // game data.
    RemoveAllInstances();
    ClearObjectFamilies();
    ClearNamedObjects();  // the hooks too
    SetFlammableStateCreator(nullptr);
  }
  ::test::FamilyScene scene_;
  // The registration installs the game's parts for good; the tests that follow get back
  // the services they had.
  ScopedService<FamilyGameParts> keepFamilyParts_{FamilyGamePartsSlot(), FamilyGamePartsSlot().Get()};
  ScopedService<PortableRules> keepPortableRules_{PortableRulesSlot(), PortableRulesSlot().Get()};
  ScopedService<CarriedItemParts> keepCarriedItems_{CarriedItemPartsSlot(), CarriedItemPartsSlot().Get()};
  ScopedService<ExplosionParts> keepExplosions_{ExplosionPartsSlot(), ExplosionPartsSlot().Get()};
  ScopedService<ThrowParts> keepThrow_{ThrowPartsSlot(), ThrowPartsSlot().Get()};
  ScopedService<RigidBodyAtomParts> keepAtoms_{RigidBodyAtomPartsSlot(), RigidBodyAtomPartsSlot().Get()};
  ScopedService<FlammableParts> keepFlammable_{FlammablePartsSlot(), FlammablePartsSlot().Get()};
  ScopedService<WaterVolumeParts> keepWater_{WaterVolumePartsSlot(), WaterVolumePartsSlot().Get()};
  ScopedService<ProjectileObjectParts> keepProjectiles_{ProjectileObjectPartsSlot(), ProjectileObjectPartsSlot().Get()};
  ScopedService<ThrownObjectParts> keepThrown_{ThrownObjectPartsSlot(), ThrownObjectPartsSlot().Get()};
  ScopedService<VehicleParts> keepVehicles_{VehiclePartsSlot(), VehiclePartsSlot().Get()};
};

TEST_F(ObjectFamilyRegistrationTest, BindsTheHooksEveryGameFamilyInOrderAndTheSlotsAfterTheEngines) {
  const ObjectFamilyRegistration done = RegisterObjectFamilies();
  const ObjectRegistry& registry = GetObjectRegistry();
  EXPECT_EQ(registry.preBirthHook, &GameInstanceBirthStart);
  EXPECT_EQ(registry.postBirthHook, &GameInstanceBirthEnd);
  EXPECT_EQ(registry.removalHook, &GameInstanceRemove);
  EXPECT_EQ(done.familiesBound, kGameObjectFamilyCount);
  // Families 2 and 24 were registered before and are bound again instead of being added, so only
  // family 0 comes on top of the game's count.
  EXPECT_EQ(GetObjectFamilyCount(), kGameObjectFamilyCount + 1) << "the engine's family 0 beside the game's";
  for (const uint32_t id : kGameObjectFamilies) {
    const ObjectFamilyHandlers* record = FindObjectFamily(id);
    ASSERT_NE(record, nullptr) << id;
    EXPECT_EQ(record->spare, 0u) << id;
    // These two have message words unlike the rest, and each is checked by itself further down.
    if (id == 130 || id == 24) continue;
    // For the five ids named here any message routine passes; of these, only family 50's is pinned
    // down below.
    EXPECT_TRUE(record->message == &ForwardFamilyEvent || id == 50 || id == 29 || id == 31 || id == 33 || id == 34)
        << id << ": the shared forwarder unless the physics components gave their own";
  }
  for (const uint32_t id : {5u, 6u, 30u, 33u, 35u, 36u, 42u, 50u})
    EXPECT_EQ(FindObjectFamily(id)->lateUpdate, &SettleOnGroundAfterPhysics) << id << " settles after physics";
  // The counterpart of the list above: giving the settling routine to each family alike would fail
  // here.
  for (const uint32_t id : {130u, 2u, 24u, 31u, 44u, 45u, 46u, 47u, 59u})
    EXPECT_NE(FindObjectFamily(id)->lateUpdate, &SettleOnGroundAfterPhysics) << id;
  EXPECT_EQ(FindObjectFamily(130)->message, nullptr) << "the player's own routine is not bound yet";
  EXPECT_EQ(FindObjectFamily(24)->message, &EngineInputMessage) << "family 24 keeps its own";
  EXPECT_EQ(FindObjectFamily(50)->message, &PortableFamilyMessage);
  EXPECT_EQ(GetObjectFamilyRegistration().familiesBound, done.familiesBound);
  // Four engine slots and the game's four make eight. This has to hold before the loop, which
  // reads the table at 4 + i.
  ASSERT_EQ(GetNamedObjectCount(), 8u);
  for (uint32_t i = 0; i < kGameNamedSlotCount; ++i) {
    EXPECT_EQ(done.namedSlots[i], 4 + i);
    EXPECT_STREQ(registry.named[4 + i].name, kGameNamedSlots[i]);
  }
}

TEST_F(ObjectFamilyRegistrationTest, FamilyTwoRegisteredAgainCarriesTheGamesRecordIntoItsInstances) {
  RegisterObjectFamilies();
  const ObjectFamilyHandlers* composite = FindObjectFamily(2);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->message, &ForwardFamilyEvent) << "the game's word replaces the engine's null one";
  EXPECT_EQ(composite->birth, &EngineCompositeInit) << "words the game does not bind yet stay";
  EXPECT_EQ(composite->update, &EngineCompositeProcess);
  Instance& born = scene_.world.Add(7);
  ObjectComponent& object = *GetObjectComponent(&born);
  // The instance takes its handlers at this call, so installing after the second registration must
  // yield the game's message routine.
  object.InstallFamilyHandlers(2);
  EXPECT_EQ(object.handlers.message, &ForwardFamilyEvent);
  EXPECT_EQ(object.familyId, 2u);
}

TEST_F(ObjectFamilyRegistrationTest, OneRoutineForInitAndTeardownSeesFlag10OnlyOnTheRemovalCall) {
  RegisterObjectFamilies();
  ObjectFamilyHandlers crate;
  crate.birth = crate.removal = &InitOrTeardown;
  // Registered after the game's families, so the recording routine takes over birth and removal
  // for family 6.
  RegisterObjectFamily(6, crate);
  // The birth finds the family through this tag, whose 6 is the id registered just above.
  const ObjectFamilyTag tag = {0, 6, ObjectFamilyTag::kTag};
  ObjectData data;
  data.familyRecord = &tag;
  // This header flag is what leads to kGameFlag8 being set on the instance, as checked after the
  // birth.
  data.headerFlags = kObjectSetsGameFlag8;
  // Taking the count also resets it, so the 1 expected below is this birth alone.
  TakeInstancesSetUp();
  Instance* instance = BirthObjectInstanceAt(1, {}, {}, nullptr, &data, 0, false, false, nullptr);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(g_removingSeen, (std::vector<bool>{false}));
  EXPECT_NE(GetObjectComponent(instance)->stateFlags & ObjectComponent::kRunsOnRemove, 0u) << "initialised";
  ASSERT_NE(FindGameInstanceData(*instance), nullptr);
  EXPECT_EQ(FindGameInstanceData(*instance)->skinOverlay, nullptr);
  EXPECT_NE(GameFlagComponent::GetFlags(instance->gameFlags) & kGameFlag8, 0u);
  EXPECT_EQ(TakeInstancesSetUp(), 1u);
  RemoveInstance(*instance, RemovalKind::kGone, true);
  EXPECT_EQ(g_removingSeen, (std::vector<bool>{false, true}));
}

TEST_F(ObjectFamilyRegistrationTest, TheEndHookFreesTheDelayedCommandsOfTheStateTheInitMade) {
  RegisterObjectFamilies();
  Instance& crate = scene_.AddFamilyInstance(8);
  FamilyState& state = ::test::FamilyScene::State(crate);
  // One timer is marked as in use so that the hook has something to free; the loop then checks the
  // whole array, not just entry 3.
  state.commandTimers[3].index = 2;
  GameInstanceBirthEnd(&crate, nullptr);
  for (const FamilyCommandTimer& timer : state.commandTimers) EXPECT_EQ(timer.index, FamilyCommandTimer::kFree);
  // Called first without the flag to show that the data survives, then again with it to show the
  // same call freeing the data.
  GameInstanceRemove(&crate, nullptr);
  EXPECT_NE(FindGameInstanceData(crate), nullptr) << "the removal hook acts only with flag 0x10";
  GetObjectComponent(&crate)->stateFlags |= ObjectComponent::kBeingRemoved;
  GameInstanceRemove(&crate, nullptr);
  EXPECT_EQ(FindGameInstanceData(crate), nullptr);
}

TEST_F(ObjectFamilyRegistrationTest, The129thPostPhysicsCandidateWaitsAndARemovedOneIsSkipped) {
  std::vector<Instance*> candidates;
  // One instance more than the queue has places: 129 candidates for 128 handles.
  for (uint32_t i = 0; i < kLateListCapacity + 1; ++i) {
    Instance& instance = scene_.world.Add(1000 + i);
    GetObjectComponent(&instance)->handlers.lateUpdate = &CountPostPhysics;
    candidates.push_back(&instance);
  }
  LateInstanceList& queue = LateUpdateList();
  // The queue is shared by the whole program, so entries left from elsewhere would take up places
  // and spoil the count.
  queue.Clear();
  for (uint32_t i = 0; i < kLateListCapacity; ++i) EXPECT_TRUE(queue.Append(candidates[i]->handle)) << i;
  EXPECT_FALSE(queue.Append(candidates.back()->handle)) << "the 129th is not queued this frame";
  // Removed after it was queued. The queue holds handles, not pointers, so the run can find that
  // this one no longer leads to a live instance.
  RemoveInstance(*candidates[5], RemovalKind::kGone, true);
  RunLateInstanceUpdates();
  // 128 were queued and one of them was removed, which leaves 127 calls; the 129th was refused and
  // adds none. The run empties the queue, the skipped handle included.
  EXPECT_EQ(g_postPhysicsCalls, kLateListCapacity - 1);
  EXPECT_EQ(queue.count, 0u);
}

}  // namespace object_family_registration_test
}  // namespace zyn
