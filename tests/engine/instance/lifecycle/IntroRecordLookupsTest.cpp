// Placement records by intro id, in one loaded unit or in any, through the units' indexes;
// and a restored instance linked again to its spawner's intro through them.

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/lifecycle/PlacementMarkers.h"
#include "engine/instance/lifecycle/SpawnerIntroLink.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroPersistentDefaults.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// Takes the intros by value and moves them in. Besides the unit id nothing else is set, so tests
// add markers to the returned source afterwards. In each intro's braces the first number is the
// object id and the second the unique id that lookups ask for.
packer::UnitSource UnitWithIntros(int32_t unitId, std::vector<packer::IntroSource> intros) {
  packer::UnitSource unit;
  unit.unitId = unitId;
  unit.intros = std::move(intros);
  return unit;
}

using ::test::IndexedUnit;

class IntroRecordLookupsTest : public testing::Test {
 protected:
  // The slots are reached through GetStreamUnits() and outlive a test, so they are cleared on both
  // sides of it: a unit left in a slot would answer lookups meant to miss.
  void SetUp() override { ForgetSlots(); }
  void TearDown() override { ForgetSlots(); }
  // The slots hold the fixture's runtimes: they must not free them.
  static void ForgetSlots() {
    // Units declared inside a test body are already destroyed when TearDown calls this, so the
    // reset may only overwrite the slots and must not look through their runtime pointers.
    for (int slot = 0; slot < kStreamUnitSlots; ++slot) GetStreamUnits()[slot] = StreamUnit{};
  }

  // Intro 101 is in both units on purpose, with object 6 here and object 8 in the cliffs, so the
  // object id of a found record tells which unit answered.
  IndexedUnit harbour_{UnitWithIntros(10, {{5, 100, -1}, {6, 101, -1}})};
  IndexedUnit cliffs_{UnitWithIntros(12, {{7, 300, -1}, {8, 101, -1}})};
};

// Unit 10 is loaded first and has the lower id, but sits in the higher slot. Only a search in slot
// order gives unit 12 for intro 101; load order or id order would give unit 10.
TEST_F(IntroRecordLookupsTest, ARecordIsFoundInItsUnitAndTheFirstLoadedUnitAnswersForAll) {
  ASSERT_NE(harbour_.runtime, nullptr);
  ASSERT_NE(cliffs_.runtime, nullptr);
  harbour_.LoadInto(GetStreamUnits()[3], 10);
  cliffs_.LoadInto(GetStreamUnits()[1], 12);

  IntroRecord* found = FindUnitIntro(10, 100);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->objectId, 5);
  // Intro 300 is loaded at this moment, in unit 12, so the miss shows that a lookup by unit does
  // not fall back to the other slots.
  EXPECT_EQ(FindUnitIntro(10, 300), nullptr) << "another unit's record";
  EXPECT_EQ(FindUnitIntro(11, 100), nullptr) << "a unit not loaded";
  EXPECT_EQ(FindIntroInUnit(nullptr, 100), nullptr);

  // Starts at -5, which is neither a unit id used here nor the 0 written on a miss, so an output
  // left unwritten would show.
  int32_t where = -5;
  found = FindIntroInLoadedUnits(101, &where);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(where, 12) << "slot order: the cliffs sit in slot 1";
  EXPECT_EQ(found->objectId, 8);
  // A miss has to overwrite the 12 left by the search before it with 0.
  EXPECT_EQ(FindIntroInLoadedUnits(999, &where), nullptr);
  EXPECT_EQ(where, 0);

  // Only the state changes and the runtime pointer stays set, so it is the state that makes the
  // search pass slot 1 and go on to slot 3, where 101 is object 6.
  GetStreamUnits()[1].state = StreamUnit::kLoading;
  EXPECT_EQ(FindIntroInLoadedUnits(101, &where)->objectId, 6) << "a loading unit is not searched";
  EXPECT_EQ(where, 10);
  // The reverse case: the slot's state stays as LoadInto left it and only the runtime is gone.
  GetStreamUnits()[3].runtime = nullptr;
  EXPECT_EQ(FindIntroInUnit(&GetStreamUnits()[3], 100), nullptr) << "no index yet";
}

