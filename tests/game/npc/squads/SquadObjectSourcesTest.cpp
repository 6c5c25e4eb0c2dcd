// The squad statements of object and unit sources: the squad object's tuning block and choice
// list, an NPC's squad-component data and a placement's squad data record, read back through
// the squads' own checked readers.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <span>
#include <string>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"

namespace packer {
namespace squad_sources_test {

// The record placed as the loader leaves it, its choice-list word fixed up.
::test::PlacedLayout PlaceRecord(const ObjectContents& object) {
  // A ByteLayout is the raw bytes plus the list of words in them that hold pointers. Both halves
  // must come from the same object: the bytes alone would leave the choice-list word without the
  // address that SquadSettings::Read follows.
  ByteLayout layout;
  layout.bytes = object.record;
  for (const RecordPointer& pointer : object.recordPointers) layout.pointers.push_back(pointer);
  return ::test::PlacedLayout(layout);
}

// Takes one text source through parsing, placing and the squad's own reader, so a setting written
// at the wrong offset or with the wrong width shows up as a wrong value here. The accessors differ
// by type: Byte, Int, Word and Float each have to match how the converter stored that setting.
TEST(SquadObjectSourcesTest, ASquadObjectsBlockAndChoiceListReadAsTheSquadReadsThem) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 76\nsquad-object\nsquad leader-election 1\nsquad leader-margin 150\n"
                                "squad max-attackers 2\nsquad attack-flags 0x1\nsquad most-members 6\n"
                                "squad empty-lifetime 600\nsquad orbit-updates-per-turn 8\nsquad gather-layer 1\n"
                                "squad boost 1\nsquad boost-factor 1.25\nsquad speed-variation-percent 30\n"
                                "squad-choice 64 3\nsquad-choice 65 1\n",
                                "watch.object.txt", &object, &error))
      << error;
  // The squad-object line alone decides the record's family, and the source never states the
  // number.
  EXPECT_EQ(zyn::FamilyOfRecord(object.record.data()), 44u);
  // SquadSettings reads the block in place, so the placed bytes have to stay alive as long as
  // settings is used. That is why this is a named local and not a temporary inside the Read call.
  const ::test::PlacedLayout placed = PlaceRecord(object);
  SquadSettings settings;
  const char* why = nullptr;
  ASSERT_TRUE(SquadSettings::Read(std::as_bytes(std::span(placed.data(), placed.size())), &settings, &why)) << why;
  EXPECT_EQ(settings.Byte(squad_settings::kLeaderElection), 1);
  EXPECT_EQ(settings.Float(squad_settings::kLeaderMargin), 150.0f);
  EXPECT_EQ(settings.Int(squad_settings::kMaxAttackers), 2);
  EXPECT_EQ(settings.Word(squad_settings::kAttackFlags), squad_settings::kReserveSquadCover);
  EXPECT_EQ(settings.Byte(squad_settings::kMostMembers), 6);
  EXPECT_EQ(settings.Float(squad_settings::kEmptyLifetime), 600.0f);
  EXPECT_EQ(settings.Int(squad_settings::kOrbitUpdatesPerTurn), 8);
  EXPECT_EQ(settings.Int(squad_settings::kGatherLayer), 1);
  EXPECT_EQ(settings.Byte(squad_settings::kBoostOn), 1);
  EXPECT_EQ(settings.Float(squad_settings::kBoostFactor), 1.25f);
  EXPECT_EQ(settings.Float(squad_settings::kSpeedVariationPercent), 30.0f);
  // The list is a 32-bit count followed by packed entries of kChoiceEntrySize bytes, each starting
  // with a 16-bit id and then a weight byte. With 12-byte entries the second id lies at 4 + 12 =
  // 16 and its weight at 18, which should give 65 and 1. The fields are copied out with memcpy
  // because the list is handed over as plain bytes.
  const uint8_t* choices = settings.ChoiceList();
  ASSERT_NE(choices, nullptr);
  uint32_t count = 0;
  uint16_t second = 0;
  std::memcpy(&count, choices, sizeof count);
  std::memcpy(&second, choices + sizeof count + squad_settings::kChoiceEntrySize, sizeof second);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(second, 65);
  EXPECT_EQ(choices[sizeof count + squad_settings::kChoiceEntrySize + sizeof second], 1);

  // A squad object without settings or choices is still a whole record. The same settings object
  // is read again on purpose: its list was not null before, so the null below shows that Read
  // replaces the earlier state.
  ObjectContents bare;
  ASSERT_TRUE(ParseObjectSource("id 77\nsquad-object\n", "bare.object.txt", &bare, &error)) << error;
  const ::test::PlacedLayout placedBare = PlaceRecord(bare);
  ASSERT_TRUE(SquadSettings::Read(std::as_bytes(std::span(placedBare.data(), placedBare.size())), &settings, &why));
  EXPECT_EQ(settings.ChoiceList(), nullptr);
}

