/*
 * Runs InitInstanceSystem on the live engine and game services and checks what it leaves behind:
 * the instance array, the component arrays, the object families and names, the clocks and the
 * pause manager. Six of the cases go on to birth instances from small locally filled object
 * descriptions, so the steps that start-up installed are judged by their effects. The services are
 * process-wide, so the fixture notes those in place when it is constructed and reinstalls them
 * after the case. Each case calls InitInstanceSystem itself, before its first birth; the last one
 * first dirties some state to see it reset.
 */
#include "game/shell/objectmodel/InitInstanceSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/AnimationPools.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/instance/componentcore/ComponentBlockParts.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/DamageDefinitionWriter.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/physics/JointDefTableWriter.h"
#include "engine/instance/components/BallisticComponent.h"
#include "game/components/DynObj.h"
#include "game/components/SkinOverlay.h"
#include "game/components/families/GameInstanceSetup.h"
#include "game/components/markups/PhysicsMarkupLineParts.h"
#include "game/physics/families/ropes/GameHangingRopeParts.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/InstanceSplineParts.h"
#include "engine/instance/components/uberjoints/UberTrackParts.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/water/WaterVolume.h"
#include "engine/spline/SplineComponent.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/interact/InteractProfileRegistry.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/population/SpawnServices.h"
#include "tests/support/ResidentObject.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/ObjectSources.h"
#include "game/shell/timing/TimeScaleManager.h"

namespace zyn {
namespace {

// The saving is done by the member initialisers at the bottom. They run at construction, before
// SetUp and before a case can call InitInstanceSystem, so they see the services as they were. A
// slot that InitInstanceSystem replaces needs both a member here and an Install in TearDown, or
// the replacement leaks into later tests.
class InitInstanceSystemTest : public testing::Test {
 protected:
  // Clears the registries before each case because some cases compare complete lists and exact
  // counts, which a leftover array, family or name would upset.
  void SetUp() override {
    ClearComponentArrays();
    ForgetFamiliesAndNames();
    PauseManager::Destroy();
    ResetGameFlowState();
  }
  void TearDown() override {
    // Goes first, while the slots still hold the services the instances were born under and the
    // component arrays still stand. It also covers a case that a failed ASSERT ended before its
    // own RemoveAllInstances.
    FreeAllInstances();
    // The callbacks are set to null rather than to a remembered value, as is the flag component
    // creator below; the fixture keeps no member for either.
    SetGameExtendedStateCallbacks(nullptr, nullptr);
    InstanceBirthStepsSlot().Install(birthSteps_);
    SetGameFlagComponentCreator(nullptr);
    InstanceRemovalStepsSlot().Install(removalSteps_);
    ComponentBlockPartsSlot().Install(componentParts_);
    HealthForwardingSlot().Install(healthForwarding_);
    InstanceSplinePartsSlot().Install(splineParts_);
    UberTrackPartsSlot().Install(trackParts_);
    SplineComponentPartsSlot().Install(splineComponentParts_);
    RenderNeighbourSlot().Install(render_);
    MarkupLinePartsSlot().Install(lineParts_);
    HangingRopePartsSlot().Install(ropeParts_);
    GlobalRandom() = savedRandom_;  // the instance array drew its first id from it
    // The same clearing as in SetUp, repeated so that tests outside this fixture, which never run
    // that SetUp, do not inherit the registries.
    ClearComponentArrays();
    ForgetFamiliesAndNames();
    PauseManager::Destroy();
    VNMarkupManager::Destroy();
  }

  // Shared by SetUp and TearDown so that families and names are dropped together; the family case
  // expects an exact number of families and an exact list of names.
  static void ForgetFamiliesAndNames() {
    ClearObjectFamilies();
    ClearNamedObjects();
  }

