// Uber composites: section ids, the build order and its once-only rule, the section lookups,
// removal of the sections with their composite, the composite's saved state, the family
// callbacks and the messages of composite and sections.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/InstanceScriptParts.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/SavedSectionIds.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

using namespace uber_fixture;

// Section i takes the id idBase + i. With the counter at 700 and three sections the ids are 700,
// 701 and 702, and the counter ends at 703.
TEST_F(UberObjectCompositeTest, SectionsTakeTheNextIdsAndHangOnTheComposite) {
  Instance& instance = NewComposite();
  // Passing false makes the constructor build the sections at once, while true leaves them unbuilt
  // until BuildSections, LoadState or StartScripts runs. No test deletes the raw pointer: the
  // composite is reached through its instance and goes when that instance is removed.
  auto* composite = new UberObjectComposite(instance, false);
  EXPECT_EQ(UberObjectComposite::FromInstance(&instance), composite);
  EXPECT_NE(instance.flags & Instance::kUberDriven, 0);
  EXPECT_EQ(composite->idBase, static_cast<int32_t>(kFirstFreeId));
  EXPECT_EQ(ids_.next, kFirstFreeId + kSections) << "the counter moves past every section";
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{700, 701, 702}));
  for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) {
    Instance* section = composite->GetSectionInstance(i);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->parent, &instance);
    EXPECT_NE(section->flags & Instance::kAttached, 0);
    EXPECT_EQ(GetParentComposite(section), composite);
    EXPECT_EQ(composite->IndexOfSection(section), i);
    const UberObjectSection* record = GetUberObjectSection(section);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->composite, composite);
    EXPECT_EQ(record->startPosition.y, 2.0f);
    // Comparing the masked value with the whole mask demands every bit of 0x1408. A plain nonzero
    // test would pass with just one of them set. Other state bits are ignored.
    EXPECT_EQ(GetObjectComponent(section)->stateFlags & 0x1408u, 0x1408u);
  }
  // The two lookups do not overlap: a section's instance yields no composite, and the composite's
  // own instance yields no section record.
  EXPECT_EQ(UberObjectComposite::FromInstance(composite->GetSectionInstance(0)), nullptr);
  EXPECT_EQ(GetUberObjectSection(&instance), nullptr);
  // Valid indexes run from 0 to kSections - 1. Both neighbours, -1 and 3, must give null rather
  // than read outside the handles, and an instance that is no section gives the index -1.
  EXPECT_EQ(composite->GetSectionInstance(-1), nullptr);
  EXPECT_EQ(composite->GetSectionInstance(kSections), nullptr);
  EXPECT_EQ(composite->IndexOfSection(&instance), -1);
}

// Records what the composite does to its own drawable and collision.
class RecordingMessageParts final : public DefaultMessageParts {
 public:
  // The overrides with empty bodies or a plain false only satisfy the interface. A test that
  // expects an exact log depends on these calls staying out of it.
  void RunGrappleScriptHandler(Instance&, bool) override {}
  void SetDrawableHidden(Instance& i, bool hidden) override { log.push_back({i.uniqueId, hidden ? 1u : 0u}); }
  void ChangeCollideFlags(Instance& i, uint32_t flags, bool set) override {
    // Bit 0x100 records that the flags were being set rather than cleared. An entry of 0x108
    // therefore reads as flags 8 with set true, and 0x10A as flags 0x0A with set true.
    log.push_back({i.uniqueId, flags | (set ? 0x100u : 0u)});
  }
  bool FindBodyPosition(Instance&, Vector3&) override { return false; }
  void WakeBody(Instance&) override {}
  void ApplyImpulse(Instance&, const Vector3&, const Vector3&) override {}
  void AddForce(Instance&, const Vector3&, const Vector3&) override {}
  void AddTorque(Instance&, const Vector3&) override {}
  std::vector<std::pair<uint32_t, uint32_t>> log;
};

TEST_F(UberObjectCompositeTest, TheCompositeHidesItselfAndItsHideMessageReachesEverySection) {
  RecordingMessageParts parts;
  // The recorder has to be installed before the composite is constructed, because the constructor
  // itself makes the first two logged calls. It is declared after parts, so it is destroyed first
  // and the slot does not outlast the object it points to.
  ScopedService<DefaultMessageParts> use(DefaultMessagePartsSlot(), parts);
  Instance& instance = NewComposite();
  GetObjectComponent(&instance)->handlers.message = &UberMessageHandler;
  auto* composite = new UberObjectComposite(instance, false);
  using Log = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(parts.log, (Log{{10, 1}, {10, 0x108}})) << "hidden, collision off";
  // Dropping the constructor's entries leaves the log to the hide message alone, so the exact
  // comparison below needs no allowance for them.
  parts.log.clear();
  // Removing the middle section leaves a gap at index 1. The message must step over the gap and
  // still reach index 2, not stop at the first empty slot.
  RemoveInstance(*composite->GetSectionInstance(1), RemovalKind::kGone, true);
  static const int hide = 1;
  Instance::SendMessage(&instance, MakeEventId("evActionHide"), &hide);
  EXPECT_EQ(parts.log, (Log{{700, 1}, {700, 0x10A}, {702, 1}, {702, 0x10A}})) << "live sections only";
}

