// The game's birth and removal steps hold a use of the instance's object for the instance's
// life, so an object nothing else keeps loaded is not unloaded under its instances; removal
// lets go of the instance's script object.
#include "game/shell/objectmodel/GameInstanceSteps.h"

#include <gtest/gtest.h>

#include "engine/fx/ComponentInstanceFades.h"
#include "engine/fx/FXComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/script/ScriptComponent.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/ObjectFixtures.h"

namespace zyn {
namespace {

class GameInstanceStepsTest : public test::ObjectTest {
 protected:
  GameInstanceStepsTest() {
    AddObjectList("1\n1,crate\n");
    ReadObjectList();
    AddObject("crate", ::test::ObjectOf(1));
    InstallGameInstanceSteps();
  }
  ~GameInstanceStepsTest() override {
    InstanceBirthStepsSlot().Install(birthSteps_);
    InstanceRemovalStepsSlot().Install(removalSteps_);
    HardAccessoryServicesSlot().Install(accessories_);
    InstanceFadesSlot().Install(fades_);
  }

  InstanceBirthSteps& birthSteps_ = InstanceBirthStepsSlot().Get();
  InstanceRemovalSteps& removalSteps_ = InstanceRemovalStepsSlot().Get();
  HardAccessoryServices& accessories_ = HardAccessoryServicesSlot().Get();
  InstanceFades& fades_ = InstanceFadesSlot().Get();
};

TEST_F(GameInstanceStepsTest, EachInstanceHoldsAUseOfItsObjectUntilItIsRemoved) {
  LoadObject(1);
  Pump();
  ObjectRecord* record = IsObjectResident(1);
  ASSERT_NE(record, nullptr);
  const int32_t loaded = GetObjectUseCount(record->data);
  Instance first, second, stray;
  first.objectData = second.objectData = &record->facts;
  const ObjectData unfiled;  // object data no record holds takes nothing
  stray.objectData = &unfiled;
  for (Instance* instance : {&first, &second, &stray}) InstanceBirthStepsSlot().Get().TakeObjectUse(*instance);
  EXPECT_EQ(GetObjectUseCount(record->data), loaded + 2);
  ReleaseObject(1);
  ASSERT_EQ(IsObjectResident(1), record) << "the instances keep it loaded";
  for (Instance* instance : {&first, &stray}) InstanceRemovalStepsSlot().Get().ReleaseObject(*instance);
  EXPECT_EQ(GetObjectUseCount(record->data), loaded);
  InstanceRemovalStepsSlot().Get().ReleaseObject(second);
  EXPECT_EQ(FindObjectRecord(1), nullptr) << "the last instance's use was the last";
}

// Placements keep the ids below 0x40000000 (a save files an instance from there up as one no
// placement holds): a generated id never meets a placement's, so neither hides the other in
// the unique-id map.
TEST_F(GameInstanceStepsTest, GeneratedIdsStartAbovePlacementIds) {
  constexpr uint32_t kFirstGenerated = 0x40000000;
  InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
  const uint32_t first = steps.NextGeneratedId();
  EXPECT_GE(first, kFirstGenerated);
  EXPECT_EQ(steps.NextGeneratedId(), first + 1);
  steps.RaiseNextGeneratedId(kFirstGenerated);  // lower: kept
  EXPECT_EQ(steps.NextGeneratedId(), first + 2);
}

TEST_F(GameInstanceStepsTest, RemovalLetsGoOfTheInstancesScriptComponent) {
  ::test::InstanceWorld world;
  Instance& scripted = world.Add(600);
  ASSERT_NE(AddScriptComponent(scripted.handle.slotIndex, scripted.handle.uniqueId), nullptr);
  InstanceRemovalStepsSlot().Get().DestroyComponents(scripted);
  EXPECT_EQ(GetScriptComponent(scripted), nullptr);
}

TEST_F(GameInstanceStepsTest, RemovalDestroysTheRigidBodyComponentSoTheSlotsNextInstanceCanHaveOne) {
  ConstructRigidbodyComponentArray();
  ::test::InstanceWorld world;
  Instance& crate = world.Add(602);
  ASSERT_NE(CreateRigidbodyComponent(crate, nullptr), nullptr);
  const uint32_t slot = crate.handle.slotIndex;
  InstanceRemovalStepsSlot().Get().DestroyComponents(crate);
  EXPECT_EQ(FindRigidbodyComponent(&crate), nullptr);
  EXPECT_EQ(RigidbodyComponentArray().Count(), 0u) << "no component is left for the frame's passes to walk";
  EXPECT_NE(RigidbodyComponentArray().Add(slot, 603, nullptr, nullptr), nullptr) << "the slot takes a new owner";
  ConstructRigidbodyComponentArray();
}

TEST_F(GameInstanceStepsTest, HardAccessoriesAreTheAnimationsAccessorySets) {
  Instance bare;   // no transform, no object data: no accessories (the least services had a placeholder)
  EXPECT_EQ(HardAccessoryServicesSlot().Get().SetUp(bare, nullptr), nullptr);
}

// The removal's component step frees the ballistic record the birth made, with the rest.
TEST_F(GameInstanceStepsTest, RemovalFreesTheBallisticRecord) {
  ::test::InstanceWorld world;
  Instance& thrown = world.Add(600);
  CreateBallisticComponent(thrown);
  InstanceRemovalStepsSlot().Get().DestroyComponents(thrown);
  EXPECT_EQ(thrown.ballistic, nullptr);
}

// Every birth gives the instance its effects component, which the removal takes away so
// the slot's next instance gets one; the instance fades run on it.
TEST_F(GameInstanceStepsTest, BirthMakesTheEffectsComponentAndRemovalDestroysIt) {
  FXComponentTable().Construct("FXComponentArray");
  ::test::InstanceWorld world;
  Instance& spawned = world.Add(601);
  InstanceBirthStepsSlot().Get().CreateSpawnEngineComponents(spawned, 0);
  FXComponent* fx = FXComponent::Of(&spawned);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->instance, &spawned);
  InstanceBirthStepsSlot().Get().CreateSpawnEngineComponents(spawned, 0);  // taken slot: logged, first kept
  EXPECT_EQ(FXComponent::Of(&spawned), fx);
  EXPECT_EQ(FXComponentTable().Count(), 1u);

  EXPECT_EQ(&InstanceFadesSlot().Get(), &ComponentInstanceFades());
  InstanceFadesSlot().Get().FadeOut(spawned, 1.0f);
  EXPECT_EQ(fx->flags & FXComponent::kFading, FXComponent::kFading);
  EXPECT_EQ(CountFadingComponents(), 1u);

  InstanceRemovalStepsSlot().Get().DestroyComponents(spawned);
  EXPECT_EQ(FXComponent::Of(&spawned), nullptr);
  EXPECT_EQ(FXComponentTable().Count(), 0u);
  EXPECT_EQ(CountFadingComponents(), 0u);
}

}  // namespace
}  // namespace zyn