  // A copy, unlike the references below: draws made during the case advance the global generator
  // and leave this one untouched, so assigning it back rewinds the sequence.
  Random savedRandom_ = GlobalRandom();
  // Each reference names the service object itself, not the slot, so installing another service
  // during the case does not change what it refers to. That object has to outlive the case.
  InstanceBirthSteps& birthSteps_ = InstanceBirthStepsSlot().Get();
  InstanceRemovalSteps& removalSteps_ = InstanceRemovalStepsSlot().Get();
  ComponentBlockParts& componentParts_ = ComponentBlockPartsSlot().Get();
  HealthForwarding& healthForwarding_ = HealthForwardingSlot().Get();
  InstanceSplineParts& splineParts_ = InstanceSplinePartsSlot().Get();
  UberTrackParts& trackParts_ = UberTrackPartsSlot().Get();
  SplineComponentParts& splineComponentParts_ = SplineComponentPartsSlot().Get();
  RenderNeighbour& render_ = RenderNeighbourSlot().Get();
  MarkupLineParts& lineParts_ = MarkupLinePartsSlot().Get();
  HangingRopeParts& ropeParts_ = HangingRopePartsSlot().Get();
};

// The order is part of the contract here: names are compared index by index, so an array added to
// start-up has to be added to the list at the same position.
TEST_F(InitInstanceSystemTest, InstanceArrayAndComponentArraysAreBuiltInTheirFixedOrder) {
  InitInstanceSystem();
  EXPECT_STREQ(GetInstancePool().Name(), "InstanceArray");
  EXPECT_EQ(GetInstanceCount(), 0u);
  // The serial counter already stands at 1 although no instance has been born.
  EXPECT_EQ(GetBirthSerialCounter(), 1u);
  // Names in index order, 55 in all, so IntroComponentArray is index 6. A name is not a unique
  // key: SurvivalInstinctComponentArray stands at indexes 42 and 49, and a lookup by name cannot
  // tell the two apart.
  const std::vector<std::string> expected = {
      "ObjectComponentArray", "StreamComponentArray", "AnimatedComponentArray", "CollideComponentArray",
      "DrawableArray", "MeshComponentArray", "IntroComponentArray", "ScriptComponentArray",
      "TransformComponentArray", "RigidbodyComponentArray", "HierarchyComponentArray", "IKComponentArray",
      "ClothComponentArray", "SoundComponentArray", "BarkComponentArray", "FXComponentArray",
      "FlammableComponentArray", "FlagComponentArray", "TeamComponentArray", "ConsumableComponentArray",
      "NetSyncComponentArray", "LootComponentArray", "RagdollComponentArray", "MarkupComponentArray",
      "HealthComponentArray", "PortableComponentArray", "SpawnComponentArray", "AiControllerComponentArray",
      "NpcComponentArray", "SquadComponentArray", "WeaponComponentArray", "ProjectileComponentArray",
      "BendieComponentArray", "DamageComponentArray", "DestructibleComponentArray", "NamedValueComponentArray",
      "ImpaleComponentArray", "SensibleComponentArray", "WaterVolumeArray", "HardAccessoryComponentArray",
      "MaterialSwapComponentArray", "InteractComponentArray", "SurvivalInstinctComponentArray",
      "AsymmetricSurvivalInstinctComponentArray", "AdrenalineModeComponentArray", "SeeThroughComponentArray",
      "DynamicMarkupComponentArray", "PhysicsJointComponentArray", "ProxyComponentArray",
      "SurvivalInstinctComponentArray",  // the stats records' array carries the same name
      "InventoryComponentArray", "InventoryMemberComponentArray", "CapabilitiesComponentArray",
      "SpatialAwarenessComponentArray", "CharacterCustomizationComponentArray"};
  // The whole list is gathered before it is compared, so a failure prints both sequences and a
  // shifted entry is easy to spot.
  std::vector<std::string> built;
  for (uint32_t i = 0; i < GetComponentArrayCount(); ++i) {
    built.push_back(GetComponentArray(i).Name());
    EXPECT_EQ(GetComponentArray(i).Count(), 0u) << built.back();
  }
  EXPECT_EQ(built, expected);
  EXPECT_EQ(FindComponentArray("IntroComponentArray"), &IntroComponentTable()) << "the instance layer's own";
  EXPECT_EQ(InteractComponentManager::ProfileEntries(), 200u);
  // Equality alone would also hold if both accessors returned null, which the next check rules
  // out.
  EXPECT_EQ(GetMarkupManager(), GetVNMarkupManager());
  EXPECT_NE(GetMarkupManager(), nullptr);
  // The cast yields null when some other implementation sits in the slot, so this checks which
  // service is installed and not merely that one is.
  EXPECT_NE(dynamic_cast<PhysicsMarkupLineParts*>(&GetMarkupLineParts()), nullptr)
      << "run-time markup lines hold their objects with physics joints";
  EXPECT_NE(dynamic_cast<GameHangingRopeParts*>(&HangingRopePartsSlot().Get()), nullptr)
      << "placed ropes find their markers and pose their attach instances";
}

TEST_F(InitInstanceSystemTest, BirthsRunTheSaveSystemsWaitersAndRemovalsDropThem) {
  // The slot is handed the service it already holds, so this line changes nothing by itself. It is
  // here for its destructor, since the fixture has no member for the save services.
  ScopedService<SaveServices> restore{SaveServicesSlot(), SaveServicesSlot().Get()};
  InstallGameSaveServices();  // as game initialisation does; `restore` puts the previous one back
  InitInstanceSystem();
  // Static so that the callbacks below can reach it without capturing anything. It therefore
  // survives a repeated run of the test in one process, hence the clear.
  static std::vector<Instance*> born;
  born.clear();
  const ObjectData crate;
  Instance* waiter = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  ASSERT_NE(waiter, nullptr);
  // Relies on consecutive ids. If the waiter is 10, the two waits are for 11 and 12: the next
  // birth is 11 and runs the first callback, then the waiter is removed, and the birth of 12 finds
  // no wait left, so the list stays at one entry.
  RunWhenInstanceExists(waiter, waiter->uniqueId + 1, [](Instance*, Instance* b, uintptr_t) { born.push_back(b); }, 0);
  RunWhenInstanceExists(waiter, waiter->uniqueId + 2, [](Instance*, Instance* b, uintptr_t) { born.push_back(b); }, 0);
  Instance* awaited = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  EXPECT_EQ(born, std::vector<Instance*>{awaited}) << "ids are generated in turn";
  // Has to come between the two births: the second wait must still be pending when its owner goes,
  // or the last check would prove nothing.
  RemoveInstance(*waiter, RemovalKind::kGone, true);
  BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  EXPECT_EQ(born.size(), 1u) << "the removed waiter's second wait was dropped";
  // The instances were born from the address of a local description, which no longer exists when
  // TearDown runs, so they are removed while it is still in scope. The other cases end the same
  // way.
  RemoveAllInstances();
}

TEST_F(InitInstanceSystemTest, InstanceStateRecordsCarryTheGameFlags) {
  InitInstanceSystem();
  const ObjectData crate;
  Instance* saved = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  Instance* loaded = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(loaded, nullptr);
  // The description defines no components, so the flag component found here comes from the birth
  // itself.
  ASSERT_NE(saved->gameFlags, nullptr);
  ASSERT_NE(loaded->gameFlags, nullptr);
  // The two instances start with different values, so the match after loading can only have come
  // through the stream.
  saved->gameFlags->gameFlags = 0x40;
  loaded->gameFlags->gameFlags = 0;
  uint8_t buffer[256] = {};
  StateWriter writer(buffer, sizeof buffer);
  ASSERT_TRUE(saved->SaveState(writer));
  // The reader gets the length actually written, not the 256 bytes of the buffer, so loading has
  // to manage with exactly what saving produced.
  StateReader reader(buffer, writer.Length());
  loaded->LoadState(reader);
  EXPECT_EQ(loaded->gameFlags->gameFlags, 0x40u);
  RemoveAllInstances();
}

// Follows components through birth and removal by their array counts. Two instances share a
// description with four entries and a third has none, so the counts go 2, then 1 after one
// removal, then 0.
TEST_F(InitInstanceSystemTest, BirthsCreateTheComponentsTheObjectDefinesAndRemovalsDestroyThem) {
  InitInstanceSystem();
  packer::ByteLayout layout;
  // A physical definition whose flags say the object can be carried, so it gets a portable.
  const uint32_t physical = layout.Append(kPhysicalFlagsByte + 8);
  layout.Put<uint8_t>(physical + kPhysicalFlagsByte, kPhysicalCarriable);
  // Nothing is written into this block, because the test checks only that the portable component
  // points at it.
  const uint32_t portable = layout.Append(16);
  packer::HealthDataContents healthContents;
  healthContents.startingHealth = 70;
  healthContents.states = {packer::HealthStateAt(1.0f), packer::HealthStateAt(0.0f)};
  const uint32_t health = packer::AppendHealthData(layout, healthContents);
  const uint32_t damage = packer::AppendDamageDefinition(layout, packer::DamageDefinitionContents{});
  // The definitions are held as offsets while the layout is built and become addresses only here,
  // through At. The placed copy has to stay alive as long as the instances, since the portable
  // component keeps a pointer into it.
  const ::test::PlacedLayout placed(layout);
  const ComponentDefinitionEntry entries[] = {
      {ComponentKey("HealthComponent"), 0, Ptr32<const void>(placed.At(health))},
      {ComponentKey("DamageComponent"), 0, Ptr32<const void>(placed.At(damage))},
      {ComponentKey("PhysicalComponent"), 0, Ptr32<const void>(placed.At(physical))},
      {ComponentKey("PortableComponent"), 0, Ptr32<const void>(placed.At(portable))}};
  ObjectData deer;
  // The count is separate from the pointer and has to match the array above; an entry beyond it
  // would not belong to the description.
  deer.componentEntryCount = 4;
  deer.componentEntries = entries;
  const ObjectData stone;  // defines no components
  Instance* first = BirthObjectInstanceAt(1, {}, {}, nullptr, &deer, 0, false, false, nullptr);
  Instance* second = BirthObjectInstanceAt(1, {}, {}, nullptr, &deer, 0, false, false, nullptr);
  Instance* bare = BirthObjectInstanceAt(1, {}, {}, nullptr, &stone, 0, false, false, nullptr);
  ASSERT_NE(FindHealthComponent(first), nullptr);
  EXPECT_EQ(FindHealthComponent(first)->currentHealth, 70);
  EXPECT_NE(FindDamageComponent(second), nullptr);
  EXPECT_EQ(FindHealthComponent(bare), nullptr);
  EXPECT_EQ(HealthComponentArray().Count(), 2u);
  EXPECT_EQ(DamageComponentArray().Count(), 2u);
  ASSERT_NE(FindPortableComponent(first), nullptr);
  EXPECT_EQ(FindPortableComponent(first)->portableData, placed.At(portable));
  EXPECT_EQ(FindPortableComponent(bare), nullptr);
  // Only the first instance goes, so each count drops from 2 to 1 and not to 0: the second
  // instance keeps its own components.
  RemoveInstance(*first, RemovalKind::kGone, true);
  EXPECT_EQ(HealthComponentArray().Count(), 1u) << "removal destroys what birth made";
  EXPECT_EQ(DamageComponentArray().Count(), 1u);
  EXPECT_EQ(PortableComponentArray().Count(), 1u);
  RemoveAllInstances();
  EXPECT_EQ(HealthComponentArray().Count(), 0u);
  EXPECT_EQ(DamageComponentArray().Count(), 0u);
  EXPECT_EQ(PortableComponentArray().Count(), 0u);
}

// The ordinary birth makes the ballistic record before the game's set-up runs, so every born
// instance starts flying with 640 in the third vector; an object asking for a skin overlay gets
// one keyed by its colour bytes, stepped from the frame's list until its removal.
TEST_F(InitInstanceSystemTest, BirthsMakeTheBallisticRecordAndTheSkinOverlayTheObjectAsksFor) {
  InitInstanceSystem();
  DynObj::Update(0.0f);  // what earlier cases destroyed goes now, not in this case's updates
  // A baseline taken after the update above. The later checks are relative to it, listed + 1 and
  // then listed again, so overlays from elsewhere do not matter.
  const uint32_t listed = DynObj::LiveCount(DynObj::kSkinOverlay);
  const ObjectData crate;
  ObjectData deer;
  deer.skinOverlay = true;
  const uint8_t colours[4] = {128, 96, 64, 255};
  std::copy(std::begin(colours), std::end(colours), deer.skinOverlayColour);
  Instance* box = BirthObjectInstanceAt(1, {}, {}, nullptr, &crate, 0, false, false, nullptr);
  Instance* doe = BirthObjectInstanceAt(1, {}, {}, nullptr, &deer, 0, false, false, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(doe, nullptr);
  for (const Instance* born : {box, doe}) {
    const auto* flight = static_cast<const BallisticComponent*>(born->ballistic);
    ASSERT_NE(flight, nullptr);
    for (const Vector3& zeroed : {flight->velocity, flight->acceleration}) {
      EXPECT_EQ(zeroed.x, 0.0f);
      EXPECT_EQ(zeroed.y, 0.0f);
      EXPECT_EQ(zeroed.z, 0.0f);
    }
    EXPECT_EQ(flight->third.x, 640.0f);
    EXPECT_EQ(flight->third.y, 640.0f);
    EXPECT_EQ(flight->third.z, 640.0f);
    EXPECT_EQ(flight->third.w, 0.0f);
  }

  ASSERT_NE(FindGameInstanceData(*box), nullptr);
  // The plain object still gets its game instance data; only the overlay pointer in it stays null,
  // because its description does not ask for one.
  EXPECT_EQ(FindGameInstanceData(*box)->skinOverlay, nullptr);
  ASSERT_NE(FindGameInstanceData(*doe), nullptr);
  SkinOverlay* overlay = FindGameInstanceData(*doe)->skinOverlay;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), listed + 1);
  // The channel is chosen by colour value, not by index: 96 is the second of the bytes 128, 96,
  // 64, 255, so layer 1 takes 0.5 while layer 0, keyed by 128, stays at 0. The -1 reaches every
  // region, as the loop confirms.
  SetSkinOverlayChannel(*FindGameInstanceData(*doe), 96, -1, 0.5f);
  for (uint32_t region = 0; region < SkinOverlay::kRegions; ++region) {
    EXPECT_EQ(overlay->Amount(region, 1), 0.5f) << "the second colour byte keys the second layer";
    EXPECT_EQ(overlay->Amount(region, 0), 0.0f);
  }
  // The test never steps the overlay itself, so a clean overlay after this call shows that it was
  // on the list.
  DynObj::Update(1.0f / 30.0f);
  EXPECT_FALSE(overlay->Dirty()) << "the frame's list steps it";