TEST_F(UberObjectCompositeTest, ThePriorityListIsBuiltFirst) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  // Index 2 is the one on the priority list, so its birth serial must be lower than those of
  // indexes 0 and 1. Ids do not follow this order: they come from the index, so the section born
  // first still has the id 702.
  const Instance* priority = composite->GetSectionInstance(2);
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_LT(priority->birthSerial, composite->GetSectionInstance(i)->birthSerial) << "section " << i;
}

TEST_F(UberObjectCompositeTest, ALoadedBaseIsKeptAndTheCounterRaisedPastIt) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, true);
  // A base set before the build is used in place of the counter's next id. The counter must then
  // move to 900 + 3 = 903, or later births could be given ids the sections already hold.
  composite->idBase = 900;
  composite->BuildSections();
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{900, 901, 902}));
  EXPECT_EQ(ids_.next, 903u);
}

TEST_F(UberObjectCompositeTest, ABaseAtTheTopOfTheIdsWrapsAsTheCounterDoes) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, true);
  // idBase is signed but the ids are unsigned. Adding 1 to 0x7FFFFFFF as int32_t would overflow,
  // which is undefined in C++, so the sum has to be formed in unsigned arithmetic to give
  // 0x80000000.
  composite->idBase = 0x7FFFFFFF;
  composite->BuildSections();
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{0x7FFFFFFF, 0x80000000, 0x80000001}));
}

TEST_F(UberObjectCompositeTest, BuildingAgainCreatesNothingAndLiveSectionsAreNeverReborn) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  const uint32_t count = GetInstanceCount();
  // sectionsBuilt is already true here, so this second call has to return without any birth.
  composite->BuildSections();
  EXPECT_EQ(GetInstanceCount(), count);
  // A fresh build over the same handles (as a load does) only fills the gap.
  RemoveInstance(*composite->GetSectionInstance(1), RemovalKind::kGone, true);
  // Clearing the flag lets the build run again with sections 0 and 2 still alive. Four instances
  // fell to three with the removal, and one birth brings them back to four. The new section gets
  // 701, since its id comes from its index and the unchanged base.
  composite->sectionsBuilt = false;
  composite->BuildSections();
  EXPECT_EQ(GetInstanceCount(), count);
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{700, 701, 702}));
}

TEST_F(UberObjectCompositeTest, ADescriptorWithoutADrawableIsSkipped) {
  static const ComponentDefinitionEntry health[] = {{ComponentKey("HealthComponent"), 0, nullptr}};
  Instance& instance = NewComposite();  // fresh descriptors
  // The descriptors are edited after NewComposite, which refreshes them, and before the
  // constructor, which reads them. One has a component list without a drawable and the other an
  // empty list, so both ways of lacking a drawable are covered.
  Data().descriptors[0].components = health;
  Data().descriptors[1].componentCount = 0;
  auto* composite = new UberObjectComposite(instance, false);
  // A skipped descriptor leaves a zero handle in its slot and still uses up its id. The third
  // section stays at index 2 with 702, so indexes and ids keep matching the descriptors.
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{0, 0, 702}));
}

TEST_F(UberObjectCompositeTest, TheLastSectionToLeaveTakesTheCompositeWithIt) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) {
    // This check runs before each removal, so the composite must still be unqueued when just one
    // section is left. Only the last removal may queue it.
    EXPECT_EQ(instance.flags & Instance::kQueuedForRemoval, 0) << "sections still stand";
    // The handle is copied because the removal clears the slot in the composite. The copy later
    // proves that the slot held a real id, so the zero found there is the work of the removal.
    const InstanceHandle gone = composite->sections[static_cast<size_t>(i)];
    RemoveInstance(*composite->GetSectionInstance(i), RemovalKind::kGone, true);
    EXPECT_EQ(composite->sections[static_cast<size_t>(i)].uniqueId, 0u) << "its handle cleared";
    EXPECT_NE(gone.uniqueId, 0u);
  }
  // The composite is queued and marked dead but not yet freed, which is why its instance can still
  // be read here.
  EXPECT_NE(instance.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_NE(GetObjectComponent(&instance)->stateFlags & ObjectComponent::kDead, 0u);
}