TEST(SquadObjectSourcesTest, RefusesMalformedSquadLines) {
  // Each source is meant to break a single rule, so that a refusal points at that rule. 300 is
  // refused because a byte setting ends at 255, and the last line gives five values where
  // squad-component takes six.
  const char* const bad[] = {
      "id 76\nsquad leader-margin 1\n",                   // before its squad-object line
      "id 76\nsquad-choice 64 1\n",                       // the same
      "id 76\nsquad-object 3\n",                          // squad-object takes nothing
      "id 76\nfader 2\nsquad-object\n",                   // a record already
      "id 76\nsquad-object\nsquad no-such-setting 1\n",
      "id 76\nsquad-object\nsquad most-members 300\n",    // a byte
      "id 76\nsquad-object\nsquad leader-margin far\n",
      "id 76\nsquad-object\nsquad leader-margin 1 2\n",
      "id 76\nsquad-object\nsquad-choice 64 0\n",         // weight 1 to 255
      "id 76\nsquad-object\nsquad-choice 0 1\n",
      "id 64\nsquad-component 4 1000 150 76 0 -1\n",      // flags 0 to 3
      "id 64\nsquad-component 3 -1 150 76 0 -1\n",        // a negative join radius
      "id 64\nsquad-component 3 1000 150 76 0\n",
  };
  for (const char* source : bad) {
    // A fresh object for each source keeps what an earlier one had already parsed from causing the
    // next refusal.
    ObjectContents refused;
    std::string error;
    EXPECT_FALSE(ParseObjectSource(source, "bad.object.txt", &refused, &error)) << source;
  }
}

// The six values are, in order, the flags, join radius, position tolerance, squad object id, intro
// id and spawn group. They differ from one another, so two swapped fields would be noticed.
TEST(SquadObjectSourcesTest, TheSquadComponentDataIsTheObjectsSquadComponentEntry) {
  ObjectContents object;
  std::string error;
  ASSERT_TRUE(ParseObjectSource("id 64\nsquad-component 3 1200 90 76 5300 -1\n", "sentry.object.txt", &object, &error))
      << error;
  ASSERT_TRUE(object.squadComponent.has_value());
  // The 3 in the source is both flag bits together, which is also why 4 is out of range in the
  // malformed lines.
  EXPECT_EQ(object.squadComponent->flags, SquadComponentData::kJoins | SquadComponentData::kFounds);
  EXPECT_EQ(object.squadComponent->joinRadius, 1200.0f);
  EXPECT_EQ(object.squadComponent->positionTolerance, 90.0f);
  EXPECT_EQ(object.squadComponent->squadObjectId, 76u);
  EXPECT_EQ(object.squadComponent->introId, 5300);
  // The spawn group is signed, and -1 has to come through unchanged.
  EXPECT_EQ(object.squadComponent->spawnGroup, -1);
}