  // The overlay pointer must not be used from here on. Removal only gives the overlay up and the
  // following update takes it off the list, which is why just the count is checked.
  RemoveInstance(*doe, RemovalKind::kGone, true);
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), listed) << "removal releases the overlay at the next update";
  RemoveAllInstances();
}

TEST_F(InitInstanceSystemTest, AnObjectsJointTableGivesItsBirthsAJointComponentOnceChecked) {
  InitInstanceSystem();
  packer::JointTableSource good;
  good.joints.push_back({.type = 4});
  packer::JointTableSource broken;
  broken.joints.push_back({.type = 10});  // no joint can be made of a target drive
  // Both placed tables are declared before the births and outlive them, because the entries below
  // hold addresses into them.
  const ::test::PlacedLayout goodTable(packer::WriteJointDefTable(good));
  const ::test::PlacedLayout brokenTable(packer::WriteJointDefTable(broken));
  const ComponentDefinitionEntry goodEntry[] = {{ComponentKey("PhysicsJointComponent"), 0, Ptr32<const void>(goodTable.At(0))}};
  const ComponentDefinitionEntry brokenEntry[] = {
      {ComponentKey("PhysicsJointComponent"), 0, Ptr32<const void>(brokenTable.At(0))}};
  ObjectData link;
  link.componentEntryCount = 1;
  link.componentEntries = goodEntry;
  ObjectData refused;
  refused.componentEntryCount = 1;
  refused.componentEntries = brokenEntry;
  Instance* jointed = BirthObjectInstanceAt(1, {}, {}, nullptr, &link, 0, false, false, nullptr);
  Instance* unjointed = BirthObjectInstanceAt(1, {}, {}, nullptr, &refused, 0, false, false, nullptr);
  ASSERT_NE(FindPhysicsJointComponent(jointed), nullptr);
  // Compares addresses: the component uses the table where it lies instead of a copy, so the table
  // memory must stay valid for as long as the component does.
  EXPECT_EQ(FindPhysicsJointComponent(jointed)->definitions, goodTable.As<const JointDefTable>(0));
  EXPECT_EQ(FindPhysicsJointComponent(unjointed), nullptr) << "a table that fails its check makes none";
  RemoveInstance(*jointed, RemovalKind::kGone, true);
  // The count reaches 0 while the instance with the refused table has not been removed, which
  // confirms that it never added a component.
  EXPECT_EQ(PhysicsJointComponentArray().Count(), 0u) << "removal destroys what birth made";
  RemoveAllInstances();
}