TEST_F(UberObjectCompositeTest, LiveDetachedSectionsAreThoseNeitherAttachedNorDead) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  EXPECT_FALSE(composite->HasLiveDetachedSection());
  ObjectComponent* first = GetObjectComponent(composite->GetSectionInstance(0));
  // Clearing the attached bits is enough to make a section count as detached. Marking it dead
  // afterwards takes it out of the count again, although it is still present in its slot.
  first->stateFlags &= ~UberObjectSection::kAttachedState;
  EXPECT_TRUE(composite->HasLiveDetachedSection());
  first->stateFlags |= ObjectComponent::kDead;
  EXPECT_FALSE(composite->HasLiveDetachedSection());
}

TEST_F(UberObjectCompositeTest, RemovingTheCompositeRemovesItsSectionsEvenWhenOneTakesAnother) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  // All three sections are put in the pending set before the composite is removed directly. Their
  // entries must be withdrawn as they go, or a later pass would meet handles of instances that no
  // longer exist.
  for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) QueueInstanceRemoval(*composite->GetSectionInstance(i));
  // The first section's removal takes the second with it (a family callback may do so).
  static InstanceHandle s_second;
  // The handler is a plain function pointer, so the lambda cannot capture anything and takes the
  // handle from a static. A handle also allows a lookup that gives null once the section has gone.
  s_second = composite->GetSectionInstance(1)->handle;
  ObjectComponent* first = GetObjectComponent(composite->GetSectionInstance(0));
  first->stateFlags |= ObjectComponent::kRunsOnRemove;
  first->handlers.removal = [](Instance*, void*) {
    if (Instance* second = GetInstance(s_second)) RemoveInstance(*second, RemovalKind::kGone, true);
  };
  // While the composite walks its sections, removing index 0 also removes index 1. The walk must
  // look each handle up afresh, since an instance pointer gathered beforehand would dangle.
  RemoveInstance(instance, RemovalKind::kGone, false);
  EXPECT_EQ(GetInstanceCount(), 0u);
  EXPECT_EQ(GetPendingRemovalCount(), 0u) << "sections leave the pending set";
}

TEST_F(UberObjectCompositeTest, AQueuedCompositeAndItsQueuedSectionsLeaveInOnePass) {
  Instance& instance = NewComposite();
  GetObjectComponent(&instance)->stateFlags |= ObjectComponent::kRunsOnRemove;
  // The family callback serves as the removal handler here, so the composite is dropped from
  // inside the pending pass and takes its sections away while the pass is still running.
  GetObjectComponent(&instance)->handlers.removal = &RunUberFamilyCallback;
  auto* composite = new UberObjectComposite(instance, false);
  // The sections are queued on their own first, so the pass meets them after the composite
  // has already removed them.
  for (int32_t i = 0; i < static_cast<int32_t>(kSections); ++i) QueueInstanceRemoval(*composite->GetSectionInstance(i));
  QueueInstanceRemoval(instance);
  ProcessPendingInstanceRemovals(RemovalKind::kGone, false, false);
  EXPECT_EQ(GetInstanceCount(), 0u);
  EXPECT_EQ(GetPendingRemovalCount(), 0u);
}

TEST_F(UberObjectCompositeTest, SaveAndLoadKeepTheIdsAndQueueAbsentSections) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  composite->savedWord = -5;
  GetUberObjectSection(composite->GetSectionInstance(0))->markupFlag = 1;
  // The save must record that this section is missing, so the load can tell it from the two that
  // were present.
  RemoveInstance(*composite->GetSectionInstance(1), RemovalKind::kGone, true);
  // A writer with no buffer only measures: SaveState succeeds and Length gives the size needed.
  // The real write then fits exactly, and a buffer one byte shorter has to make SaveState fail.
  StateWriter sizing(nullptr, 0);
  ASSERT_TRUE(composite->SaveState(sizing));
  std::vector<uint8_t> bytes(sizing.Length());
  StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(composite->SaveState(writer));
  StateWriter tooSmall(bytes.data(), static_cast<uint32_t>(bytes.size() - 1));
  EXPECT_FALSE(composite->SaveState(tooSmall));
  // The original must be gone before the load, because the loaded sections are born under the same
  // ids, 700 to 702.
  RemoveInstance(instance, RemovalKind::kGone, true);
  ASSERT_EQ(GetInstanceCount(), 0u);

  Instance& loadedInstance = NewComposite();
  // The counter is set far below the saved ids so that 703 can only come from the loaded base, 700
  // + 3. Sections numbered from the counter would have started at 1.
  ids_.next = 1;
  auto* loaded = new UberObjectComposite(loadedInstance, true);
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(loaded->LoadState(reader));
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(loaded->savedWord, -5);
  EXPECT_EQ(SectionIds(*loaded), (std::vector<uint32_t>{700, 701, 702}));
  EXPECT_EQ(ids_.next, 703u);
  EXPECT_EQ(GetUberObjectSection(loaded->GetSectionInstance(0))->markupFlag, 1);
  // The load builds all three sections and then queues the one that was saved as missing. It
  // exists under 701 until the pending removals are processed, hence the pending count of one.
  EXPECT_NE(loaded->GetSectionInstance(1)->flags & Instance::kQueuedForRemoval, 0) << "saved absent";
  EXPECT_EQ(loaded->GetSectionInstance(0)->flags & Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(GetPendingRemovalCount(), 1u);
}

