// Gaining and losing traits: once per trait, relayed through a networked owner's settled master,
// dropped where the master is elsewhere, and followed by the inventory's capacities.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

namespace traits_test {

constexpr uint32_t kArrows = 0x51;
constexpr uint16_t kQuiverTrait = 40;

/// The trait numbers of the "GainedTrait" events one owner heard.
class GainedTraits final : public zyn::EventListener {
 public:
  // The listener is registered from construction and filtered to one owner, so it must be created
  // before the trait is gained or the event is missed.
  explicit GainedTraits(const Instance& owner)
      : zyn::EventListener("GainedTrait", &owner, &Heard, 0, 0, kRegistered | kImmediate) {}
  std::vector<uint32_t> traits;

 private:
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
    zyn::AGValue value;
    // The payload is raw bytes, so it is copied into a local value instead of being read through a
    // cast pointer, which could break alignment or aliasing rules.
    std::memcpy(&value, msg->GetPayload(), sizeof value);
    EXPECT_EQ(value.kind, 5u) << "an integer payload";
    static_cast<GainedTraits*>(listener)->traits.push_back(value.words[0]);
  }
};

}  // namespace traits_test

class CapabilitiesTraits : public InventoryWorld {
 protected:
  // The event system is started after the base world is set up and before a test body creates its
  // listener.
  void SetUp() override {
    InventoryWorld::SetUp();
    zyn::InitEventSystem();
  }
  /// A character whose inventory data grants 10 arrows of capacity with the quiver trait.
  zyn::CapabilitiesComponent& Npc(uint32_t uniqueId) {
    packer::InventoryDataContents contents;
    // The grant ties the arrow key to the trait: the capacity of 10 applies only while the trait
    // is held.
    contents.capacityGrants = {{static_cast<int32_t>(traits_test::kArrows), 10, traits_test::kQuiverTrait}};
    zyn::InventoryComponent& inventory = Character(uniqueId, Data(contents));
    // The capabilities are put on the owner that already has the inventory. InventoryOf relies on
    // that shared owner to get from one component to the other.
    return *zyn::CreateCapabilitiesComponent(*inventory.owner, nullptr);
  }
  static zyn::InventoryComponent& InventoryOf(const zyn::CapabilitiesComponent& caps) {
    return *zyn::FindInventoryComponent(caps.owner);
  }
};

TEST_F(CapabilitiesTraits, TraitGainedTwiceIsAnnouncedAndGrantedOnceAndLostOnce) {
  zyn::CapabilitiesComponent& caps = Npc(1);
  traits_test::GainedTraits heard(*caps.owner);
  EXPECT_EQ(InventoryOf(caps).GetAmmoMax(traits_test::kArrows), zyn::kDefaultAmmoCapacity) << "the trait is not held yet";
  caps.GainTrait(traits_test::kQuiverTrait, false);
  // The repeated gain must have no effect: one event is heard, and the capacity stays at 10
  // instead of being granted again.
  caps.GainTrait(traits_test::kQuiverTrait, false);
  EXPECT_TRUE(caps.Has(traits_test::kQuiverTrait));
  EXPECT_EQ(heard.traits, (std::vector<uint32_t>{traits_test::kQuiverTrait}));
  EXPECT_EQ(InventoryOf(caps).GetAmmoMax(traits_test::kArrows), 10) << "raised once";

  // Losing trait 41, which was never gained, must not disturb trait 40.
  EXPECT_FALSE(caps.LoseTrait(41, false)) << "not held";
  EXPECT_TRUE(caps.Has(traits_test::kQuiverTrait));
  EXPECT_TRUE(caps.LoseTrait(traits_test::kQuiverTrait, false));
  EXPECT_FALSE(caps.Has(traits_test::kQuiverTrait));
  EXPECT_EQ(InventoryOf(caps).GetAmmoMax(traits_test::kArrows), zyn::kDefaultAmmoCapacity) << "the trait's capacity went";
  EXPECT_FALSE(caps.LoseTrait(traits_test::kQuiverTrait, false)) << "lost when absent";
  EXPECT_EQ(heard.traits.size(), 1u) << "no event for a lost trait";
}

TEST_F(CapabilitiesTraits, NetworkedOwnerRelaysThroughItsMasterOrDropsTheChange) {
  zyn::CapabilitiesComponent& caps = Npc(1);
  traits_test::GainedTraits heard(*caps.owner);
  // With the master elsewhere, a change made here is refused, and the same change marked as coming
  // from the network is applied. The second argument decides between them.
  game.standing = zyn::NetPlayerStanding::kElsewhere;
  caps.GainTrait(7, false);
  EXPECT_FALSE(caps.Has(7)) << "a client's local gain changes nothing";
  EXPECT_TRUE(heard.traits.empty());
  caps.GainTrait(7, true);
  EXPECT_TRUE(caps.Has(7)) << "the master's change arrives from the network";
  EXPECT_FALSE(caps.LoseTrait(7, false));
  EXPECT_TRUE(caps.Has(7));
  // The standing is still kElsewhere, so it is the removal flag alone that lets this local loss go
  // through.
  caps.owner->flags |= Instance::kQueuedForRemoval;
  EXPECT_TRUE(caps.LoseTrait(7, false)) << "an owner going away is not relayed";
  // The flag is taken off again so that the master case below runs on an ordinary owner. The cast
  // is needed because ~ promotes the 16-bit flag to int.
  caps.owner->flags &= static_cast<uint16_t>(~Instance::kQueuedForRemoval);
  EXPECT_TRUE(game.relayed.empty());

  game.standing = zyn::NetPlayerStanding::kSettledMaster;
  caps.GainTrait(8, false);
  EXPECT_TRUE(caps.Has(8));
  // The answer tells whether the trait was held here, not whether the change was relayed: losing
  // trait 9 answers false and still adds {9, false} to the relayed list.
  EXPECT_FALSE(caps.LoseTrait(9, false)) << "not held, but the master still forwards it";
  using Relay = std::pair<uint32_t, bool>;
  EXPECT_EQ(game.relayed, (std::vector<Relay>{{8, true}, {9, false}}));
}

}  // namespace inventory_test