// An NPC placed as the game places it: an object without a family of its own whose NPC record
// gives it an NPC component at birth. Family 0 gives it no handlers, so the birth's end gives it
// the component dispatchers: what is sent to the instance (here its spawn group) reaches its NPC.
TEST_F(InitInstanceSystemTest, APlacedNpcWithoutAFamilyHearsTheMessagesSentToItsInstance) {
  InitInstanceSystem();
  packer::ObjectContents source;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource("id 64\ntype 3\nrecord npc\nnpc alliance 2\nnpc spawn-group -1\n",
                                        "sentry.object.txt", &source, &error))
      << error;
  ::test::ResidentObject sentry(source);
  // The record is looked up by the id 64 given in the source text, and its size is taken from the
  // same packed section, so the two agree before the birth.
  FindObjectRecord(64)->dataSize = static_cast<uint32_t>(packer::ObjectSection(source).data.size());
  // The birth is given these facts, so the entry count and pointer are carried over from the
  // packed description; without them the NPC record would not be among the object's components.
  sentry.facts().componentEntryCount = sentry.data().description->componentEntryCount;
  sentry.facts().componentEntries = sentry.data().description->componentEntries.Get();
  Instance* placed = BirthObjectInstanceAt(1, {}, {}, nullptr, &sentry.facts(), 0, false, false, nullptr);
  ASSERT_NE(placed, nullptr);
  NpcComponent* npc = GetInstanceNpcComponent(placed);
  ASSERT_NE(npc, nullptr) << "its NPC record gives it an NPC component";
  // The starting value comes from the source text and differs from the group sent below, so a
  // later 7 can only be the message's doing.
  ASSERT_EQ(npc->spawnGroupId, -1);
  constexpr uintptr_t kGroup = 7;
  // The group number travels in the pointer argument itself. Nothing lies at that address, so a
  // handler has to convert it back to an integer and never dereference it.
  Instance::SendMessage(placed, kSpawnGroupMessage, reinterpret_cast<const void*>(kGroup));
  EXPECT_EQ(npc->spawnGroupId, 7) << "the message reached its NPC component";
  RemoveAllInstances();
}