TEST_F(UberObjectCompositeTest, StateLoadedIntoBuiltSectionsKeepsTheBaseTheirIdsCameFrom) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  // Only the base in the saved bytes is changed; the live sections keep the ids 700 to 702. If the
  // load took over 900, idBase + i would no longer match the ids of the sections already standing.
  composite->idBase = 900;  // as saved under another base
  std::vector<uint8_t> bytes(256);
  StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(composite->SaveState(writer));
  composite->idBase = static_cast<int32_t>(kFirstFreeId);
  // The reader is limited to what was written, not to the 256 bytes of the buffer, so that the
  // zeros behind the state are not part of the stream.
  StateReader reader(bytes.data(), writer.Length());
  ASSERT_TRUE(composite->LoadState(reader));
  EXPECT_EQ(composite->idBase, static_cast<int32_t>(kFirstFreeId));
  EXPECT_EQ(SectionIds(*composite), (std::vector<uint32_t>{700, 701, 702}));
}

TEST_F(UberObjectCompositeTest, ShortStreamsStopTheLoad) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  std::vector<uint8_t> bytes(256);
  StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(composite->SaveState(writer));
  const uint32_t length = writer.Length();
  // The state opens with two four-byte words, the id base and the saved word. The cuts fall before
  // the first byte, inside the base, inside the saved word, right after both, and one byte before
  // the end. Each must make LoadState return false.
  for (uint32_t cut : {0u, 3u, 6u, 8u, length - 1}) {
    Instance& other = world_.Add(20 + cut);
    other.objectData = &data_;
    other.objectRecord = data_.familyRecord;
    auto* loaded = new UberObjectComposite(other, true);
    StateReader reader(bytes.data(), cut);
    EXPECT_FALSE(loaded->LoadState(reader)) << "cut at " << cut;
  }
}

TEST_F(UberObjectCompositeTest, TheSavedDataMessageLoadsTheCompositeFromItsPayload) {
  InitEventSystem();
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  composite->savedWord = 42;
  std::vector<uint8_t> bytes(256);
  StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(composite->SaveState(writer));
  // The payload's size is taken from the vector below, so it is trimmed to the bytes written.
  bytes.resize(writer.Length());
  RemoveInstance(instance, RemovalKind::kGone, true);

  Instance& reborn = NewComposite();
  // The handler has to be in place before the saved data is applied, since the state reaches the
  // composite as a message. The composite is made with true, so it is the load that builds its
  // sections.
  GetObjectComponent(&reborn)->handlers.message = &UberMessageHandler;
  auto* loaded = new UberObjectComposite(reborn, true);
  ApplySavedData(reborn, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, 0);
  EXPECT_EQ(loaded->savedWord, 42);
  EXPECT_TRUE(loaded->sectionsBuilt);
  EXPECT_EQ(SectionIds(*loaded), (std::vector<uint32_t>{700, 701, 702}));
  UpdateEventSystem(0.0f, 0.0f);
}

// Logs each script started as {instance id, script}.
class LoggingScripts final : public InstanceScriptParts {
 public:
  void EnsureScriptComponent(Instance& i) override { ensured.push_back(i.uniqueId); }
  // The script is recorded by address and not read or run. Tests can therefore use the address of
  // any static object as a script, whatever value it holds.
  void Start(Instance& i, const void* script, const IntroRecord*, void*) override { started.push_back({i.uniqueId, script}); }
  void ReleaseArgument(void*) override {}
  std::vector<uint32_t> ensured;
  std::vector<std::pair<uint32_t, const void*>> started;
};

