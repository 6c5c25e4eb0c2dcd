// The game-flag record: reset from the object header, its saved word, the forced states.

#include <gtest/gtest.h>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/streaming/StateStreams.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// Exercises a flag record attached to an instance: its reset from the object's header, its saved
// 32-bit word, its response cache and the states forced by number. Creating the record stores it
// on the instance and fills its flags from the header; destroying it clears that pointer, after
// which GetFlags answers 0. Reset rewrites the flag word, state B and the switch bits but leaves
// state A alone, so a value forced earlier survives it.
TEST(GameFlagComponentTest, ResetMirrorsTheHeaderFlagAndKeepsStateA) {
  ::test::InstanceWorld world;
  ObjectData mirrored;
  // Header bit 0x800000 becomes flag 0x8 in the record; 0x4 is set as well to show that it is not
  // carried over.
  mirrored.headerFlags = 0x800000 | 0x4;
  Instance& crate = world.Add(1);
  crate.objectData = &mirrored;
  GameFlagComponent* flags = CreateGameFlagComponent(crate);
  EXPECT_EQ(crate.gameFlags, flags);
  EXPECT_EQ(flags->gameFlags, 0x8u);
  EXPECT_EQ(flags->owner, &crate);
  EXPECT_EQ(flags->index, -1);
  // Setting 1 gives state A 2, and setting 5 gives state B 1 with switch bit 0x2, so the reset
  // below has something to keep and something to clear.
  flags->ForceCelebrationState(1, true);
  flags->ForceCelebrationState(5, true);
  flags->Reset(nullptr);
  EXPECT_EQ(flags->gameFlags, 0u);
  EXPECT_EQ(flags->stateA, 2) << "state A keeps its value";
  EXPECT_EQ(flags->stateB, 0);
  EXPECT_EQ(flags->switchBits, 0);
  DestroyGameFlagComponent(crate);
  EXPECT_EQ(crate.gameFlags, nullptr);
}

TEST(GameFlagComponentTest, GetFlagsAnswersTheInstancesFlagWordOrZeroWithoutARecord) {
  ::test::InstanceWorld world;
  Instance& crate = world.Add(1);
  EXPECT_EQ(GameFlagComponent::GetFlags(crate.gameFlags), 0u);
  CreateGameFlagComponent(crate)->gameFlags = 0x80000011;
  EXPECT_EQ(GameFlagComponent::GetFlags(crate.gameFlags), 0x80000011u);
  DestroyGameFlagComponent(crate);
  EXPECT_EQ(GameFlagComponent::GetFlags(crate.gameFlags), 0u);
}

TEST(GameFlagComponentTest, TheFlagWordIsSavedAndAShortRecordLeavesIt) {
  GameFlagComponent flags;
  flags.gameFlags = 0xCAFE0008;
  uint8_t record[4];
  StateWriter w(record, sizeof(record));
  flags.SaveState(w);
  GameFlagComponent loaded;
  StateReader r(record, w.Length());
  loaded.LoadState(r);
  EXPECT_EQ(loaded.gameFlags, 0xCAFE0008u);
  StateReader shortRecord(record, 3);
  // Three bytes cannot hold the word, so the load must leave this 5 whole and not mix in the bytes
  // it has.
  loaded.gameFlags = 5;
  loaded.LoadState(shortRecord);
  EXPECT_EQ(loaded.gameFlags, 5u);
}

TEST(GameFlagComponentTest, AResponseDefinitionBringsAFreshCache) {
  GameFlagComponent flags;
  flags.SetProjectileResponse(nullptr);
  EXPECT_EQ(flags.responseCache, nullptr);
  EXPECT_EQ(flags.responseCacheCapacity, 0u);
  const int definition = 0;
  flags.SetProjectileResponse(&definition);
  ASSERT_NE(flags.responseCache, nullptr);
  EXPECT_EQ(flags.responseCacheCapacity, 20u);
  // Index 19 is the last of the 20 entries, so -1 here shows that the fill reaches the end.
  EXPECT_EQ(flags.responseCache[19].gameTime, -1);
  EXPECT_EQ(flags.responseCache[19].subGroup, -1);
}

TEST(GameFlagComponentTest, ForcedSettingsSetTheirStateAndSwitchBit) {
  struct Case {
    uint32_t setting;
    bool flag;
    int32_t stateA, stateB;
    uint8_t bits;
  };
  const Case cases[] = {
      {0, true, 1, 0, 0x1},  {2, false, 3, 0, 0x0}, {3, true, 0, 0, 0x0},  {4, true, 4, 0, 0x0},
      {5, true, 0, 1, 0x2},  {5, false, 0, 1, 0x0}, {6, true, 0, 2, 0x0},  {7, true, 0, 3, 0x2},
      {9, true, 0, 5, 0x2},  {10, true, 0, 0, 0x0}, {11, true, 0, 6, 0x0}, {12, true, 0, 0, 0x0},
  };
  for (const Case& c : cases) {
    // A new record per case, so the zeros expected for settings 3, 10 and 12 are untouched
    // defaults.
    GameFlagComponent flags;
    flags.ForceCelebrationState(c.setting, c.flag);
    EXPECT_EQ(flags.stateA, c.stateA) << c.setting;
    EXPECT_EQ(flags.stateB, c.stateB) << c.setting;
    EXPECT_EQ(flags.switchBits, c.bits) << c.setting;
  }
}

}  // namespace
}  // namespace zyn
