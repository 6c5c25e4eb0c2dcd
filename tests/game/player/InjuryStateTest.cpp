// Injury: a local player's injured item and her health's injured state kept in step, forced
// off by her instance variable, the rested item, and no injury kept for a remote player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/Traits.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/player/InjuryState.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/services/presentation/PlayerInjuryHud.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace injury_state_test {

// Test ids, written into the player record and used as indexes into the progression data. Both
// sides must agree, or the player would look for an item that the data does not hold.
constexpr uint16_t kInjuredTrait = 21;
constexpr uint16_t kRestedTrait = 22;

// Progression data where both items are gained traits that can be taken back.
packer::ProgressionSource InjuryItems() {
  constexpr int32_t kRemovableType = 6;
  packer::ProgressionSource source;
  // Items are found by index, so 23 entries are needed for index 22 to exist. Sizing by the rested
  // id covers the injured one because it is the larger; keep that in mind when changing either.
  source.traits.resize(kRestedTrait + 1);
  source.traits[kInjuredTrait].type = kRemovableType;
  source.traits[kRestedTrait].type = kRemovableType;
  return source;
}

// Players, their item classes and gained items as the player code answers them.
class ListedPlayers final : public zyn::PlayerNeighbour {
 public:
  // Null on purpose of the set-up: the calls on local players in these tests reach the hero
  // without this answer.
  zyn::Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const zyn::Instance& instance) override { return zyn::GetPlayerList().FindPlayerOf(instance) != nullptr; }
  uint32_t PlayerCount() override { return zyn::GetPlayerList().Count(); }
  // The output is written when the item exists and left as the caller had it otherwise, so the
  // return value has to be looked at first.
  bool ProgressionItemClass(uint32_t item, int32_t& itemClass) override {
    const zyn::ProgressionTrait* trait = zyn::ProgressionData::Current().GetItem(static_cast<int32_t>(item));
    if (trait != nullptr) itemClass = trait->type;
    return trait != nullptr;
  }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  // Goes from the instance to its player and on to that player's info, where gained traits are
  // kept. Without an info the answer is false.
  bool PlayerHasGainedTrait(const zyn::Instance& player, uint32_t item) override {
    const zyn::PlayerInfo* info = zyn::GetPlayerInfoList().FindByPlayer(zyn::GetPlayerList().FindPlayerOf(player));
    return info != nullptr && info->traits.HasTrait(item) != 0;
  }
  zyn::PlayerInteractState* InteractStateOf(const zyn::Instance&) override { return nullptr; }
  void InteractProfileRemoved(zyn::Instance&, const void*) override {}
};

// Keeps the player ids in call order, so the tests can tell a panel shown for an injury from one
// flashed for healing, and can see repeats. The flag passed on showing is dropped.
class RecordingHud final : public zyn::PlayerInjuryHud {
 public:
  void FlashWeaponPanel(uint32_t id) override { flashed.push_back(id); }
  void ShowWeaponPanel(uint32_t id, bool) override { shown.push_back(id); }
  std::vector<uint32_t> flashed, shown;
};

class InjuryStateTest : public testing::Test {
 protected:
  // The order counts. The trait ids must be in the record before Born attaches it, and the health
  // data must be in the layout before the placed copy is built from it. Both lists are cleared
  // first because they outlive a single test.
  InjuryStateTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    record.Set<uint16_t>(zyn::PlayerRecordField::kInjuredTrait, kInjuredTrait);
    record.Set<uint16_t>(zyn::PlayerRecordField::kRestedTrait, kRestedTrait);
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(layout, {});
    placed = std::make_unique<::test::PlacedLayout>(layout);
    zyn::ProgressionData::SetCurrent(progression.View());
  }
  ~InjuryStateTest() override {
    // The current progression data is a view of this fixture's member, so it is replaced before
    // the member goes. This body runs before the members are destroyed, which also means the
    // health components are removed while their instances still exist.
    zyn::ProgressionData::SetCurrent(zyn::ProgressionData());
    zyn::HealthComponentArray().RemoveAll();
    zyn::GetPlayerList().Clear();
  }
  // Builds a player in the order the code under test needs: the net handle and the record are in
  // place before PlayerCreation, which settles whether she is local or remote and whether she gets
  // an injury state. Health comes last, read at offset 0 because it is the first thing appended to
  // the layout.
  zyn::Player& Born(uint32_t id, uint32_t netHandle = 0) {
    zyn::Instance& instance = world.Add(id, &zyn::PlayerMessage, &zyn::PlayerQuery);
    instance.netHandle = netHandle;
    record.Attach(instance);
    zyn::PlayerCreation(&instance);
    zyn::CreateHealthComponent(instance, placed->As<zyn::HealthData>(0));
    return *zyn::Player::Of(&instance);
  }

  // Members are destroyed in reverse order, so each scoped service gives up its slot before the
  // object it points to is gone. Keep players above usePlayers and hud above useHud.
  const ::test::PackedProgressionRecord progression{InjuryItems()};
  ListedPlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  RecordingHud hud;
  zyn::ScopedService<zyn::PlayerInjuryHud> useHud{zyn::PlayerInjuryHudSlot(), hud};
  test_player::PlayerRecordBytes record;
  ::test::InstanceWorld world;
  packer::ByteLayout layout;
  std::unique_ptr<::test::PlacedLayout> placed;
};