TEST_F(UberObjectCompositeTest, StartingTheScriptsBuildsTheSectionsAndStartsTheirOwnScripts) {
  static const uint32_t sectionScript = 0;
  LoggingScripts scripts;
  ScopedService<InstanceScriptParts> use(InstanceScriptPartsSlot(), scripts);
  Instance& instance = NewComposite();
  Data().descriptors[1].script = &sectionScript;
  auto* composite = new UberObjectComposite(instance, true);
  static const uint32_t compositeScript = 0;
  // The composite was made without sections, so this call has to build them before it can start
  // their scripts. Its own script is started first.
  instance.StartScripts(&compositeScript, nullptr);
  EXPECT_TRUE(composite->sectionsBuilt);
  using Started = std::vector<std::pair<uint32_t, const void*>>;
  EXPECT_EQ(scripts.started, (Started{{10, &compositeScript}, {701, &sectionScript}}))
      << "the composite first, then sections whose descriptor names a script";
  // Each section gets a script component, even those whose descriptor names no script. Only 701
  // has a script to start, because only descriptor 1 was given one.
  EXPECT_EQ(scripts.ensured, (std::vector<uint32_t>{10, 700, 701, 702}));
  EXPECT_EQ(ids_.registered, (std::vector<uint32_t>{700, 701, 702}));
}

