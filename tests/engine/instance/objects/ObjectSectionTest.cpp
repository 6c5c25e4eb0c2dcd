// Object sections: loading objects through their section files into the object table, what
// construction makes of the relocated data, uses and holds, and the named-object entries.
#include <algorithm>
#include <cstring>

#include "engine/fx/spawn/DefaultEffects.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "engine/instance/units/WindSourceData.h"
#include "engine/core/log/Log.h"
#include "engine/instance/hierarchy/AccessoryEntry.h"
#include "engine/instance/componentcore/ComponentCreation.h"
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/components/health/HealthData.h"
#include "engine/resource/AnimationTable.h"
#include "tools/packer/objects/physics/UberRecordWriter.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/ObjectFixtures.h"
#include "tests/support/QuietGameNotifier.h"
#include "tests/support/TempFolder.h"

namespace zyn::test {
namespace {

// Hears the object section's two notifier slots.
class RecordingObjectNotifier : public ::test::QuietGameNotifier {
 public:
  // Writes flags2 in decimal: the crate's 0x10 is logged as "flags 16".
  void OnObjectLoaded(const ObjectSectionData& data) override {
    calls.push_back("loaded " + std::to_string(data.objectId) + " flags " + std::to_string(data.flags2));
  }
  void OnObjectUnloaded(const ObjectRecord& record) override {
    calls.push_back("unloaded " + std::to_string(record.objectId));
  }
  std::vector<std::string> calls;
};

using ::test::ObjectOf;

// Passes the keys on in the order given. Crate hands in 9, 2, 5 and the loaded model must hold 2,
// 5, 9, so the sorting happens on the way.
packer::ObjectModelContents Model(uint16_t bones, std::vector<uint16_t> keys) {
  packer::ObjectModelContents model;
  model.boneCount = bones;
  model.keys = std::move(keys);
  return model;
}

// Stands for an empty slot of the model table. After loading it is null, or the default model if
// one was set.
packer::ObjectModelContents EmptyModel() {
  packer::ObjectModelContents model;
  model.empty = true;
  return model;
}

class ObjectSectionTest : public ObjectTest {
 protected:
  ObjectSectionTest() {
    // The list must be read before any object is loaded, because an id becomes a file through its
    // name: id 1 is read from data\crate.drm. The names the tests give to AddObject have to match
    // these.
    AddObjectList("4\n1,crate\n2,GeneralBank\n3,player\n4,lamp\n");
    ReadObjectList();
  }
  ~ObjectSectionTest() override {
    // Both are process-wide pointers that tests set to variables of their own, so they are dropped
    // before the next test starts.
    SetGlobalBoneTable(nullptr);
    SetDefaultObjectModel(nullptr);
  }

  // The object most tests start from, with at least two of nearly everything, so that a loader
  // that handles only the first element is noticed. The broken-object cases rely on its counts:
  // two models with six bones in the first, two animations, two segment lists and two accessories.
  static packer::ObjectContents Crate() {
    packer::ObjectContents crate = ObjectOf(1);
    crate.flags2 = 0x10;
    crate.objectType = 17;
    crate.instanceFlags = 8;
    // The fractions are there to be lost: the loaded values are 12 and -3, cut towards zero and
    // not rounded down to -4.
    crate.valueA = 12.75f;
    crate.valueB = -3.5f;
    crate.portalHeight = 1.25f;
    crate.models.push_back(Model(6, {9, 2, 5}));
    crate.models.back().renderModelId = 0x1201;
    crate.models.push_back(EmptyModel());
    crate.animations = {40, 41};
    // The second item reaches beyond bone 5, the last of the model's six, so its run has to be cut
    // there.
    crate.segmentLists.push_back({0, {{0.5f, 1, 2}, {0.25f, 4, 9}}});
    crate.segmentLists.push_back({3, {}});
    crate.accessories = {{7, 100}, {8, 200}};
    // The entries differ in length, so the count can only be right if the walk steps by each
    // entry's own size: 3 + 2 + 4 = 9 words, then the end word.
    crate.commands = {0x1000, 1, 2, 0x0000, 3, 0x2000, 4, 5, 6, 0xFFFF};  // 3, 2 and 4 words
    crate.record = {1, 2, 3, 4, 5, 6, 7, 8};
    return crate;
  }

