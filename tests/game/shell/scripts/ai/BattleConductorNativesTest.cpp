// The battle conductor's value: its individuals by index (none, and a log line, outside the
// table), its spawn limits (zero without settings data; native 9 sets four of the six) and
// spawns that need a point or an object and a list to do anything.
#include "game/shell/scripts/ai/BattleConductorNatives.h"
#include "game/shell/scripts/ai/SpawnPropNatives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/script/natives/NativeTypeTable.h"
#include "game/npc/BattleConductor.h"
#include "tests/game/shell/scripts/NativeWords.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// The class name must be in the type table, because the walk has no end condition and stops only
// at a match.
uint32_t ConductorRow() {
  uint32_t row = 0;
  while (std::strcmp(zyn::NativeTypeRows()[row].className, "NtBattleConductor") != 0) ++row;
  return row;
}

class BattleConductorNativesTest : public ::testing::Test {
 protected:
  BattleConductorNativesTest() {
    // The conductor is one shared object, so individuals added by an earlier test would be counted
    // here too; the destructor resets it again for the tests that follow.
    BattleConductor::Get().Reset();
    descriptor.Construct(reinterpret_cast<uint8_t*>(&value), nullptr);
  }
  ~BattleConductorNativesTest() override { BattleConductor::Get().Reset(); }
  uint32_t Call(uint16_t position, std::initializer_list<uint32_t> arguments) {
    const std::vector<uint32_t> words(arguments);
    // Starts as a marker, so a native that writes nothing can be told from one that answers 0.
    uint32_t result = 0xEEEEEEEEu;
    // Indexes the table directly, so a native's place in it must equal its position.
    BattleConductorNatives()[position].thunk(&value, static_cast<uint32_t>(words.size()), words.data(), &result);
    return result;
  }

  InstanceWorld world;
  BattleConductorNativeType descriptor{ConductorRow()};
  BattleConductorValue value;
};

TEST_F(BattleConductorNativesTest, IndividualsByIndexAndNoneOutsideTheTable) {
  // Two individuals fill indexes 0 and 1, so index 2 is the first one outside the table.
  BattleConductor::Get().AddIndividual(&world.Add(81));
  BattleConductor::Get().AddIndividual(&world.Add(82));
  EXPECT_EQ(Call(0, {}), 2u);
  EXPECT_EQ(Call(1, {1}), 0u) << "an individual without a script object";
  EXPECT_EQ(Call(1, {2}), 0u) << "outside the table";
  EXPECT_EQ(Call(1, {0xFFFFFFFFu}), 0u);
}

TEST_F(BattleConductorNativesTest, TheLimitsStartFromTheSettingsAndFourOfThemAreSet) {
  EXPECT_EQ(value.spawnLimits.hiddenMax, 0.0f) << "no settings data";
  value.spawnLimits.hiddenMin = 3.0f;
  // The four words go in order to seenMin, seenMax, offscreenMin and offscreenMax; hiddenMin was
  // set to 3 beforehand to show that the call skips it.
  Call(9, {FloatWord(1.0f), FloatWord(2.0f), FloatWord(5.0f), FloatWord(6.0f)});
  EXPECT_EQ(value.spawnLimits.seenMin, 1.0f);
  EXPECT_EQ(value.spawnLimits.seenMax, 2.0f);
  EXPECT_EQ(value.spawnLimits.hiddenMin, 3.0f) << "kept";
  EXPECT_EQ(value.spawnLimits.offscreenMin, 5.0f);
  EXPECT_EQ(value.spawnLimits.offscreenMax, 6.0f);
  BattleConductorValue copy;
  descriptor.Assign(reinterpret_cast<uint8_t*>(&copy), reinterpret_cast<const uint8_t*>(&value));
  EXPECT_EQ(copy.spawnLimits.offscreenMax, 6.0f);
}

TEST_F(BattleConductorNativesTest, SpawnsWithoutAPointObjectOrListMakeNothing) {
  // Both argument words are 0. Natives 6 to 8 still write a result of 0, while 3 to 5 leave the
  // marker in place.
  for (uint16_t position : {6, 7, 8}) EXPECT_EQ(Call(position, {0, 0}), 0u) << position;
  for (uint16_t position : {3, 4, 5}) EXPECT_EQ(Call(position, {0, 0}), 0xEEEEEEEEu) << "result dropped: " << position;
  EXPECT_EQ(BattleConductor::Get().GetNumIndividuals(), 0u);
}

TEST(SpawnPropNativesTest, NoPropMatchesAndNoArgumentLeavesTheResult) {
  uint8_t result = 0xEE;
  // The argument pointer is null here, so the native has to go by the count before it reads a
  // word.
  SpawnPropNatives()[0].thunk(nullptr, 0, nullptr, &result);
  EXPECT_EQ(result, 0xEE);
  const uint32_t prop = 0x1000;
  SpawnPropNatives()[0].thunk(nullptr, 1, &prop, &result);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace test