TEST_F(UberObjectCompositeTest, SectionsFollowTheCompositeIntoItsUnit) {
  Instance& instance = NewComposite();
  // The unit is set before the composite is made because sections copy it at birth. A later change
  // reaches them only through CopyStreamUnitToSections, which also keeps the old unit, 4, as the
  // previous one.
  CreateStreamComponent(instance)->currentUnitId = 4;
  auto* composite = new UberObjectComposite(instance, false);
  StreamComponent* first = GetStreamComponent(composite->GetSectionInstance(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->currentUnitId, 4) << "born in the composite's unit";
  GetStreamComponent(&instance)->currentUnitId = 9;
  composite->CopyStreamUnitToSections();
  EXPECT_EQ(first->currentUnitId, 9);
  EXPECT_EQ(first->previousUnitId, 4);
}

constexpr EventId kDie = MakeEventId("evActionDie");
constexpr EventId kDieSilent = MakeEventId("evActionDieSilent");

TEST_F(UberObjectCompositeTest, TheLastDetachedSectionToDieTakesTheCompositeWithIt) {
  Instance& instance = NewComposite();
  GetObjectComponent(&instance)->handlers.message = &UberMessageHandler;
  auto* composite = new UberObjectComposite(instance, false);
  ObjectComponent* first = GetObjectComponent(composite->GetSectionInstance(0));
  ObjectComponent* second = GetObjectComponent(composite->GetSectionInstance(1));
  // Sections 0 and 1 are detached while section 2 stays attached. The first death leaves one live
  // detached section, so the composite lives. The second leaves none, and the composite dies even
  // though section 2 is still attached and alive.
  first->stateFlags &= ~UberObjectSection::kAttachedState;
  second->stateFlags &= ~UberObjectSection::kAttachedState;
  Instance::SendMessage(composite->GetSectionInstance(0), kDie, nullptr);
  EXPECT_NE(first->stateFlags & ObjectComponent::kDead, 0u);
  EXPECT_EQ(GetObjectComponent(&instance)->stateFlags & ObjectComponent::kDead, 0u) << "one still stands apart";
  Instance::SendMessage(composite->GetSectionInstance(1), kDieSilent, nullptr);
  EXPECT_NE(GetObjectComponent(&instance)->stateFlags & ObjectComponent::kDead, 0u);
}

TEST_F(UberObjectCompositeTest, RelocationMovesTheSectionsStartPosition) {
  Instance& instance = NewComposite();
  auto* composite = new UberObjectComposite(instance, false);
  static const Vector3 offset = {1, 1, 1, 0};
  Instance::SendMessage(composite->GetSectionInstance(2), MakeEventId("evControlRelocateLocal"), &offset);
  // The offset is added to the stored start position: its x of 1 plus the offset's 1 gives 2.
  EXPECT_EQ(GetUberObjectSection(composite->GetSectionInstance(2))->startPosition.x, 2.0f);
}

TEST_F(UberObjectCompositeTest, TheFamilyCallbackMakesTheCompositeAtBirthAndDropsItAtRemoval) {
  Instance& instance = NewComposite();
  RunUberFamilyCallback(&instance, nullptr);
  UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(GetInstanceCount(), 1u + kSections);
  EXPECT_EQ(Instance::Query(&instance, kQueryIsUberComposite), 0u) << "the family set is not installed here";
  // The same callback handles birth and removal, and this state bit tells it which one is meant.
  // Without the bit the second call would not drop the composite.
  GetObjectComponent(&instance)->stateFlags |= ObjectComponent::kBeingRemoved;
  RunUberFamilyCallback(&instance, nullptr);
  EXPECT_EQ(instance.userData, nullptr);
  EXPECT_EQ(GetInstanceCount(), 1u) << "the sections went with the composite";
}

TEST_F(UberObjectCompositeTest, RegistrationInstallsTheFamiliesAndTheForwarding) {
  CreateObjectRegistry();
  RegisterUberObjectFamilies();
  ASSERT_NE(FindObjectFamily(kUberCompositeFamily), nullptr);
  EXPECT_EQ(FindObjectFamily(kUberCompositeFamily)->birth, &RunUberFamilyCallback);
  EXPECT_NE(FindObjectFamily(4), nullptr);
  Instance& instance = NewComposite();
  // The query gives 1 only once the family's handlers are on the object. Registering the families
  // does not by itself change an instance that has not had them installed.
  GetObjectComponent(&instance)->InstallFamilyHandlers(kUberCompositeFamily);
  EXPECT_EQ(Instance::Query(&instance, kQueryIsUberComposite), 1u);
  auto* composite = new UberObjectComposite(instance, false);
  EXPECT_EQ(HealthForwardingSlot().Get().FindSectionHealth(*composite->GetSectionInstance(0), 1), nullptr)
      << "sections without health";
  // The registries are reached through free functions and not held by the fixture, so they are
  // emptied here to keep the families from showing up in later tests.
  ClearObjectFamilies();
  ClearNamedObjects();
}

// Births through the general paths, which hand uber objects over, with the uber families
// registered.
class UberBirthTest : public UberObjectCompositeTest {
 protected:
  static constexpr uint32_t kCompositeObject = 41;
  static constexpr uint32_t kSectionObject = 42;

  // The registry is created before the families are registered in it. Two resident object records
  // follow, one for a whole composite and one for a section object that can be born alone, and
  // then a placement record naming the composite.
  UberBirthTest() {
    CreateObjectRegistry();
    RegisterUberObjectFamilies();
    Resident(kCompositeObject).familyRecord = &FreshData().record;
    // The tag is static because the object record keeps a pointer to it, which has to stay valid
    // after the constructor returns.
    static const ObjectFamilyTag sectionFamily = {0, kUberSectionFamily, ObjectFamilyTag::kTag};
    ObjectData& section = Resident(kSectionObject);
    section.familyRecord = &sectionFamily;
    section.componentEntryCount = 1;
    section.componentEntries = Data().entries;
    record_ = {};
    record_.objectId = kCompositeObject;
    // A placed composite takes this id and not one from the counter, so its first section gets the
    // counter's first id, 700.
    record_.uniqueId = 4100;
    record_.position[1] = 20.0f;
    record_.scriptOverride = &kOverride;
  }
  ~UberBirthTest() override {
    // Instances go first, because their removal still uses the object records and family callbacks
    // cleared below. The script service is a member and is destroyed after this body, so it
    // remains installed throughout.
    RemoveAllInstances();
    EraseObjectRecord(kCompositeObject);
    EraseObjectRecord(kSectionObject);
    ClearObjectFamilies();
    ClearNamedObjects();
  }
  // The reference points into the object record itself, so it holds until EraseObjectRecord
  // removes that record.
  static ObjectData& Resident(uint32_t id) {
    ObjectRecord* record = CreateObjectRecord(id);
    record->state = kObjectResident;
    record->facts.objectId = id;
    return record->facts;
  }

  static const uint32_t kOverride;
  LoggingScripts scripts_;
  // This member must stay below scripts_: members are built in order and destroyed in reverse, so
  // the recorder exists for as long as the slot refers to it.
  ScopedService<InstanceScriptParts> useScripts_{InstanceScriptPartsSlot(), scripts_};
  IntroRecord record_;
};
const uint32_t UberBirthTest::kOverride = 0;

TEST_F(UberBirthTest, ACompositeFromAPlacementStartsItsSectionsScriptsThroughItself) {
  static const uint32_t sectionScript = 0;
  Data().descriptors[0].script = &sectionScript;
  Instance* instance = BirthIntroInstance(&record_, 3, false, nullptr);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->uniqueId, 4100u);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
  EXPECT_NE(instance->flags & Instance::kUberDriven, 0);
  UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->GetSectionInstance(2)->position.y, 20.0f) << "sections stand where the composite does";
  using Started = std::vector<std::pair<uint32_t, const void*>>;
  // The exact list also shows that the section's script is started once, though both the birth
  // path and the composite take part in starting scripts.
  EXPECT_EQ(scripts_.started, (Started{{4100, &kOverride}, {700, &sectionScript}}));
  EXPECT_EQ(GetObjectComponent(instance)->stateFlags & 0x1001u, 0x1001u);
  EXPECT_EQ(GetStreamComponent(composite->GetSectionInstance(0))->currentUnitId, 3);
}

