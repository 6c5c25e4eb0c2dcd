// The generator, spawn-manager and hunt statements of object sources read back through their checked
// readers.
#include <gtest/gtest.h>

#include <string>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/population/GeneratorPlacement.h"
#include "game/npc/population/HuntPlacement.h"
#include "game/npc/population/SpawnManagerPlacement.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace generator_sources_test {

::test::PlacedLayout PlaceGeneratorRecord(const ObjectContents& object) {
  // The parser hands over a record as plain bytes plus a separate list of its pointers. The
  // checked readers follow pointers inside the data, so both are joined into one layout and placed
  // before anything is read.
  ByteLayout layout;
  layout.bytes = object.record;
  for (const RecordPointer& pointer : object.recordPointers) layout.pointers.push_back(pointer);
  return ::test::PlacedLayout(layout);
}

TEST(GeneratorObjectSourcesTest, AGeneratorsSettingsListAndMarkupsReadAsTheGeneratorReadsThem) {
  ObjectContents object;
  std::string error;
  // The setting lines stand after the generator-object line, which the stray case at the end shows
  // to be required. Two spawn lines and two markup lines check that repeated lines add up instead
  // of replacing one another.
  ASSERT_TRUE(ParseObjectSource("id 80\ngenerator-object\ngenerator flags 0x20\ngenerator max-alive 3\n"
                                "generator max-total 6\ngenerator interval 2 3\ngenerator proximity 1 2 3 4 5 6\n"
                                "generator spawn-group 2\ngenerator-spawn 64 2\ngenerator-spawn 65 1\n"
                                "generator-markup 10 0\ngenerator-markup 10 1\n",
                                "generator.object.txt", &object, &error))
      << error;
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), kGeneratorFamily);
  const ::test::PlacedLayout placed = PlaceGeneratorRecord(object);
  const char* why = nullptr;
  // The placement starts at an offset inside the record, but the bounds passed are those of the
  // whole record, because the lists and markups it points to lie outside the placement struct
  // itself.
  const GeneratorPlacement* p =
      AsCheckedGeneratorPlacement(placed.data() + kGeneratorPlacementAt, placed.data(), placed.size(), &why);
  ASSERT_NE(p, nullptr) << why;
  EXPECT_EQ(p->flags, GeneratorPlacement::kNearestPlayerAnchor);
  EXPECT_EQ(p->maxAlive, 3);
  EXPECT_EQ(p->maxTotal, 6);
  EXPECT_EQ(p->intervalMax, 3.0f);
  // The six proximity numbers are stored in order, so the last one, 6, has to arrive in this
  // bound. A shifted field would show here.
  EXPECT_EQ(p->proximity.offscreenMax, 6.0f);
  EXPECT_EQ(p->childSpawnGroup, 2);
  EXPECT_EQ(p->health, -1.0f) << "the object's own by default";
  EXPECT_EQ(p->anchorReach, -1.0f);
  ASSERT_EQ(p->listCount, 1u);
  const SpawnList* list = p->lists.Get()[0].Get();
  ASSERT_EQ(list->count, 2u);
  // A spawn line gives an object id and then a weight, so "64 2" becomes object 64 with weight 2.
  EXPECT_EQ(list->entries[0].objectId, 64);
  EXPECT_EQ(list->entries[0].weight, 2);
  EXPECT_EQ(list->entries[1].entryId, 1);
  ASSERT_EQ(p->markupCount, 2u);
  EXPECT_EQ(p->markups.Get()[1].unitId, 10);
  EXPECT_EQ(p->markups.Get()[1].index, 1);

  // A setting without its object line is refused, and the message has to say which line was
  // expected before it.
  ObjectContents stray;
  EXPECT_FALSE(ParseObjectSource("id 81\ngenerator max-alive 3\n", "stray.object.txt", &stray, &error));
  EXPECT_NE(error.find("after its generator-object line"), std::string::npos) << error;
}

