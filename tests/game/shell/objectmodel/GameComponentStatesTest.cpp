// The game's part of an instance's saved state: the game flags, then the dynamic-markup and
// loot components' states, read back in the same order; and the start-up installing them into
// the instance state record.
#include "game/shell/objectmodel/GameComponentStates.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/interact/LootComponent.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// An inactive dynamic markup: its state is the one byte 0.
void AddInactiveMarkup(Instance& instance) {
  // Static, so the definition outlives any component that keeps the pointer it is handed.
  static const DynamicMarkupData data = {};
  CreateDynamicMarkupComponent(instance.handle.slotIndex, instance.handle.uniqueId, &instance, &data);
}

// Both component arrays are shared by the whole program, so they are constructed before and reset
// after each test; otherwise a component left in a slot could meet the next test's instance.
class GameComponentStatesTest : public testing::Test {
 protected:
  GameComponentStatesTest() {
    LootComponentArray().Construct("LootComponentArray");
    DynamicMarkupComponentArray().Construct("DynamicMarkupComponentArray");
  }
  ~GameComponentStatesTest() override {
    LootComponentArray().Reset();
    DynamicMarkupComponentArray().Reset();
  }
  /// A loot component already generated, with one item of `count`.
  static void AddLoot(Instance& instance, uint16_t count) {
    // The component goes into the array directly, so the owner, the generated mark and the single
    // item are filled in by hand.
    LootComponent* loot = LootComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
    loot->owner = &instance;
    loot->generated = true;
    loot->items.PushBack(LootComponent::Item{1, 0, count});
  }
  Instance& WithFlags(uint32_t id, uint32_t flags) {
    Instance& instance = world.Add(id);
    CreateGameFlagComponent(instance)->gameFlags = flags;
    return instance;
  }
  std::vector<uint8_t> Saved(Instance& instance) {
    // Ample for the largest state saved here: 4 bytes of flags, 1 of markup and 17 of loot. The
    // result is cut to the written length, so a comparison also catches missing or surplus bytes.
    uint8_t buffer[64] = {};
    StateWriter writer(buffer, sizeof buffer);
    SaveGameComponents(instance, writer);
    EXPECT_FALSE(writer.Failed());
    return std::vector<uint8_t>(buffer, buffer + writer.Length());
  }

  ::test::InstanceWorld world;
};

TEST_F(GameComponentStatesTest, GameFlagsThenMarkupThenLootAreWrittenAndReadBackInOrder) {
  Instance& saved = WithFlags(1, 0x12345678);
  AddInactiveMarkup(saved);
  AddLoot(saved, 9);
  const std::vector<uint8_t> lootBytes = {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
  // The flag word is written low byte first, and the markup's single 0 lands at index 4, which the
  // erase below relies on.
  std::vector<uint8_t> expected = {0x78, 0x56, 0x34, 0x12, 0};
  expected.insert(expected.end(), lootBytes.begin(), lootBytes.end());
  const std::vector<uint8_t> bytes = Saved(saved);
  EXPECT_EQ(bytes, expected);

  // The receiver has the same components but other values, flags 0 and count 0, so a match can
  // only come from the stream.
  Instance& loaded = WithFlags(2, 0);
  AddInactiveMarkup(loaded);
  AddLoot(loaded, 0);
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  LoadGameComponents(loaded, reader);
  EXPECT_EQ(loaded.gameFlags->gameFlags, 0x12345678u);
  EXPECT_EQ(FindDynamicMarkupComponent(&loaded)->active, 0);
  const LootComponent& loadedLoot = *FindLootComponent(&loaded);
  // It held one item before loading, so a count of 1 shows the saved items replace the old ones
  // instead of being appended.
  ASSERT_EQ(loadedLoot.items.Count(), 1u);
  EXPECT_EQ(loadedLoot.items[0].count, 9);

  // An absent component leaves no placeholder: the loot bytes move up to follow the flags
  // directly. Nothing in the stream tells which components wrote it, so the reading instance needs
  // the same set.
  RemoveDynamicMarkupComponent(saved.handle.slotIndex);
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(Saved(saved), expected) << "only what the instance has";
  DestroyGameFlagComponent(saved);
  LootComponentArray().Remove(saved.handle.slotIndex);
  EXPECT_TRUE(Saved(saved).empty());
}

TEST_F(GameComponentStatesTest, TheInstanceStateRecordCarriesThemOnceInstalled) {
  Instance& saved = WithFlags(1, 0x40);
  Instance& loaded = WithFlags(2, 0);
  // A failed ASSERT leaves only this lambda, and the test goes on after it.
  const auto roundTrip = [&] {
    uint8_t buffer[256] = {};
    StateWriter writer(buffer, sizeof buffer);
    ASSERT_TRUE(saved.SaveState(writer));
    StateReader reader(buffer, writer.Length());
    loaded.LoadState(reader);
  };
  // Cleared first, as the callbacks are program-wide and may already be installed; the flags must
  // then stay 0.
  SetGameExtendedStateCallbacks(nullptr, nullptr);
  roundTrip();
  EXPECT_EQ(loaded.gameFlags->gameFlags, 0u) << "no game state in the record";
  SetGameExtendedStateCallbacks(&SaveGameComponents, &LoadGameComponents);
  roundTrip();
  EXPECT_EQ(loaded.gameFlags->gameFlags, 0x40u);
  SetGameExtendedStateCallbacks(nullptr, nullptr);
}

}  // namespace
}  // namespace zyn