// A marker gives a name to a placement's unique id, so a lookup takes two steps, from name to id
// and from id to the intro record. Both must succeed in the same unit.
TEST_F(IntroRecordLookupsTest, AMarkerIsFoundByItsNameInTheFirstLoadedUnitThatNamesIt) {
  packer::UnitSource stageSource = UnitWithIntros(16, {{0, 500, -1}, {0, 501, -1}});
  // Gives 501 a position of its own, by which the lookup inside one unit is recognised further
  // down.
  stageSource.intros[1].position[0] = 4.0f;
  stageSource.placementMarkers = {{"stage_left", 500}, {"stage_right", 501}, {"stage_gone", 777}};
  packer::UnitSource backSource = UnitWithIntros(17, {{0, 600, -1}});
  backSource.placementMarkers = {{"stage_right", 600}};
  IndexedUnit stage(stageSource);
  IndexedUnit back(backSource);
  ASSERT_NE(stage.runtime, nullptr);
  ASSERT_NE(back.runtime, nullptr);
  stage.LoadInto(GetStreamUnits()[4], 16);
  back.LoadInto(GetStreamUnits()[2], 17);

  int32_t where = -5;
  // Slot 2 is searched first but has no such name, so the search must carry on to slot 4 and
  // report unit 16.
  const IntroRecord* left = FindPlacementMarker("STAGE_LEFT", &where);
  ASSERT_NE(left, nullptr) << "names match whatever their case";
  EXPECT_EQ(left->uniqueId, 500u);
  EXPECT_EQ(where, 16);
  const IntroRecord* right = FindPlacementMarker("stage_right", &where);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->uniqueId, 600u) << "slot order: the back unit sits in slot 2";
  EXPECT_EQ(where, 17);
  // Asked of slot 4 alone, the name gives 501 at x = 4, although the search over all slots has
  // just given 600 from slot 2.
  const IntroRecord* ownRight = FindPlacementMarkerInUnit(&GetStreamUnits()[4], "stage_right");
  ASSERT_NE(ownRight, nullptr);
  EXPECT_FLOAT_EQ(ownRight->position[0], 4.0f);

  struct Missing {
    const char* name;
    const char* why;
  };
  // The first case has a matching name, but its id 777 belongs to no intro of the unit. It must
  // end like an unknown name, with null and a unit id of 0.
  for (const Missing& missing : {Missing{"stage_gone", "its placement is not in the unit"}, Missing{"stage_top", "no such marker"},
                                 Missing{"", "an empty name"}, Missing{nullptr, "no name"}}) {
    where = -5;
    EXPECT_EQ(FindPlacementMarker(missing.name, &where), nullptr) << missing.why;
    EXPECT_EQ(where, 0) << missing.why;
  }
  // Slot 2 stays loaded but does not name stage_left, so skipping slot 4 leaves nothing to find.
  // The call also shows that the unit output may be null.
  GetStreamUnits()[4].state = StreamUnit::kLoading;
  EXPECT_EQ(FindPlacementMarker("stage_left", nullptr), nullptr) << "a loading unit is not searched";
}

TEST_F(IntroRecordLookupsTest, ARestoredInstanceTakesItsSpawnersIntroLiveOrFromItsUnit) {
  packer::IntroSource spawnerSource = {9, 400, -1};
  spawnerSource.birthData = {7, 0, 0, 0};  // a birth-data record of kind 7
  IndexedUnit quarry(UnitWithIntros(14, {spawnerSource}));
  ASSERT_NE(quarry.runtime, nullptr);
  quarry.LoadInto(GetStreamUnits()[2], 14);
  const IntroRecord* placed = FindUnitIntro(14, 400);
  ASSERT_NE(placed, nullptr);
  // Without this check the comparison of birthParams below could pass with null on both sides.
  ASSERT_NE(placed->birthParameters.Get(), nullptr);

  ::test::InstanceWorld world;
  Instance& crate = world.Add(4401);
  IntroComponent* intro = CreateIntroComponent(crate);
  ASSERT_NE(intro, nullptr);
  // No instance 400 exists yet, so the id is looked up in the loaded units. The component then
  // points at the unit's own birth data, not at a copy, and gets no introRecord from this path.
  EXPECT_TRUE(LinkIntroToSpawner(crate, 400)) << "the spawner is not born: its placement record answers";
  EXPECT_EQ(intro->birthParams, placed->birthParameters.Get());
  EXPECT_EQ(intro->introRecord, nullptr);

  const IntroPlacement spot;
  const uint32_t params = 3;
  // Unit 14 is still loaded, so id 400 now has two possible answers. The live instance must win
  // and replace the birthParams taken from the unit; the addresses of the two locals prove which
  // one answered.
  Instance& spawner = world.Add(400);
  IntroComponent* spawnerIntro = CreateIntroComponent(spawner);
  spawnerIntro->introRecord = &spot;
  spawnerIntro->birthParams = &params;
  EXPECT_TRUE(LinkIntroToSpawner(crate, 400)) << "the live spawner's intro, as a spawn birth takes it";
  EXPECT_EQ(intro->introRecord, &spot);
  EXPECT_EQ(intro->birthParams, &params);

  // A failed link must not clear the component: it keeps what the earlier link gave it.
  EXPECT_FALSE(LinkIntroToSpawner(crate, 999)) << "no such intro anywhere";
  EXPECT_EQ(intro->introRecord, &spot) << "left as it was";
  // Spawner 400 can still be found, so this refusal comes from the instance to be linked, which
  // has no component to write to.
  Instance& bare = world.Add(4402);
  EXPECT_FALSE(LinkIntroToSpawner(bare, 400)) << "no intro component to link";
}