// The item leads and the health follows. When the two disagree, Step changes the health to match
// the item, in both directions, and tells the HUD which way it went.
TEST_F(InjuryStateTest, TheInjuredItemAndTheHealthStateMoveTogether) {
  zyn::Player& hero = Born(90);
  ASSERT_NE(hero.injury, nullptr);
  zyn::InjuryState& injury = *hero.injury;
  EXPECT_FALSE(injury.IsInjured());
  zyn::InjureLocalPlayers();
  EXPECT_TRUE(injury.IsInjured());
  EXPECT_TRUE(zyn::CharacterHasTrait(hero.instance, kInjuredTrait));
  EXPECT_EQ(hud.shown, std::vector<uint32_t>{90});
  // (This health has no injured table to switch to: the test switches its flag.)
  zyn::FindHealthComponent(hero.instance)->flagWord |= zyn::HealthComponent::kInjured;
  injury.Step();
  EXPECT_TRUE(injury.IsInjured()) << "in step: nothing changes";
  // Her health injured without the item: the step heals her health and tells the HUD.
  injury.RemoveInjuredTrait();
  // RemoveInjuredTrait took the item but left the health flag set, which is the mismatch this step
  // settles. The flash is the sign that it took the healing path.
  injury.Step();
  EXPECT_FALSE(injury.IsInjured());
  EXPECT_EQ(hud.flashed, std::vector<uint32_t>{90});
  // The item without her health injured: the step injures her.
  zyn::FindHealthComponent(hero.instance)->flagWord = 0;
  // The item is gained directly, not through the injury state, so nothing is shown yet. The second
  // 90 in the list can come from Step alone.
  hero.GetPlayerInfo()->traits.GainTrait(kInjuredTrait, false, false);
  injury.Step();
  EXPECT_EQ(hud.shown, (std::vector<uint32_t>{90, 90}));
  EXPECT_TRUE(injury.LacksRestedTrait());
  zyn::RestLocalPlayers();
  EXPECT_FALSE(injury.LacksRestedTrait());
}

TEST_F(InjuryStateTest, ForcedOffHidesTheItemAndClearingLeavesItButHealsTheHealth) {
  zyn::Player& hero = Born(91);
  zyn::InjuryState& injury = *hero.injury;
  // She is injured before the variable is set, so the item is already there when injury is forced
  // off.
  injury.SetInjured();
  zyn::VariableRef::MakeInstanceVariable(*hero.instance, zyn::InjuryState::kForcedOffVariable).SetInt(1);
  EXPECT_TRUE(injury.IsForcedOff());
  // IsInjured weighs the variable as well as the item, so it can be false while CharacterHasTrait
  // is true. Code that needs to know about the item itself has to ask for the trait.
  EXPECT_FALSE(injury.IsInjured()) << "forced off, the item does not count";
  // Unlike the healing in Step, this clearing sends no flash to the HUD.
  injury.ClearInjury(false);
  EXPECT_TRUE(zyn::CharacterHasTrait(hero.instance, kInjuredTrait)) << "the item stays";
  EXPECT_TRUE(hud.flashed.empty());
  // The shell's healing step also takes the item back while injury is forced off.
  zyn::HealLocalPlayers();
  EXPECT_FALSE(zyn::CharacterHasTrait(hero.instance, kInjuredTrait));
}

TEST_F(InjuryStateTest, ARemotePlayerKeepsNoInjury) {
  // The nonzero net handle is what sets her apart from the heroes above, who are born with 0. Her
  // injury pointer stays null, so callers must test it before use.
  const zyn::Player& guest = Born(92, 0x1234);
  EXPECT_EQ(guest.controlKind, zyn::Player::kControlRemote);
  EXPECT_EQ(guest.injury, nullptr);
}

}  // namespace injury_state_test