// A squad-data line has no record of its own to fill: it attaches its bytes to the intro line
// before it as that intro's birth data. The test therefore reads them from the last intro.
TEST(SquadObjectSourcesTest, ASquadDataLineGivesThePreviousIntroACheckedRecord) {
  UnitSource unit;
  std::string error;
  ASSERT_TRUE(ParseUnitSource("id 3\nintro 76 5300 0 0 0\nsquad-data 2 0x2 0 5301 0x1 1\n", "u.unit.txt", &unit, &error))
      << error;
  // The record pointer below is a view into this vector, which belongs to unit, so unit must
  // outlive it.
  const std::vector<uint8_t>& bytes = unit.intros.back().birthData;
  // AsSquadDataRecord only goes by the record's kind and gives null for another one.
  // CheckSquadDataRecord then checks the contents against the number of bytes, so the two are
  // called in this order before a field is read.
  const SquadDataRecord* record = AsSquadDataRecord(bytes.data());
  ASSERT_NE(record, nullptr);
  const char* why = nullptr;
  EXPECT_TRUE(CheckSquadDataRecord(record, bytes.data(), bytes.size(), &why)) << why;
  EXPECT_EQ(record->mode, 2);
  EXPECT_EQ(record->playerFlags, SquadDataRecord::kSparesPlayers);
  EXPECT_EQ(record->flags, SquadDataRecord::kJoinable);
  EXPECT_EQ(record->waypointSet, 0);
  EXPECT_EQ(record->introId, 5301);
  EXPECT_EQ(record->walkFlags, SquadDataRecord::kWalksInOrder);
  // The line names no use list, so both list pointers must be null.
  EXPECT_EQ(SquadUseListOf(*record), nullptr);
  // In turn: no intro to attach to, a mode past 3, a waypoint set below -1, four values, seven
  // values, and an intro that an npc-placement line has already given its data.
  for (const char* bad : {"id 3\nsquad-data 0 0 -1 0 0\n", "id 3\nintro 76 1 0 0 0\nsquad-data 4 0 -1 0 0\n",
                          "id 3\nintro 76 1 0 0 0\nsquad-data 0 0 -2 0 0\n", "id 3\nintro 76 1 0 0 0\nsquad-data 0 0 -1 0\n",
                          "id 3\nintro 76 1 0 0 0\nsquad-data 0 0 -1 0 0 1 2\n",
                          "id 3\nintro 76 1 0 0 0\nnpc-placement 0 0 0 0\nsquad-data 0 0 -1 0 0\n"}) {
    UnitSource refused;
    EXPECT_FALSE(ParseUnitSource(bad, "u.unit.txt", &refused, &error)) << bad;
  }
}

TEST(SquadObjectSourcesTest, TheSampleSquadsAndTheSentrysSquadComponentReadWhole) {
  // The EXPECT only records a failure and the caller goes on with whatever the object holds, so
  // callers assert what they need before using it. The file name in the message tells which sample
  // failed.
  const auto parse = [](const char* file, ObjectContents* object) {
    std::ifstream in(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_TRUE(ParseObjectSource(text.str(), file, object, &error)) << file << ": " << error;
  };
  // The samples are game data that may be retuned, so only loose bounds are checked: room for more
  // than one member and a positive empty lifetime.
  for (const char* file : {"watchsquad.object.txt", "smugglersquad.object.txt"}) {
    ObjectContents squad;
    parse(file, &squad);
    const ::test::PlacedLayout placed = PlaceRecord(squad);
    SquadSettings settings;
    const char* why = nullptr;
    ASSERT_TRUE(SquadSettings::Read(std::as_bytes(std::span(placed.data(), placed.size())), &settings, &why)) << why;
    EXPECT_GT(settings.Byte(squad_settings::kMostMembers), 1) << file;
    EXPECT_GT(settings.Float(squad_settings::kEmptyLifetime), 0.0f) << file;
  }
  ObjectContents sentry;
  parse("sentry.object.txt", &sentry);
  ASSERT_TRUE(sentry.squadComponent.has_value());
  // Only the joining bit is required, and the sentry's other flags may change without failing the
  // test.
  EXPECT_NE(sentry.squadComponent->flags & SquadComponentData::kJoins, 0u);
}

}  // namespace squad_sources_test
}  // namespace packer