TEST_F(InitInstanceSystemTest, EveryFamilyIsRegisteredOnceAndTheBankAndEffectNamesAreNamedObjects) {
  InitInstanceSystem();
  // The order of this list is not checked. It holds 24 distinct numbers, and since the count
  // matches and each is found, the registry holds exactly this set.
  const std::vector<unsigned> families = {0,  2,  3,  4,  130, 6,  5,  21, 48, 29, 30, 31,
                                          33, 34, 35, 50, 42,  46, 47, 36, 24, 59, 44, 45};
  EXPECT_EQ(GetObjectFamilyCount(), families.size()) << "family 2, registered twice, is one family";
  for (unsigned family : families) EXPECT_NE(FindObjectFamily(family), nullptr) << family;
  EXPECT_EQ(FindObjectFamily(1), nullptr);
  EXPECT_NE(FindObjectFamily(50)->update, nullptr) << "the portable family's own set";
  EXPECT_NE(FindObjectFamily(36)->query, nullptr);
  EXPECT_NE(FindObjectFamily(42)->query, nullptr);
  EXPECT_EQ(FindObjectFamily(34)->query, &RigidBodyObject::Query) << "rigid-body objects answer their own queries";
  // The vehicles and the placed ropes bring their own routines.
  EXPECT_NE(FindObjectFamily(29)->update, nullptr);
  EXPECT_NE(FindObjectFamily(29)->message, nullptr);
  EXPECT_NE(FindObjectFamily(31)->update, nullptr);
  EXPECT_NE(FindObjectFamily(31)->query, nullptr);
  EXPECT_EQ(FindObjectFamily(33)->query, &WaterVolumeQuery) << "water volumes answer their own queries";
  EXPECT_NE(FindObjectFamily(33)->update, nullptr) << "and move their level";
  std::vector<std::string> names;
  // Unlike the families, the names are compared in registry order, so a name registered earlier or
  // later than listed here fails the case.
  for (uint32_t i = 0; i < GetNamedObjectCount(); ++i) names.push_back(GetObjectRegistry().named[i].name);
  const std::vector<std::string> expectedNames = {"waterfx",    "fx_weather",         "particle",         "generalbank",
                                                  "bullet_hit", "bullet_hit_shotgun", "fx_grapple_bling", ""};
  EXPECT_EQ(names, expectedNames);
  EXPECT_EQ(GetObjectRegistry().postBirthHook, &GameInstanceBirthEnd) << "the game's set-up ends every birth";
  // Written after start-up and read back through the neighbour, which shows that the clock is read
  // live and not copied during InitInstanceSystem.
  GetGameFlowState().worldClockMs = 4321;
  EXPECT_EQ(GetShellNeighbour().GameClockMs(), 4321u) << "the gameplay components read the game's one clock";
}