// A placement's persistent defaults: the first entry of the name and kind answers; a table
// that does not lie whole inside the unit's section answers nothing.
TEST_F(IntroRecordLookupsTest, APlacementsPersistentDefaultIsFoundByNameAndKindInsideItsUnit) {
  packer::IntroSource lantern = {9, 500, -1};
  // Each entry is name, kind, value. Name 40 with kind 1 appears twice, as 7 and 8, so returning 7
  // proves that the first entry wins.
  lantern.persistentDefaults = {{40, 1, 7}, {41, 0, 1}, {40, 1, 8}, {40, 2, 0x40200000u}};
  IndexedUnit quarry(UnitWithIntros(14, {lantern, {9, 501, -1}}));
  ASSERT_NE(quarry.runtime, nullptr);
  quarry.LoadInto(GetStreamUnits()[2], 14);
  IntroRecord* record = FindUnitIntro(14, 500);
  ASSERT_NE(record, nullptr);
  const SectionSpan unit{quarry.placed.data(), static_cast<uint32_t>(quarry.placed.size())};
  struct Case {
    const char* what;
    uint16_t name;
    int32_t kind;
    bool found;
    uint32_t value;
  };
  const Case cases[] = {
      {"the first entry of the name and kind", 40, 1, true, 7},
      {"the same name of another kind", 40, 2, true, 0x40200000u},
      {"a bool", 41, 0, true, 1},
      {"a kind the name has no entry of", 41, 1, false, 99},
      {"a name without entries", 42, 1, false, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeded with 99 so that the rows expecting a miss also prove the output is left untouched.
    uint32_t value = 99;
    EXPECT_EQ(FindIntroPersistentDefault(*record, unit, c.name, c.kind, &value), c.found);
    EXPECT_EQ(value, c.value);
  }
  uint32_t value = 99;
  EXPECT_FALSE(FindIntroPersistentDefault(*FindUnitIntro(14, 501), unit, 40, 1, &value)) << "no table";

  // Broken tables: the entries end past the section, or the count runs far beyond it.
  const auto tableEnd = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(record->persistentDefaults.Get()) -
                                              quarry.placed.data() + 4 * sizeof(IntroPersistentDefault));
  // The section is cut one byte before the end of the fourth entry. The wanted entry is the first
  // and lies wholly inside, yet the lookup fails, because the table is checked as a whole. Ending
  // exactly at tableEnd is accepted.
  EXPECT_FALSE(FindIntroPersistentDefault(*record, {unit.begin, tableEnd - 1}, 40, 1, &value));
  EXPECT_TRUE(FindIntroPersistentDefault(*record, {unit.begin, tableEnd}, 40, 1, &value));
  // Multiplied by any entry size that is a multiple of 4, this count becomes 0 in 32 bits, so a
  // bounds check on a wrapped product would let the table through.
  record->persistentDefaultCount = 0x40000000u;
  // The successful lookup above wrote to value, so it is seeded again before the untouched check.
  value = 99;
  EXPECT_FALSE(FindIntroPersistentDefault(*record, unit, 40, 1, &value));
  EXPECT_EQ(value, 99u);
}

}  // namespace
}  // namespace zyn