TEST(SpawnManagerObjectSourcesTest, ASpawnManagersRecordAndListReadAsTheManagerReadsThem) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 81\nspawn-manager-object\nspawn-manager maximum 2\nspawn-manager cooldown 1.5\n"
                                "spawn-manager cull-interval 2\nspawn-manager flags 0x2\nspawn-manager spawner-intro 91\n"
                                "spawn-manager region 1 2 3 4 5 6\nspawn-manager-spawn 64 3\n",
                                "manager.object.txt", &object, &error))
      << error;
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), kSpawnManagerFamily);
  const ::test::PlacedLayout placed = PlaceGeneratorRecord(object);
  const char* why = nullptr;
  const SpawnManagerPlacement* p =
      AsCheckedSpawnManagerPlacement(placed.data() + kSpawnManagerRecordAt, placed.data(), placed.size(), &why);
  ASSERT_NE(p, nullptr) << why;
  EXPECT_EQ(p->maximum, 2);
  EXPECT_EQ(p->cooldown, 1.5f);
  EXPECT_EQ(p->flags, SpawnManagerPlacement::kNeverCull);
  EXPECT_EQ(p->spawnerIntroId, 91);
  EXPECT_EQ(p->region.offscreenMax, 6.0f);
  // A generator has a table of lists, while a spawn manager refers to one list directly. The
  // pointer is therefore checked before it is followed.
  ASSERT_NE(p->spawnList.Get(), nullptr);
  ASSERT_EQ(p->spawnList.Get()->count, 1u);
  EXPECT_EQ(p->spawnList.Get()->entries[0].weight, 3);

  ObjectContents bad;
  // An unknown setting name fails the parse, and the error repeats that name so that a misspelt
  // source line can be found.
  EXPECT_FALSE(ParseObjectSource("id 82\nspawn-manager-object\nspawn-manager reach 3\n", "bad.object.txt", &bad, &error));
  EXPECT_NE(error.find("unknown spawn-manager setting reach"), std::string::npos) << error;
}

TEST(HuntObjectSourcesTest, AHuntsRecordRegionAndSpeciesReadAsTheHuntReadsThem) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 82\nhunt-object\nhunt active 1\nhunt min-frame-rate 20\nhunt reserve 64\n"
                                "hunt region 1 2 3 4 5 6\nhunt-species 13 1.5 2 3 1 4 5 10\nhunt-species 64 0 0 1 1 1 1 2\n",
                                "hunt.object.txt", &object, &error))
      << error;
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), kHuntFamily);
  const ::test::PlacedLayout placed = PlaceGeneratorRecord(object);
  const char* why = nullptr;
  const HuntPlacement* p = AsCheckedHuntPlacement(placed.data() + kHuntRecordAt, placed.data(), placed.size(), &why);
  ASSERT_NE(p, nullptr) << why;
  EXPECT_EQ(p->initiallyActive, 1);
  EXPECT_EQ(p->minFrameRate, 20.0f);
  EXPECT_EQ(p->memoryReserveK, 64);
  ASSERT_NE(p->region.Get(), nullptr);
  EXPECT_EQ(p->region.Get()->offscreenMax, 6.0f);
  ASSERT_EQ(p->speciesCount, 2);
  const HuntSpecies& deer = p->Species()[0];
  EXPECT_EQ(deer.objectId, 13);
  EXPECT_EQ(deer.npcValue, 1.5f);
  EXPECT_EQ(deer.MaxAtTier(2), 5);
  EXPECT_EQ(deer.maxLowFrameRate, 1);
  EXPECT_EQ(deer.respawnSeconds, 10.0f);
  EXPECT_EQ(p->Species()[1].objectId, 64);

  ObjectContents bad;
  // Four numbers instead of eight: a short species line is refused as a whole, not filled up with
  // defaults.
  EXPECT_FALSE(ParseObjectSource("id 83\nhunt-object\nhunt-species 13 1 2 3\n", "bad.object.txt", &bad, &error));
  EXPECT_NE(error.find("expected hunt-species"), std::string::npos) << error;
}

}  // namespace generator_sources_test
}  // namespace packer