TEST_F(InitInstanceSystemTest, GameFlowBytesClocksAndThePauseListener) {
  GameFlowState& flow = GetGameFlowState();
  // Set to 1 beforehand, like the frozen flag below, so that the zeros found afterwards must have
  // been written by InitInstanceSystem.
  flow.loadingScreenHold = 1;
  GetTimeScaleManager().frozen = 1;
  InitInstanceSystem();
  EXPECT_EQ(flow.frameRateDivisor, 1);
  EXPECT_EQ(flow.inPlaceReload, 1);
  EXPECT_EQ(flow.loadingScreenHold, 0);
  EXPECT_EQ(flow.gameFrameScale, 1.0f);
  EXPECT_EQ(flow.timeMultiplier, 0x1000u);
  EXPECT_EQ(GetTimeScaleManager().frozen, 0);
  EXPECT_EQ(GetAnimationPools().SnapshotBlocksFree(), AnimationPools::kSnapshotBlocks);
  // One controller record is already out of the free count after start-up, whereas the snapshot
  // blocks are all free.
  EXPECT_EQ(GetAnimationPools().ControllersFree(), AnimationPools::kControllerRecords - 1);

  // The pause manager exists and the game hears it: a request pauses the world.
  ASSERT_TRUE(PauseManager::Exists());
  // The address identifies the request, so the same object has to be passed to AddRequest and
  // RemoveRequest. Being static, it stays valid for as long as the manager may hold it. Its body
  // is empty because the test watches the world state instead.
  static CallbackStatic1P<void, unsigned int> requester([](unsigned int) {});
  GetPauseManager()->AddRequest(&requester);
  // Adding or removing a request is followed by an Update before the world state is read, so the
  // pause and the return to play are each checked after the manager has processed the change.
  GetPauseManager()->Update();
  EXPECT_EQ(flow.worldState, kWorldPausedOrLoading);
  GetPauseManager()->RemoveRequest(&requester);
  GetPauseManager()->Update();
  EXPECT_EQ(flow.worldState, kWorldPlay);
}

}  // namespace
}  // namespace zyn