TEST_F(UberBirthTest, ASectionObjectBornAloneTakesItsOwnComponentsAndStartsItsScript) {
  Instance* section = BirthObjectInstanceAt(6, {1, 2, 3, 0}, {}, nullptr, &FindObjectRecord(kSectionObject)->facts, 0,
                                            false, true, nullptr);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(GetObjectComponent(section)->block.Definition(ComponentWord::kDrawable), Data().drawable);
  using Started = std::vector<std::pair<uint32_t, const void*>>;
  // Start is called even though no script is given, so the log holds a null script for the
  // section.
  EXPECT_EQ(scripts_.started, (Started{{section->uniqueId, nullptr}}));
  EXPECT_EQ(UberObjectComposite::FromInstance(section), nullptr) << "the family callback made no composite";
  EXPECT_EQ(GetStreamComponent(section)->currentUnitId, 6);
}

TEST_F(UberBirthTest, AnObjectWithAParentTakesItsPlaceAndUnit) {
  Instance* parent = BirthIntroInstance(&record_, 3, false, nullptr);
  ASSERT_NE(parent, nullptr);
  // The call is given neither a position nor a unit, so the y of 20 and the unit 3 can only come
  // from the parent.
  Instance* child = BirthObjectInstanceAttached(parent, &FindObjectRecord(kSectionObject)->facts, 0, false, false,
                                                nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->position.y, 20.0f);
  EXPECT_EQ(child->spawner, parent);
  EXPECT_EQ(GetStreamComponent(child)->currentUnitId, 3);
}

TEST_F(UberBirthTest, ObjectsNeverBornAreRefusedAndTheirPlacementMarkedDone) {
  FindObjectRecord(kCompositeObject)->facts.flagWord = ObjectData::kNeverBorn;
  EXPECT_EQ(BirthIntroInstance(&record_, 3, false, nullptr), nullptr);
  // The placement is flagged as born although the birth returned null. A caller must therefore not
  // take kIntroBorn as proof that an instance exists.
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
  EXPECT_EQ(BirthObjectInstanceAt(6, {}, {}, nullptr, &FindObjectRecord(kCompositeObject)->facts, 0, false, true,
                                  nullptr),
            nullptr);
  EXPECT_EQ(GetInstanceCount(), 0u);
}

TEST_F(UberBirthTest, RemovingASectionDeletesItsRecordAndLeavesTheComposite) {
  Instance* instance = BirthIntroInstance(&record_, 3, false, nullptr);
  ASSERT_NE(instance, nullptr);
  UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  Instance* section = composite->GetSectionInstance(1);
  const uint32_t count = GetInstanceCount();
  // Sections run through family handling too. If the callback took this one for a composite, it
  // would make a new one with sections of its own and the count would rise instead of dropping by
  // one.
  RemoveInstance(*section, RemovalKind::kGone, true);
  EXPECT_EQ(GetInstanceCount(), count - 1) << "no composite made in its place";
  EXPECT_EQ(UberObjectComposite::FromInstance(instance), composite);
  EXPECT_EQ(composite->GetSectionInstance(1), nullptr);
  RemoveInstance(*instance, RemovalKind::kGone, true);
  EXPECT_EQ(GetInstanceCount(), 0u) << "the composite's removal takes the sections left";
}

// The saved-state pool of a restored game: one instance's saved data, no state record.
class SavedCompositeRecord final : public SavedIntroState {
 public:
  SavedCompositeRecord(uint32_t id, std::vector<uint8_t> data) : id_(id), data_(std::move(data)) {}
  bool FindInstanceState(uint32_t uniqueId, SavedInstanceRecord& out) override {
    if (uniqueId != id_) return false;
    // The record receives a pointer into data_, not a copy, so it can be used only while this pool
    // is alive. For any other id the function returns false and leaves the output untouched.
    out.savedData = data_.data();
    out.savedBytes = static_cast<uint32_t>(data_.size());
    return true;
  }
  bool HasSavedInstanceRecord(uint32_t) override { return false; }
  bool IsIntroDead(uint32_t) override { return false; }

 private:
  uint32_t id_;
  std::vector<uint8_t> data_;
};

// A composite's saved data as far as its saved word: the section id base, then the word.
std::vector<uint8_t> SavedHead(uint32_t idBase) {
  std::vector<uint8_t> bytes(2 * sizeof(uint32_t));
  StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // The order matters: a reader takes the first four bytes as the base. Together the two words
  // fill the eight-byte buffer exactly.
  EXPECT_TRUE(writer.WriteU32(idBase) && writer.WriteU32(0));
  return bytes;
}