  RecordingObjectNotifier listener;
  // Declared after listener, so it is destroyed before the object it refers to.
  ScopedService<IGameNotifier> useListener{GameNotifierSlot(), listener};
};

TEST_F(ObjectSectionTest, ConstructionBuildsTheObjectFromItsDescription) {
  AddObject("crate", Crate());
  uint8_t bones = 0;
  SetGlobalBoneTable(&bones);
  AllocateAnimation(41, 16);  // 41 is loaded, 40 is not
  // Entered before the object is loaded, and in capitals. Construction of the crate has to find
  // the entry and bind it.
  const uint32_t named = AddNamedObject("CRATE");

  files.pieceSize = 200;  // the record exists, the bytes are still coming
  // False means "not resident yet": the call has only requested the file. For a resident object it
  // answers true.
  EXPECT_FALSE(LoadObject(1));
  EXPECT_EQ(FindObjectRecord(1), nullptr);
  // Delivers the first piece. That is enough for a record in the loading state, but the data stays
  // unavailable until construction is done.
  files.Update();
  ASSERT_NE(FindObjectRecord(1), nullptr);
  EXPECT_EQ(FindObjectRecord(1)->state, kObjectLoading);
  EXPECT_EQ(GetLoadedObjectData(1), nullptr);
  Pump();

  ObjectRecord* record = IsObjectResident(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->state, kObjectResident);
  ObjectSectionData* data = GetLoadedObjectData(1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->objectId, 1u);
  EXPECT_STREQ(data->name, "crate");
  EXPECT_STREQ(record->name, "crate");
  EXPECT_EQ(data->modelCount, 2u);
  EXPECT_EQ(data->flags2, 0x10u);
  EXPECT_EQ(data->valueA, 12);
  EXPECT_EQ(data->valueB, -3);
  EXPECT_EQ(data->slots[0], 0xFFFF);
  EXPECT_EQ(data->slots[2], 0xFFFF);
  // Counts entries and not words: 0x1000, 0x0000 and 0x2000 each start one, and the end word is
  // left out.
  EXPECT_EQ(data->commandCount, 3u);
  // The flag marks objects without an animation list; the crate has two rows, so it must stay
  // clear.
  EXPECT_EQ(data->description->flags1 & kObjectNoAnimationList, 0u);

  const ObjectModel* model = data->models[0];
  EXPECT_EQ(std::vector<uint16_t>(model->keys.Get(), model->keys.Get() + 3), (std::vector<uint16_t>{2, 5, 9}));
  EXPECT_EQ(model->renderModelId, 0x1201u);
  EXPECT_EQ(data->models[1], nullptr);  // no default model to take
  // The id is kept as listed, while `resolved` says whether that animation was loaded when the
  // object was built: -1 for 40, the id itself for 41.
  EXPECT_EQ(data->animations[0].id, 40);
  EXPECT_EQ(data->animations[0].resolved, -1);
  EXPECT_EQ(data->animations[1].resolved, 41);
  // The second argument is a row of the object's list and not an animation id: row 1 holds 41.
  EXPECT_EQ(GetObjectAnimation(data, 1), GetAnimationData(41));
  EXPECT_NE(GetObjectAnimation(data, 1), nullptr);
  EXPECT_EQ(GetObjectAnimation(data, 0), nullptr) << "40 is not loaded";
  EXPECT_EQ(GetObjectAnimation(data, 2), nullptr) << "beyond the list";
  EXPECT_EQ(GetObjectAnimation(nullptr, 0), nullptr);

  // Segment 0 over six bones: 0 | 0.5 0.5 | 0 | 0.25 0.25 (the item runs past the bones).
  ASSERT_NE(data->runTables, nullptr);
  const SegmentValueRun* runs = data->runTables[0];
  // The gaps between the items get runs of zeros, so the runs cover every bone. The row of 0xFFFF
  // marks the end of the table.
  const std::vector<std::tuple<float, int, int>> expected = {{0.0f, 0, 0}, {0.5f, 1, 2}, {0.0f, 3, 3}, {0.25f, 4, 5},
                                                              {0.0f, 0xFFFF, 0xFFFF}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(runs[i].value, std::get<0>(expected[i])) << i;
    EXPECT_EQ(runs[i].firstBone, std::get<1>(expected[i])) << i;
    EXPECT_EQ(runs[i].lastBone, std::get<2>(expected[i])) << i;
  }
  EXPECT_EQ(data->runTables[1][0].firstBone, 0);  // no items: one run of zeros over every bone
  EXPECT_EQ(data->runTables[1][0].lastBone, 5);
  // List 0 gives four runs and list 1 gives one; the end row is not counted.
  EXPECT_EQ(data->largestRunCount, 4u);

  ASSERT_EQ(data->accessoryCount, 2u);
  EXPECT_EQ(data->accessoryEntries[1].kind, 8u);
  EXPECT_EQ(data->accessoryEntries[1].value, 200u);
  // The file gives no length for the record, so its size is what lies between its start and the
  // section's end, the eight bytes Crate put there.
  ASSERT_EQ(record->dataRecordSize, 8u);  // the record runs to the section's end
  EXPECT_EQ(record->facts.familyRecordSize, 8u) << "the instances' object data says how far its record may be read";
  EXPECT_EQ(data->description->portalHeight, 1.25f);
  // Crate sets neither the scale nor the tuning, so these are the values the packer writes by
  // default.
  EXPECT_EQ(data->description->scale, 1.0f);
  EXPECT_EQ(data->description->tuning, 60.0f);
  EXPECT_EQ(data->description->componentEntries, nullptr);
  EXPECT_EQ(data->regularGraphCount, 0u);  // no graphs: the words past the bookkeeping are zero
  EXPECT_EQ(data->hostedGraphs, nullptr);
  EXPECT_EQ(data->levelSettings.farDistance, 0.0f);
  EXPECT_EQ(data->slotGraphs[1], nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(data->dataRecord.Get())[7], 8);

  EXPECT_EQ(GetNamedObjectData(named), data);  // bound by name in any case
  EXPECT_EQ(record->facts.objectType, 17);
  EXPECT_EQ(record->facts.flags, 8);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"loaded 1 flags 16"}));

  // There was a single load, so this release is the last: the record goes, the named entry loses
  // its object and the notifier hears of it.
  ReleaseObject(1);
  EXPECT_EQ(FindObjectRecord(1), nullptr);
  EXPECT_EQ(GetNamedObjectData(named), nullptr);
  EXPECT_EQ(listener.calls.back(), "unloaded 1");
  ReleaseAnimation(41);
}

TEST_F(ObjectSectionTest, TheHeadersComponentDefinitionsAndTuningReachTheObjectsFacts) {
  packer::ObjectContents crate = Crate();
  crate.tuning = 30.0f;
  crate.health.emplace();
  crate.health->startingHealth = 80;
  crate.health->states = {packer::HealthStateAt(1.0f), packer::HealthStateAt(0.0f)};
  crate.damage.emplace();
  crate.damage->defaultDamageType = 4;
  AddObject("crate", crate);
  LoadObject(1);
  Pump();
  const ObjectRecord* record = IsObjectResident(1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->facts.tuning, 30.0f);
  // A bare instance will do, since its object name is reached through objectData; without object
  // data the name is null.
  Instance named;
  named.objectData = &record->facts;
  EXPECT_STREQ(named.GetObjectName(), "crate") << "the list name reaches instances";
  named.objectData = nullptr;
  EXPECT_EQ(named.GetObjectName(), nullptr);
  // Only the parts that were filled in become entries, health before damage, and each carries the
  // key of its component.
  ASSERT_EQ(record->facts.componentEntryCount, 2u);
  EXPECT_EQ(record->facts.componentEntries[0].key, ComponentKey("HealthComponent"));
  EXPECT_EQ(record->facts.componentEntries[1].key, ComponentKey("DamageComponent"));
  const auto* health = static_cast<const HealthData*>(record->facts.componentEntries[0].data.Get());
  ASSERT_NE(health, nullptr);
  // The entry's data pointer leads into the loaded section, so the check takes the section's start
  // and size as its limits.
  EXPECT_TRUE(HealthDataFits(health, record->data, record->dataSize));
  ReleaseObject(1);
}

