// The game's part of an instance's saved state: the game flags, then the dynamic-markup and
// loot components' states, read back in the same order; and the start-up installing them into
// the instance state record.
#include "game/shell/objectmodel/GameComponentStates.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/streaming/StateStreams.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

/// A component whose state is one byte.
class ByteState final : public ISavableComponent {
 public:
  explicit ByteState(uint8_t initial) : value(initial) {}
  void SaveState(StateWriter& writer) override { writer.WriteU8(value); }
  void LoadState(StateReader& reader) override { reader.ReadU8(value); }
  uint8_t value;
};

struct KnownComponentStates final : GameComponentStates {
  ISavableComponent* FindDynamicMarkup(Instance& instance) override { return Of(markups, instance); }
  ISavableComponent* FindLoot(Instance& instance) override { return Of(loot, instance); }
  static ISavableComponent* Of(const std::map<Instance*, ByteState*>& known, Instance& instance) {
    const auto found = known.find(&instance);
    return found != known.end() ? found->second : nullptr;
  }
  std::map<Instance*, ByteState*> markups, loot;
};

class GameComponentStatesTest : public testing::Test {
 protected:
  GameComponentStatesTest() : use(GameComponentStatesSlot(), states) {}
  Instance& WithFlags(uint32_t id, uint32_t flags) {
    Instance& instance = world.Add(id);
    CreateGameFlagComponent(instance)->gameFlags = flags;
    return instance;
  }
  std::vector<uint8_t> Saved(Instance& instance) {
    uint8_t buffer[32] = {};
    StateWriter writer(buffer, sizeof buffer);
    SaveGameComponents(instance, writer);
    EXPECT_FALSE(writer.Failed());
    return std::vector<uint8_t>(buffer, buffer + writer.Length());
  }

  ::test::InstanceWorld world;
  KnownComponentStates states;
  ScopedService<GameComponentStates> use;
};

TEST_F(GameComponentStatesTest, GameFlagsThenMarkupThenLootAreWrittenAndReadBackInOrder) {
  Instance& saved = WithFlags(1, 0x12345678);
  ByteState markup(7), loot(9);
  states.markups[&saved] = &markup;
  states.loot[&saved] = &loot;
  const std::vector<uint8_t> bytes = Saved(saved);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 7, 9}));

  Instance& loaded = WithFlags(2, 0);
  ByteState loadedMarkup(0), loadedLoot(0);
  states.markups[&loaded] = &loadedMarkup;
  states.loot[&loaded] = &loadedLoot;
  StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  LoadGameComponents(loaded, reader);
  EXPECT_EQ(loaded.gameFlags->gameFlags, 0x12345678u);
  EXPECT_EQ(loadedMarkup.value, 7);
  EXPECT_EQ(loadedLoot.value, 9);

  states.markups.erase(&saved);
  EXPECT_EQ(Saved(saved), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 9})) << "only what the instance has";
  DestroyGameFlagComponent(saved);
  states.loot.erase(&saved);
  EXPECT_TRUE(Saved(saved).empty());
}

TEST_F(GameComponentStatesTest, TheInstanceStateRecordCarriesThemOnceInstalled) {
  Instance& saved = WithFlags(1, 0x40);
  Instance& loaded = WithFlags(2, 0);
  const auto roundTrip = [&] {
    uint8_t buffer[256] = {};
    StateWriter writer(buffer, sizeof buffer);
    ASSERT_TRUE(saved.SaveState(writer));
    StateReader reader(buffer, writer.Length());
    loaded.LoadState(reader);
  };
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