// A composite coming back from a save births its sections under the saved ids (the id base
// its saved data opens with) and the counter moves past them; its section scripts start
// under those ids. Saved data too short to hold a base leaves the fresh ids.
TEST_F(UberBirthTest, ACompositeComingBackFromASaveBirthsItsSectionsUnderTheSavedIds) {
  static const uint32_t sectionScript = 0;
  Data().descriptors[0].script = &sectionScript;
  constexpr uint32_t kSavedBase = 900;
  // A spawned composite takes 700 for itself. With no usable saved base its sections get 701 to
  // 703 and the counter ends at 704. A placed composite has its own id, 4100, so its sections
  // start at 700 and the counter ends at 703.
  constexpr uint32_t kSpawnedId = kFirstFreeId;  // the first id the counter gives
  enum class Path { kPlacementFromPool, kSpawnWithSavedData };
  struct Case {
    const char* name;
    Path path;
    std::vector<uint8_t> saved;
    std::vector<uint32_t> sectionIds;
    uint32_t nextId;
  };
  // Two bytes cannot hold the four-byte base, so the birth has to fall back to the counter instead
  // of using part of a word.
  const std::vector<uint8_t> shortData = {1, 2};
  const Case cases[] = {
      {"placement, saved pool record", Path::kPlacementFromPool, SavedHead(kSavedBase), {900, 901, 902}, 903},
      {"spawn, saved record given", Path::kSpawnWithSavedData, SavedHead(kSavedBase), {900, 901, 902}, 903},
      {"placement, short saved data", Path::kPlacementFromPool, shortData, {700, 701, 702}, 703},
      {"spawn, short saved data", Path::kSpawnWithSavedData, shortData, {701, 702, 703}, 704},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The state left by the previous case is undone first. The counter must be back at 700 for
    // kSpawnedId to match the id the spawn will receive, and the placement must lose the born flag
    // the last birth gave it.
    ids_.next = kFirstFreeId;
    ids_.registered.clear();
    scripts_.started.clear();
    record_.birthFlags = 0;
    Instance* instance = nullptr;
    if (test.path == Path::kPlacementFromPool) {
      SavedCompositeRecord pool(record_.uniqueId, test.saved);
      // The pool is installed only for this block, so the saved base has to be read during the
      // birth itself. After the block the composite must stand without it.
      ScopedService<SavedIntroState> usePool(SavedIntroStateSlot(), pool);
      instance = BirthIntroInstance(&record_, 3, false, nullptr);
    } else {
      // The saved data is tied to an id before any instance has it, so the id passed here is a
      // prediction of what the counter will hand out next.
      ScopedSavedSectionIds saved(kSpawnedId, test.saved.data(), static_cast<uint32_t>(test.saved.size()));
      instance = BirthObjectInstanceAt(6, {}, {}, nullptr, &FindObjectRecord(kCompositeObject)->facts, 0, false, true,
                                       nullptr);
    }
    ASSERT_NE(instance, nullptr);
    UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(SectionIds(*composite), test.sectionIds);
    EXPECT_EQ(ids_.next, test.nextId);
    EXPECT_EQ(FindInstanceByIntroID(test.sectionIds[0]), composite->GetSectionInstance(0));
    ASSERT_FALSE(scripts_.started.empty());
    // The last entry is compared because the composite's own start comes earlier in the log. Only
    // descriptor 0 names a script, so the final start must be section 0 under its restored id.
    EXPECT_EQ(scripts_.started.back(), (std::pair<uint32_t, const void*>{test.sectionIds[0], &sectionScript}));
    // The next case may use the same ids again, as the first two do with 900 to 902, so the
    // instances of this one must be gone before it begins.
    RemoveInstance(*instance, RemovalKind::kGone, true);
    EXPECT_EQ(GetInstanceCount(), 0u);
  }
}

TEST_F(UberObjectCompositeTest, FreeingEveryInstanceAtOnceLeavesTheRemovalsAlone) {
  Instance& instance = NewComposite();
  // The pointer is not kept, since the instance holds the composite. One composite and three
  // sections make the four instances counted below.
  new UberObjectComposite(instance, false);
  ASSERT_EQ(GetInstanceCount(), 4u);
  // Removing sections one by one queues the composite when the last one leaves. Freeing everything
  // at once must not trigger that, or the pending set would name an instance that is already
  // freed.
  FreeAllInstances();
  EXPECT_EQ(GetInstanceCount(), 0u);
  EXPECT_EQ(GetPendingRemovalCount(), 0u) << "no section queued its composite while all went";
}

}  // namespace
}  // namespace zyn