TEST_F(ObjectSectionTest, TheBirthAnimationWordsReachTheObjectsFacts) {
  packer::ObjectContents crate = Crate();
  crate.animationFlags = 0x1808;
  crate.defaultAnimation = 3;
  crate.skinOverlay = std::array<uint8_t, 4>{9, 8, 7, 6};
  // An otherwise empty graph is enough to set hasAnimationGraph.
  crate.graphs.emplace_back();
  AddObject("crate", crate);
  // The counterpart with nothing set. Without it, a fact that always held the crate's value would
  // go unnoticed.
  packer::ObjectContents plain = ObjectOf(4);
  AddObject("lamp", plain);
  LoadObject(1);
  LoadObject(4);
  Pump();
  const ObjectRecord* tinted = IsObjectResident(1);
  const ObjectRecord* bare = IsObjectResident(4);
  ASSERT_NE(tinted, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(tinted->facts.animationFlags, 0x1808u);
  EXPECT_EQ(tinted->facts.defaultAnimation, 3u);
  EXPECT_TRUE(tinted->facts.skinOverlay);
  EXPECT_EQ(tinted->facts.skinOverlayColour[0], 9u);
  EXPECT_EQ(tinted->facts.skinOverlayColour[3], 6u);
  EXPECT_TRUE(tinted->facts.hasAnimationGraph);
  EXPECT_EQ(bare->facts.animationFlags, 0u);
  EXPECT_EQ(bare->facts.defaultAnimation, kNoDefaultAnimation) << "the packer's default names no row";
  EXPECT_FALSE(bare->facts.skinOverlay);
  EXPECT_FALSE(bare->facts.hasAnimationGraph);
  ReleaseObject(1);
  ReleaseObject(4);
}

// The default effect set travels as a design-data block of the object's own file: the
// object's word finds it by id, and its records point inside it.
TEST_F(ObjectSectionTest, TheEffectWordsAndTheDefaultEffectSetReachTheObjectsFacts) {
  // Words after an "emitter" line belong to that emitter: the first gets the flags and track 4,
  // the second the count 6. The checks below read them back from those two places.
  const ObjectRecord* lamp = LoadObjectSource(
      "id 4\neffect-set 9032\nemitter\nemitter-flags 1\nemitter-track 4 200\nemitter\nemitter-count 6 2\n"
      "effect-wind 0 0\nwind-node 1 0 300 0 1 2 0.5 1 0 30 2 40 1 90\neffect-value -3\ninstinct-hold 2.5\n",
      "lamp");
  ASSERT_NE(lamp, nullptr);
  const auto* set = reinterpret_cast<const EffectSetRecord*>(lamp->facts.defaultEffectSet);
  ASSERT_NE(set, nullptr);
  uint32_t bytes = 0;
  // Compares addresses: the lookup by id and the object's own word must lead to the same block,
  // not to equal copies. It also fills in the block's size for the range check below.
  EXPECT_EQ(FindDTPData(9032, &bytes), set);
  EXPECT_EQ(set->dtpId, 9032u);
  ASSERT_EQ(set->emitterCount, 2);
  const EmitterDataRecord& flame = set->emitters.Get()[0];
  EXPECT_EQ(flame.flagsA, EmitterDataRecord::kEnabled);
  ASSERT_NE(flame.Track(4), nullptr);
  EXPECT_EQ(flame.Track(4).Get()[15], 200);
  // The two bounds together show that all of the track's keys lie within the set's own block, so
  // the pointer was relocated to the right place.
  const auto* track = reinterpret_cast<const uint8_t*>(flame.Track(4).Get());
  EXPECT_GE(track, reinterpret_cast<const uint8_t*>(set));
  EXPECT_LE(track + EmitterDataRecord::kTrackKeys, reinterpret_cast<const uint8_t*>(set) + bytes);
  EXPECT_EQ(set->emitters.Get()[1].baseCount, 6);
  ASSERT_EQ(set->windSourceCount, 1);
  const auto* wind = static_cast<const WindSourceData*>(set->windSources.Get());
  ASSERT_EQ(wind->nodeCount, 1u);
  EXPECT_EQ(wind->nodes.Get()[0].outerRadius, 300.0f);
  EXPECT_EQ(lamp->facts.effectValue, -3);
  EXPECT_EQ(lamp->facts.instinctHoldTime, 2.5f);
  EXPECT_EQ(lamp->facts.effectList, nullptr);
  ReleaseObject(4);
}

// The effect list is a fragment command list: 8-byte heads with their bodies. A reference
// whose words look like an end word inside a body must not end the walk there.
TEST_F(ObjectSectionTest, AnEffectListOfReferenceEntriesLoadsAndEndsAfterItsLastEntry) {
  // The -1 fields of the first reference are stored as all-one bits, and these are the words that
  // look like an end word inside the body.
  const ObjectRecord* lamp = LoadObjectSource(
      "id 4\neffect-set 9032\nemitter\ndefault-effect 10 -1 -1 -1 -1\ndefault-effect 11 0 0 0\n"
      "default-effects emitters\n",
      "lamp");
  ASSERT_NE(lamp, nullptr);
  const uint16_t* list = lamp->facts.effectList;
  ASSERT_NE(list, nullptr);
  // An 8-byte head is 4 words. The first entry has a head and 20 words for its two references, the
  // second has a head alone, and the last 1 is the end word: 29 in all.
  EXPECT_EQ(FragmentListWords(list, kMostFragmentListWords), 4u + 20u + 4u + 1u);
  EXPECT_EQ(list[2], DefaultEffectEntry::kEffectReferences);
  // Word 2 of a head tells the entry's kind. The second head starts at word 24, behind the first
  // entry's 4 + 20.
  EXPECT_EQ(list[24 + 2], DefaultEffectEntry::kEveryEmitter);
  ReleaseObject(4);
}

TEST_F(ObjectSectionTest, ObjectsWithoutDescriptionOrAnimationsAreNamedAndMarked) {
  packer::ObjectContents lamp = ObjectOf(4);
  lamp.models.push_back(EmptyModel());
  AddObject("lamp", lamp);
  packer::ObjectContents bare = ObjectOf(2);
  // This object has no description at all, while the lamp has one that lists no animations.
  bare.description = false;
  AddObject("GeneralBank", bare);
  static ObjectModel fallback{kObjectModelVersion, 1, 0, nullptr, nullptr, 0, 0, nullptr, 0.0f, 0, nullptr, nullptr, {}, {}, nullptr, 0};  // data words hold low addresses only
  // Set before the load, because the empty slot is filled while the object is built. Where no
  // default is set, the slot stays null.
  SetDefaultObjectModel(&fallback);
  LoadObject(4);
  LoadObject(2);
  Pump();
  const ObjectSectionData* lampData = GetLoadedObjectData(4);
  ASSERT_NE(lampData, nullptr);
  // The lamp lists no animations, so loading sets the flag that the crate must not have.
  EXPECT_NE(lampData->description->flags1 & kObjectNoAnimationList, 0u);
  EXPECT_EQ(lampData->models[0], &fallback);  // the empty slot takes the default model
  const ObjectSectionData* bareData = GetLoadedObjectData(2);
  ASSERT_NE(bareData, nullptr);
  // The name comes from the object list, so an object without a description has one too.
  EXPECT_STREQ(bareData->name, "GeneralBank");
  EXPECT_EQ(bareData->modelCount, 0u);
  ReleaseObject(4);
  ReleaseObject(2);
  EXPECT_EQ(FindObjectRecord(4), nullptr);
  EXPECT_EQ(FindObjectRecord(2), nullptr);
}

// What the load hook saw: the object id, its state and whether the notifier had heard yet.
std::vector<std::string>& HookCalls() {
  // A function-local static, so that a lambda without captures can reach the list.
  static std::vector<std::string> calls;
  return calls;
}

TEST_F(ObjectSectionTest, TheLoadHookSeesEachBuiltObjectOnceBeforeTheNotifier) {
  HookCalls().clear();
  static RecordingObjectNotifier* heard = nullptr;
  // Assigned on its own line because the static's initialiser runs once per process, while each
  // run of the fixture has a new listener.
  heard = &listener;
  const ObjectLoadHook before = SetObjectLoadHook([](const ObjectRecord& record) {
    // The notice count is taken inside the hook. It is 0 only if the hook runs before
    // OnObjectLoaded, and that order is what the test is about.
    HookCalls().push_back(std::to_string(record.objectId) + (record.state == kObjectResident ? " resident" : " not resident") +
                          " after " + std::to_string(heard->calls.size()) + " notice(s) named " +
                          record.data->name.Get());
  });
  AddObject("lamp", ObjectOf(4));
  LoadObject(4);
  Pump();
  LoadObject(4);  // a second use builds nothing
  Pump();
  EXPECT_NE(SetObjectLoadHook(before), nullptr);  // answers the hook it replaces
  EXPECT_EQ(HookCalls(), std::vector<std::string>{"4 resident after 0 notice(s) named lamp"});
  // Two loads were made, so two releases are needed before the object goes.
  ReleaseObject(4);
  ReleaseObject(4);
  HookCalls().clear();
}

TEST_F(ObjectSectionTest, TheUnloadHookSeesTheResidentRecordAtTheLastRelease) {
  static std::vector<std::string> unloaded;
  unloaded.clear();
  const ObjectLoadHook before = SetObjectUnloadHook([](const ObjectRecord& record) {
    // Appending a null char pointer to a string is undefined, so the name is tested first. A name
    // cleared too early then shows as "unnamed" in the comparison.
    unloaded.push_back(std::to_string(record.objectId) + (record.data->name != nullptr ? " named " : " unnamed ") +
                       (record.data->name != nullptr ? record.data->name.Get() : ""));
  });
  AddObject("lamp", ObjectOf(4));
  LoadObject(4);
  Pump();
  LoadObject(4);
  // Brings the uses from 2 to 1, so the hook must stay silent until the next release.
  ReleaseObject(4);
  EXPECT_TRUE(unloaded.empty()) << "a use is left";
  ReleaseObject(4);
  SetObjectUnloadHook(before);
  EXPECT_EQ(unloaded, std::vector<std::string>{"4 named lamp"});
  unloaded.clear();
}

// What the registered definition hooks saw, in order.
std::vector<std::string>& DefinitionSteps() {
  // Shared by the hooks below, which have no captures. ScopedPhysicalHooks empties it at both ends
  // of its life, so the comparisons see one test's steps only.
  static std::vector<std::string> steps;
  return steps;
}

// Registers hooks under the physical definition's key for one test; forgets them after.
class ScopedPhysicalHooks {
 public:
  // The test supplies just the check; the loaded and unloaded hooks are the same for all and write
  // to the step list.
  explicit ScopedPhysicalHooks(ComponentDefinitionHooks::FitsFn fits) {
    DefinitionSteps().clear();
    EXPECT_TRUE(RegisterComponentDefinitionHooks(
        {ComponentKey("PhysicalComponent"), fits,
         [](const void* data) {
           // The hook gets the raw definition bytes, so the flags are read by their byte offset.
           // With flags 6 the step reads "loaded flags 6".
           DefinitionSteps().push_back("loaded flags " + std::to_string(static_cast<const uint8_t*>(data)[kPhysicalFlagsByte]));
         },
         [](const void*) { DefinitionSteps().push_back("unloaded"); }}));
  }
  ~ScopedPhysicalHooks() {
    // The table is process-wide. An entry left behind would run on physical definitions in later
    // tests.
    UnregisterComponentDefinitionHooks(ComponentKey("PhysicalComponent"));
    DefinitionSteps().clear();
  }
};

// Takes the object by value and hands back the changed copy, so the caller's own object stays as
// it was.
packer::ObjectContents WithPhysical(packer::ObjectContents object, uint8_t flags) {
  object.physical.emplace();
  object.physical->flags = flags;
  return object;
}

TEST_F(ObjectSectionTest, RegisteredDefinitionHooksCheckAtLoadThenStepOnceEachWay) {
  // Accepts the definition in either case and only records where it lies; the comparison of the
  // steps below does the judging. The end is exclusive: a pointer at begin + size is outside.
  ScopedPhysicalHooks hooks([](const void* data, const void* section, uint32_t size, const char**) {
    const auto* at = static_cast<const uint8_t*>(data);
    const auto* begin = static_cast<const uint8_t*>(section);
    DefinitionSteps().push_back(at >= begin && at < begin + size ? "fits inside" : "fits outside");
    return true;
  });
  AddObject("lamp", WithPhysical(ObjectOf(4), 6));
  LoadObject(4);
  Pump();
  LoadObject(4);  // a second use runs nothing
  Pump();
  ReleaseObject(4);
  // Two loads and one release so far: the check and the loaded hook ran once, and the unloaded
  // hook still waits for the last use to go.
  EXPECT_EQ(DefinitionSteps(), (std::vector<std::string>{"fits inside", "loaded flags 6"}));
  ReleaseObject(4);
  EXPECT_EQ(DefinitionSteps(), (std::vector<std::string>{"fits inside", "loaded flags 6", "unloaded"}));
}

TEST_F(ObjectSectionTest, ADefinitionItsHookRefusesIsFatalWithTheReason) {
  // The hooks are registered in the child process, so the parent's table is untouched. The reason
  // is a string literal, which stays readable after the hook returns and ends up behind the
  // general message.
  EXPECT_EXIT(
      {
        ScopedPhysicalHooks hooks([](const void*, const void*, uint32_t, const char** why) {
          *why = "made up fault";
          return false;
        });
        AddObject("lamp", WithPhysical(ObjectOf(4), 0));
        LoadObject(4);
        Pump();
      },
      ::testing::ExitedWithCode(1), "Object 4 is broken: its component definition 0 does not fit its section: made up fault");
}

TEST(ComponentDefinitionHooksTest, TheTableKeepsOneEntryPerKeyAndRefusesWhenFull) {
  const auto fits = [](const void*, const void*, uint32_t, const char**) { return true; };
  // A key of 0 and a missing check are both refused, while the loaded and unloaded hooks may be
  // null.
  EXPECT_FALSE(RegisterComponentDefinitionHooks({0, fits, nullptr, nullptr})) << "no key";
  EXPECT_FALSE(RegisterComponentDefinitionHooks({7, nullptr, nullptr, nullptr})) << "no check";
  std::vector<uint32_t> registered;
  // Tries one key more than the table holds. Entries registered elsewhere in the process may
  // already take places, so the test collects the keys that got in and does not expect a fixed
  // number.
  for (uint32_t key = 1000; key < 1000 + kMaxComponentDefinitionHooks + 1; ++key) {
    // The search comes first because registering a known key replaces its hooks and also answers
    // true, which would count as a new entry.
    if (FindComponentDefinitionHooks(key) == nullptr && RegisterComponentDefinitionHooks({key, fits, nullptr, nullptr}))
      registered.push_back(key);
  }
  EXPECT_LE(registered.size(), kMaxComponentDefinitionHooks);
  const uint32_t last = 1000 + kMaxComponentDefinitionHooks;
  EXPECT_EQ(FindComponentDefinitionHooks(last), nullptr) << "the table is full before the ninth key";
  const auto step = [](const void*) {};
  // The table is full at this point. Replacing still works, as it needs no new place.
  EXPECT_TRUE(RegisterComponentDefinitionHooks({registered[0], fits, step, nullptr})) << "a key again replaces its hooks";
  EXPECT_EQ(FindComponentDefinitionHooks(registered[0])->loaded, step);
  // Takes back only the keys this test added; entries made by others stay.
  for (uint32_t key : registered) UnregisterComponentDefinitionHooks(key);
  for (uint32_t key : registered) EXPECT_EQ(FindComponentDefinitionHooks(key), nullptr) << key;
}

TEST_F(ObjectSectionTest, UsesAreCountedAndAHeldObjectIsNeverReleasedThroughItsRecord) {
  AddObject("crate", Crate());
  LoadObject(1);
  Pump();
  const size_t readsBefore = files.reads.size();
  EXPECT_TRUE(LoadObject(1));  // resident: one more use, no read
  EXPECT_EQ(files.reads.size(), readsBefore);
  ObjectSectionData* data = GetLoadedObjectData(1);
  // The two LoadObject calls each count as one use. AddObjectRef and RemoveObjectRef below move
  // the same count.
  EXPECT_EQ(GetObjectUseCount(data), 2);
  AddObjectRef(data);
  EXPECT_EQ(GetObjectUseCount(data), 3);
  // Answers the object as long as a use is left; here the count goes from 3 to 2.
  EXPECT_NE(RemoveObjectRef(data), nullptr);
  ReleaseObject(1);
  EXPECT_EQ(GetObjectUseCount(data), 1);

  // With the hold set, ReleaseObject leaves the count at 1 however often it is called. Only
  // ReleaseResidentObject gets past it.
  data->description->flags1 |= kObjectResidentHold;
  ReleaseObject(1);
  ReleaseObject(1);
  EXPECT_EQ(GetObjectUseCount(data), 1);
  ReleaseResidentObject(IsObjectResident(1));  // clears the hold and releases
  EXPECT_EQ(FindObjectRecord(1), nullptr);
}

// The log's lines after their "hh:mm:ss:mmm (tid) > " prefix that mention an object reference.
std::vector<std::string> ReferenceLines(const std::string& text) {
  // Splits at the line break pairs; a last piece without one is not looked at. Player lines are
  // cut to start at "Player object", which drops the time and thread id that differ between runs.
  // Lines naming the crate are kept whole, so that any such line makes the comparison fail.
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    const size_t at = line.find("Player object");
    if (at != std::string::npos) lines.push_back(line.substr(at));
    else if (line.find("crate") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_F(ObjectSectionTest, OnlyPlayerObjectsLogTheirReferenceChanges) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // Opened after XDG_STATE_HOME points at the temp folder, since the log is read back from there
  // below.
  ASSERT_TRUE(OpenLog());
  packer::ObjectContents player = ObjectOf(3);
  player.flags2 = kObjectPlayerFlag;
  AddObject("player", player);
  AddObject("crate", Crate());
  LoadObject(3);
  LoadObject(1);
  Pump();
  ObjectSectionData* playerData = GetLoadedObjectData(3);
  ObjectSectionData* crateData = GetLoadedObjectData(1);
  ASSERT_NE(playerData, nullptr);
  ASSERT_NE(crateData, nullptr);
  AddObjectRef(playerData);
  AddObjectRef(crateData);
  RemoveObjectRef(playerData);
  RemoveObjectRef(crateData);
  ReleaseObject(3);
  ReleaseObject(1);
  // Closed before the file is read, so that everything written is in it.
  CloseLog();
  // The use taken by the load itself writes no line, so the list starts at 1 => 2. The final
  // release does write one, 1 => 0. The crate went through the same steps and must leave no trace.
  const std::vector<std::string> expected = {"Player object AddRef player: 1 => 2",
                                             "Player object RemRef player: 2 => 1",
                                             "Player object RemRef player: 1 => 0"};
  EXPECT_EQ(ReferenceLines(::test::ReadFile(folder.Path() + "/vallorn/engine_instance_tests.log")), expected);
}

TEST_F(ObjectSectionTest, UnknownIdsRequestNothingAndKnownPathsAreKnown) {
  AddObject("crate", Crate());
  // 0 is never an object's id, and 9 lies beyond the four entries of the fixture's list.
  for (uint32_t id : {0u, 9u}) {
    EXPECT_FALSE(LoadObject(id)) << id;
    EXPECT_FALSE(IsObjectKnown(id)) << id;
  }
  for (const std::string& read : files.reads) EXPECT_EQ(read, "data\\objectlist.txt");  // re-read for id 9 only
  ReleaseObject(9);  // neither resident nor known: nothing
  EXPECT_FALSE(IsObjectKnown(1));
  LoadObject(1);
  EXPECT_TRUE(IsObjectKnown(1));  // requested, its path known before any byte arrived
  Pump();
  EXPECT_TRUE(IsObjectKnown(1));
  // For a resident object this answers the existing record.
  EXPECT_EQ(GetOrLoadObjectRecord(1), IsObjectResident(1));
  ReleaseObject(1);
  ReleaseObject(1);
  EXPECT_EQ(FindObjectRecord(1), nullptr);
}

TEST_F(ObjectSectionTest, AReleaseWhileLoadingGoesByPath) {
  AddObject("crate", Crate());
  // Small pieces keep the object in its loading state after one Update, so the release meets a
  // record without finished data.
  files.pieceSize = 200;
  LoadObject(1);
  files.Update();
  ObjectRecord* loading = FindObjectRecord(1);
  ASSERT_NE(loading, nullptr);
  ReleaseObjectRecord(loading);
  // The remaining bytes still get their chance to arrive; they must not bring the released object
  // back.
  Pump();
  EXPECT_EQ(FindObjectRecord(1), nullptr);
  EXPECT_FALSE(IsObjectKnown(1));
}

TEST_F(ObjectSectionTest, NamedEntriesBindFirstMatchAndUnbindAnswersTheCount) {
  // Entries are numbered in the order they are added, from 0. No object of this name is loaded, so
  // the loader has to pass over it to reach the bank.
  const uint32_t first = AddNamedObject("waterfx");
  const uint32_t bank = AddNamedObject("generalbank");
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(bank, 1u);
  AddObject("GeneralBank", ObjectOf(2));
  LoadObject(2);
  Pump();
  ObjectSectionData* data = GetLoadedObjectData(2);
  EXPECT_EQ(GetNamedObjectData(bank), data);
  EXPECT_EQ(UnbindNamedObject(data), bank);
  // Nothing is bound to the object any more. The answer is the entry count, 2, which is no valid
  // index and so means "not found".
  EXPECT_EQ(UnbindNamedObject(data), GetNamedObjectCount());
  // Bound again so that UnbindAllNamedObjects has something to undo.
  BindNamedObject(data);
  UnbindAllNamedObjects();
  EXPECT_EQ(GetNamedObjectData(bank), nullptr);
  // Unbinding drops the objects but keeps the entries and their numbers.
  EXPECT_EQ(GetNamedObjectCount(), 2u);
  ReleaseObject(2);
}

TEST_F(ObjectSectionTest, ObjectsTakeNewNamesWhenTheListIsReadAgain) {
  AddObject("crate", Crate());
  LoadObject(1);
  Pump();
  AddObjectList("1\n1,crate_v2\n");
  ReadObjectList();
  // The object is not loaded again: reading the list renews the name in the loaded data and in its
  // record.
  EXPECT_STREQ(GetLoadedObjectData(1)->name, "crate_v2");
  EXPECT_STREQ(IsObjectResident(1)->name, "crate_v2");
  ReleaseObject(1);
}

TEST(AnimationTablesTest, ClearingForgetsEveryAnimation) {
  // Allocated twice, so id 3 has two uses. Clearing must forget it whatever its count is.
  AllocateAnimation(3, 8);
  AllocateAnimation(3, 8);
  AllocateAnimation(21999, 4);
  ClearAnimationTables();
  for (uint32_t id : {3u, 21999u}) {
    EXPECT_EQ(FindAnimation(id), -1) << id;
    EXPECT_EQ(GetAnimationUseCount(id), 0u) << id;
    EXPECT_EQ(GetAnimationData(id), nullptr) << id;
  }
  ReleaseAnimation(3);  // a late release finds nothing to free
  EXPECT_EQ(AllocateAnimation(3, 8) & 1, 1u);  // a fresh block again
  ReleaseAnimation(3);
}

// Pointers are found through the relocation list, where the packer records the target of each
// pointer word. Answers 0 when the word at that offset has no relocation.
uint32_t PointerTarget(const packer::SectionFileSection& section, uint32_t offset) {
  for (const auto& pointer : section.relocations.internalPointers)
    if (pointer.offset == offset) return pointer.target;
  return 0;
}

// Overwrites four bytes of the written section and leaves its relocations alone, so it suits
// counts and plain numbers. The offset must leave room for the whole word.
void SetWord(packer::SectionFileSection& section, uint32_t offset, uint32_t word) {
  memcpy(section.data.data() + offset, &word, sizeof word);
}

// The pointer word at `offset` loses its relocation and holds `word`: a number, not an address.
void LeaveUnrelocated(packer::SectionFileSection& section, uint32_t offset, uint32_t word) {
  // The relocation has to go as well; otherwise loading would put an address over the number
  // written here.
  auto& pointers = section.relocations.internalPointers;
  std::erase_if(pointers, [&](const auto& pointer) { return pointer.offset == offset; });
  SetWord(section, offset, word);
}

// Needs an object that was written with a description; without one the answer is 0.
uint32_t DescriptionOffset(const packer::SectionFileSection& section) {
  return PointerTarget(section, offsetof(ObjectSectionData, description));
}

// A composite record of one section and one joint whose fragment list holds one command.
void GiveUberRecord(packer::ObjectContents& object) {
  // Replaces the crate's eight plain record bytes by a composite record. One joint and one command
  // are enough for the cases below, which look at the first element only.
  packer::UberRecordContents uber;
  uber.sections = {{.model = 0}};
  uber.joints = {packer::JointBetween(1, 0, 0)};
  // The command is ten bytes long, the byteCount expected once the object is loaded.
  uber.jointCommands = {{1, 0x10, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}};
  const packer::ByteLayout record = packer::UberRecord(uber);
  object.record = record.bytes;
  // The record reaches its joints and command lists through pointers, so they must travel with the
  // bytes to be relocated along with the section.
  object.recordPointers = record.pointers;
}
uint32_t UberRecordOffset(const packer::SectionFileSection& section) {
  return PointerTarget(section, offsetof(ObjectSectionData, dataRecord));
}
// Follows two pointers: from the record to its joint definitions, then from the first joint to its
// command list. Use it only on an object that went through GiveUberRecord.
uint32_t JointCommandListOffset(const packer::SectionFileSection& section) {
  const uint32_t joints = PointerTarget(section, UberRecordOffset(section) + offsetof(UberFamilyRecord, joints));
  return PointerTarget(section, joints + offsetof(UberJointDefinition, fragmentCommands));
}

TEST_F(ObjectSectionTest, ACompositeRecordWhosePartsLieInsideLoads) {
  packer::ObjectContents crate = Crate();
  GiveUberRecord(crate);
  AddObject("crate", crate);
  LoadObject(1);
  Pump();
  const ObjectRecord* record = IsObjectResident(1);
  const UberFamilyRecord* uber = record != nullptr ? UberRecordOf(record->facts.familyRecord) : nullptr;
  EXPECT_NE(uber, nullptr);
  // Ends the test before the joints are read through a null pointer, and still releases the
  // object.
  if (uber == nullptr) return ReleaseObject(1);
  EXPECT_EQ(static_cast<const UberJointDefinition*>(uber->joints.Get())->fragmentCommands->byteCount, 10u);
  ReleaseObject(1);
}

// The object data's table and entry words arrive as the file wrote them: an object without
// segment lists or accessories must not take them for blocks of its own.
TEST_F(ObjectSectionTest, WordsTheFileWroteOverTheOwnedTablesAreNeverFreed) {
  packer::ObjectContents plain = ObjectOf(1);
  // The file is built by hand and not through AddObject, because its bytes have to be changed
  // before it is added.
  packer::SectionFileContents file = packer::ObjectSectionFile(plain);
  const uint32_t junk = 0x63656A5E;  // the one changed word in each
  memcpy(file.sections[0].data.data() + offsetof(ObjectSectionData, runTables), &junk, 4);
  memcpy(file.sections[0].data.data() + offsetof(ObjectSectionData, accessoryEntries), &junk, 4);
  files.Add("data\\crate.drm", packer::WriteSectionFile(file));
  LoadObject(1);
  Pump();
  const ObjectSectionData* data = GetLoadedObjectData(1);
  ASSERT_NE(data, nullptr);
  // Null and not the written word: construction must drop what the file holds there, since
  // releasing the object frees the blocks these two words own.
  EXPECT_EQ(data->runTables.Get(), nullptr);
  EXPECT_EQ(data->accessoryEntries.Get(), nullptr);
  ReleaseObject(1);  // frees nothing the file wrote
  EXPECT_EQ(FindObjectRecord(1), nullptr);
}

struct BrokenObject {
  const char* name;
  // Called twice for each case: first without a section, to change the contents before the file is
  // written, then with the written section, to patch its bytes or relocations. A case works in one
  // call or both. Those that ignore the section repeat their change in the second call, when the
  // file is already built and no longer takes it up.
  void (*corrupt)(packer::ObjectContents& object, packer::SectionFileSection* section);  // section null: contents
  // A regular expression looked for in the child's output, so part of the message is enough and a
  // dot stands for any character.
  const char* message;
};

class BrokenObjectTest : public ObjectSectionTest, public ::testing::WithParamInterface<BrokenObject> {};

TEST_P(BrokenObjectTest, IsFatal) {
  // Everything from building the crate to pumping runs in the child process. The unchanged crate
  // loads, so the exit comes from the one thing the case broke.
  EXPECT_EXIT(
      {
        packer::ObjectContents object = Crate();
        GetParam().corrupt(object, nullptr);
        packer::SectionFileContents file = packer::ObjectSectionFile(object);
        GetParam().corrupt(object, &file.sections[0]);
        files.Add("data\\crate.drm", packer::WriteSectionFile(file));
        LoadObject(1);
        Pump();
      },
      ::testing::ExitedWithCode(1), GetParam().message);
}

// Most cases either raise a count far beyond what was written or move a pointer close to the
// section's end, so that the data starts inside but does not fit. A few change the contents
// themselves, where the place is right and the value is not.
const BrokenObject kBrokenObjects[] = {
    {"ModelVersion", [](auto& object, auto*) { object.models[0].version = 0x4C20452; },
     "FATAL ERROR: model version .4C20452. for object 'crate' does not match the game version .4C20453.!"},
    {"EndlessCommands", [](auto& object, auto*) { object.commands.assign(200000, 0); }, "its command list does not end"},
    // Each of these changes one word of the written object.
    {"AccessoryCountPastSection",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section != nullptr) SetWord(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, accessoryCount), 1000);
     },
     "its accessory pairs lie outside its section"},
    {"AccessoryCountWrappingABlockSize",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       // At 16 bytes an entry this count needs 0x100000010 bytes, which 32 bits would cut to 0x10
       // and make look small. The count must be refused without such a wrap.
       SetWord(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, accessoryCount), 0x10000001u);
     },
     "its accessory pairs lie outside its section"},
    {"CommandListWithoutItsEnd",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       // The list starts at the section's last word (the data record's 7, 8): its entry runs out.
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == DescriptionOffset(*section) + offsetof(ObjectDescription, commands))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 2;
     },
     "its command list runs past its section without its end"},
    {"EffectListWithoutItsEnd",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       const auto last = static_cast<uint32_t>(section->data.size()) - 2;
       // The crate has no effect list and so no pointer to redirect; a new relocation is added. It
       // leads to the section's last 16-bit word, behind which no end word can follow.
       section->relocations.internalPointers.push_back({offsetof(ObjectSectionData, effectList), last});
     },
     "its effect list does not lie and end inside its section"},
    {"SegmentItemsPastSection",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       const uint32_t lists = PointerTarget(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, segmentLists));
       // Patches the first list, which has two items, to claim 1,048,576.
       SetWord(*section, lists + offsetof(SegmentValueList, itemCount), 1u << 20);
     },
     "a segment value list's items lie outside its section"},
    {"AnimationListPastSection",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       const uint16_t rows = 60000;
       // The count is a 16-bit field, so two bytes are copied; SetWord would also overwrite the
       // field next to it.
       memcpy(section->data.data() + DescriptionOffset(*section) + offsetof(ObjectDescription, animationCount), &rows, 2);
     },
     "its animation list lies outside its section"},
    {"OwnAnimationListWithoutADescriptionOutsideTheSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) {
         // Without a description the loader has to take the animation list from the object data
         // itself, so the second call fills in that count and pointer.
         object.description = false;
         return;
       }
       const uint16_t rows = 1;
       memcpy(section->data.data() + offsetof(ObjectSectionData, animationCount), &rows, 2);
       // No relocation belongs to this word, so it stays the plain number 0x10000 and does not
       // lead into the section.
       SetWord(*section, offsetof(ObjectSectionData, animations), 0x10000);
     },
     "its animation list lies outside its section"},
    {"DescriptionPastSection",
     [](auto&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       // Leaves 8 bytes behind the pointer: the description starts inside its section but does not
       // end there.
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == offsetof(ObjectSectionData, description))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 8;
     },
     "its description runs past its section"},
    {"ComponentEntriesPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) {
         // Gives the object one component definition, so that a table exists. The second call then
         // raises its count from 1 to 1000.
         object.damage.emplace();
         return;
       }
       const uint32_t description = DescriptionOffset(*section);
       const uint32_t many = 1000;
       memcpy(section->data.data() + description + offsetof(ObjectDescription, componentEntryCount), &many, 4);
     },
     "its 1000 component definitions lie outside its section"},
    {"ComponentDataPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) {
         object.health.emplace();
         return;
       }
       // The table of definitions is found first, because the pointer to break is the one inside
       // its first entry. That pointer is left with 8 bytes, too few for the health data.
       const uint32_t entries = PointerTarget(*section, DescriptionOffset(*section) +
                                                           offsetof(ObjectDescription, componentEntries));
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == entries + offsetof(ComponentDefinitionEntry, data))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 8;
     },
     "its component definition 0 does not fit its section"},
    {"NegativeBoxMargin", [](auto& object, auto*) { object.boxMargin = -1.0f; },
     "Object 1 is broken: its box margin is negative or not finite"},
    {"UnorderedTransformBox", [](auto& object, auto*) { object.transformBox = {1, 0, 0, 0, 1, 1}; },
     "its transform box is not an ordered finite box"},
    {"UnorderedModelBox", [](auto& object, auto*) { object.models[0].bounds = {0, 0, 2, 1, 1, 1}; },
     "a model's own box is not an ordered finite box"},
    {"NegativeBoneRadius",
     [](auto& object, auto*) {
       object.models[0].boneBounds.resize(6, zyn::BoneBounds{});
       // Only the last of the six bones is wrong, so a check that stops early would let it
       // through.
       object.models[0].boneBounds[5].sphereRadius = -0.5f;
     },
     "a bone's bounds are negative, unordered or not finite"},
    {"BoneBoundsPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) {
         // The bounds are valid in themselves here; only their place is broken in the second call.
         object.models[0].boneBounds.resize(6, zyn::BoneBounds{});
         return;
       }
       // The table's first word is itself a pointer, so it takes two steps to reach the model.
       // Room for one bone's bounds is left, while the model has six.
       const uint32_t models = PointerTarget(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, models));
       const uint32_t model = PointerTarget(*section, models);
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == model + offsetof(ObjectModel, boneBounds))
           pointer.target = static_cast<uint32_t>(section->data.size()) - sizeof(BoneBounds);
     },
     "a model's bone bounds lie outside its section"},
    {"ModelTablePastSection",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       // Leaves room for one 4-byte word of the table, while the crate has two models.
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == DescriptionOffset(*section) + offsetof(ObjectDescription, models))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 4;
     },
     "its model table runs past its section"},
    {"ModelTableWordNotRelocated",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       // The word holds 0xF00 as a plain number. It is not null, so it would pass for an address
       // if the loader did not compare it with the section.
       if (section != nullptr) LeaveUnrelocated(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, models), 0xF00);
     },
     "its model table lies outside its section"},
    {"ModelWordNotRelocated",
     [](packer::ObjectContents&, packer::SectionFileSection* section) {
       if (section == nullptr) return;
       // One level deeper than the case before: the table is in place, but its first word does not
       // lead to a model in the section.
       LeaveUnrelocated(*section, PointerTarget(*section, DescriptionOffset(*section) + offsetof(ObjectDescription, models)), 0xF00);
     },
     "a model record lies outside its section"},
    {"ProbeReferenceBeyondTheProbes",
     [](auto& object, auto*) {
       // There is one probe, number 0, and the reference names number 1, the first one that does
       // not exist.
       object.probes = {packer::ProbeOf({})};
       object.probeGroups = {{{zyn::ProbeReference::kHeight, 0, 1, 0.0f, 0, 0}}};
     },
     "a probe reference names a probe the object does not have"},
    {"ProbeReferenceOfUnknownType",
     [](auto& object, auto*) {
       object.probes = {packer::ProbeOf({})};
       // kTypeCount is one past the last valid type. The first group is left empty, so the check
       // has to go on to the second group to find it.
       object.probeGroups = {{}, {{zyn::ProbeReference::kTypeCount, 0, 0, 0.0f, 0, 0}}};
     },
     "a probe reference of an unknown type"},
    {"ProbeDefinitionsPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) {
         object.probes = {packer::ProbeOf({}), packer::ProbeOf({})};
         return;
       }
       // Leaves 72 bytes behind the pointer, not enough for both definitions.
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == offsetof(ObjectSectionData, probeDefinitions))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 72;
     },
     "its probe definitions lie outside its section"},
    {"JointCommandsPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       // The first call gives the crate its composite record and leaves; the patch needs the
       // written section of the second call.
       if (section == nullptr) return GiveUberRecord(object);
       const uint32_t list = JointCommandListOffset(*section);
       // The section's whole size as a length: starting from anywhere behind the section's first
       // byte, it must run past the end.
       const uint32_t many = static_cast<uint32_t>(section->data.size());
       memcpy(section->data.data() + list + offsetof(UberJointCommandList, byteCount), &many, 4);
     },
     "a joint's fragment commands run past its section"},
    {"JointCommandListPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) return GiveUberRecord(object);
       const uint32_t joints = PointerTarget(*section, UberRecordOffset(*section) + offsetof(UberFamilyRecord, joints));
       // Leaves two bytes, fewer than the 4-byte count of the list itself, so the count must not
       // be read before the place is checked.
       for (auto& pointer : section->relocations.internalPointers)
         if (pointer.offset == joints + offsetof(UberJointDefinition, fragmentCommands))
           pointer.target = static_cast<uint32_t>(section->data.size()) - 2;
     },
     "a joint's fragment command list lies outside its section"},
    {"JointDefinitionsPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) return GiveUberRecord(object);
       // The record was written with one joint.
       const uint32_t many = 1000;
       memcpy(section->data.data() + UberRecordOffset(*section) + offsetof(UberFamilyRecord, jointCount), &many, 4);
     },
     "its joint definitions lie outside its section"},
    {"SectionDescriptorsPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) return GiveUberRecord(object);
       // One section was written here as well. These are the sections of the composite record; the
       // last word of the message means the file's section.
       const uint32_t many = 1000;
       memcpy(section->data.data() + UberRecordOffset(*section) + offsetof(UberFamilyRecord, sectionCount), &many, 4);
     },
     "its section descriptors lie outside its section"},
    {"JointRangesPastSection",
     [](packer::ObjectContents& object, packer::SectionFileSection* section) {
       if (section == nullptr) return GiveUberRecord(object);
       // The range count is checked apart from the joint count, and its message speaks of joint
       // records.
       const uint32_t many = 1000;
       memcpy(section->data.data() + UberRecordOffset(*section) + offsetof(UberFamilyRecord, rangeCount), &many, 4);
     },
     "its joint records lie outside its section"},
};
// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenObjectTest, ::testing::ValuesIn(kBrokenObjects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zyn::test
