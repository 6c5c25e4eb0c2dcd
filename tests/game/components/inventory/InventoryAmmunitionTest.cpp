// Ammunition counts and capacities, the automatic switch to a weapon taking a picked-up key,
// the clip fill, trait-bound capacity bonuses, and the pickup notices with their HUD events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace inventory_test {

using zyn::InventoryComponent;

namespace ammunition_test {

// Ammunition keys as bare numbers. A test puts a display name for one into game.names where it
// checks the HUD text.
constexpr uint32_t kArrows = 0x51;
constexpr uint32_t kBolts = 0x52;
// The trait the capacity test gives its owner; the number after it, 41, serves there as a trait
// the owner does not hold.
constexpr uint32_t kTraitQuiver = 40;

/// The events of the HUD names the inventory sends to one owner, in order, with their payloads
/// (numbers, or texts).
class HudEvents {
 public:
  // One listener is made per listed name, bound to the owner's address. An event whose name is not
  // in the list goes unheard, so comparing heard with an expected list proves nothing about such
  // an event; add its name here before testing it.
  explicit HudEvents(const Instance& owner) {
    static const char* const kNames[] = {
        "uiplus_pickup_load_ui",      "uiplus_pickup_type",         "uiplus_pickup_count",
        "uiplus_pickup_max_count",    "uiplus_pickup",              "uiplus_pickup_ammo_full",
        "uiplus_broken_weapon_count", "uiplus_broken_weapon_name",  "uiplus_broken_weapon_part_name",
        "uiplus_broken_weapon_total", "uiplus_broken_weapon_found", "uiplus_notify"};
    // Each listener sits on the heap so that its address stays put while the vector grows: the
    // event system hands that address back to Heard. Each also refers to this HudEvents, which
    // therefore has to stay where it was built.
    for (const char* name : kNames) listeners_.push_back(std::make_unique<One>(name, owner, *this));
  }
  /// "name" or "name=payload".
  std::vector<std::string> heard;

 private:
  class One final : public zyn::EventListener {
   public:
    // The tests read heard right after the call that sends, with no pump between, so they depend
    // on immediate delivery.
    One(const char* name, const Instance& owner, HudEvents& events)
        : zyn::EventListener(name, &owner, &Heard, 0, 0, kRegistered | kImmediate), name_(name), events_(events) {}

   private:
    // The downcast holds because Heard is private to One and is passed on by One's own
    // constructor, so the listener that comes back is a One.
    static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg* msg) {
      auto& self = *static_cast<One*>(listener);
      std::string line = self.name_;
      if (const void* payload = msg->GetPayload()) {
        zyn::AGValue value;
        // Copying the bytes out puts no demand on the payload's alignment, but it takes for
        // granted that a listed event's payload is an AGValue.
        std::memcpy(&value, payload, sizeof value);
        // A null string, or a value that is neither text nor number, leaves the bare name, which
        // is the same line an event without payload gives.
        if (value.kind == zyn::AGValue::kString && value.string != nullptr) line += std::string("=") + value.string->Text();
        // The signed cast keeps negative numbers readable: a word of 0xFFFFFFFF becomes "=-1".
        if (value.kind == zyn::AGValue::kInt) line += "=" + std::to_string(static_cast<int32_t>(value.words[0]));
      }
      self.events_.heard.push_back(line);
    }
    std::string name_;
    HudEvents& events_;
  };
  // Declared after heard and so destroyed before it: no listener is left once the vector it writes
  // to is gone.
  std::vector<std::unique_ptr<One>> listeners_;
};

/// Players: the listed instances; chain 14 (the bow's) of three upgrades; traits gained.
class ChainPlayers final : public zyn::PlayerNeighbour {
 public:
  std::vector<const Instance*> players;
  std::set<uint32_t> gained;
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override {
    return std::find(players.begin(), players.end(), &instance) != players.end();
  }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  // Every item reports the same class, so the tests state what a player owns through the gained
  // set alone.
  bool ProgressionItemClass(uint32_t, int32_t& itemClass) override {
    itemClass = 3;  // gained traits
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t kind) override { return kind == 14 ? 3 : 0; }
  // Indices 0 to 2 of chain 14 give items 500 to 502; index 3, or another chain, gives kNoItem.
  // The bounds agree with UpgradeChainCount and have to change together with it.
  uint16_t UpgradeChainItem(uint32_t kind, uint32_t index) override {
    return kind == 14 && index < 3 ? static_cast<uint16_t>(500 + index) : kNoItem;
  }
  // The instance is ignored: all listed players share one set of gained items.
  bool PlayerHasGainedTrait(const Instance&, uint32_t item) override { return gained.count(item) != 0; }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
};

}  // namespace ammunition_test

using ammunition_test::kArrows;
using ammunition_test::kBolts;

class InventoryAmmunition : public InventoryWorld {
 protected:
  // The event system has to be up before a test builds its HudEvents, whose listeners register on
  // construction.
  void SetUp() override {
    InventoryWorld::SetUp();
    zyn::InitEventSystem();
  }
  /// A player character (flagged and listed) with an inventory of the data.
  InventoryComponent& Player(uint32_t uniqueId, const zyn::InventoryData* data = nullptr) {
    InventoryComponent& inventory = Character(uniqueId, data);
    inventory.owner->flags |= Instance::kPlayerFlag;
    players.players.push_back(inventory.owner);
    return inventory;
  }
  /// A carried weapon of its own object whose ammunition is fed from the inventory.
  Instance& Weapon(InventoryComponent& holder, uint32_t uniqueId, uint32_t objectId, uint32_t ammoKey) {
    // Every weapon made here has item type 1, so two of them are told apart by their object ids,
    // which are also their slot keys.
    Instance& item = Item(uniqueId, objectId, Definition(PlainItem(1)));
    // The weapon is made before AddItem so that the inventory already finds one on the item when
    // it joins.
    FakeWeapon& weapon = weapons.Make(item);
    weapon.ammoKey = ammoKey;
    weapon.fedFromInventory = true;
    // loadoutKeys and loadoutUsable run in parallel, one entry per loadout, so a test that changes
    // one has to keep the other at the same length.
    weapon.loadoutKeys = {ammoKey};
    weapon.loadoutUsable = {true};
    holder.AddItem(&item, true);
    return item;
  }

  ammunition_test::ChainPlayers players;

 private:
  // Declared after players because it is built from it; on destruction the service is released
  // first, while players still exists.
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers_{zyn::PlayerNeighbourSlot(), players};
};

// Each case runs one AddAmmo and compares the stored count with its notice. The notice reports
// what was really added, 100 - 90 = 10 in the first case, except when the count was at capacity
// before: then it carries the amount asked and the full mark.
TEST_F(InventoryAmmunition, PickUpAddsInThirtyTwoBitsAndCapsAtTheCapacity) {
  struct Case {
    const char* name;
    int32_t capacity;  // -1: no capacity entry
    uint16_t old;
    int32_t amount;
    uint16_t now;
    int16_t reported;
    bool full;
  };
  // The last two sums are both 66000, which 16 bits would turn into 464. That is below either
  // capacity, so a narrow sum would pass the cap and store 464 instead of 65535 or 60000.
  const Case cases[] = {
      {"30 onto 90 of 100", 100, 90, 30, 100, 10, false},
      {"already at capacity: the amount asked, full", 100, 100, 7, 100, 7, true},
      {"no capacity entry: 100", -1, 20, 500, 100, 80, false},
      {"sum past 16 bits still caps", 65535, 65000, 1000, 65535, 535, false},
      {"sum that would wrap below the capacity", 60000, 59000, 7000, 60000, 1000, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id++);
    // Without an entry the inventory falls back to its default capacity, so the third case ends at
    // 100: 20 + 500 is cut and 80 is reported.
    if (c.capacity >= 0) hero.capacities.FindOrInsert(kArrows) = static_cast<uint16_t>(c.capacity);
    // Writing to the map directly queues no notice, so the single notice expected below comes from
    // AddAmmo.
    hero.ammoCounts.FindOrInsert(kArrows) = c.old;
    hero.AddAmmo(kArrows, c.amount, true);
    EXPECT_EQ(hero.GetAmmoCount(kArrows), c.now);
    ASSERT_EQ(hero.pickupNotices.Count(), 1u);
    EXPECT_EQ(hero.pickupNotices[0].amount, c.reported);
    EXPECT_EQ(hero.pickupNotices[0].newCount, c.now);
    EXPECT_EQ(hero.pickupNotices[0].full, c.full ? 1 : 0);
  }
  InventoryComponent& hero = Character(id++);
  hero.AddAmmo(kArrows, -5, true);
  hero.RequestAddAmmo(kArrows, -5, true, 0);
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 0);
  EXPECT_EQ(hero.pickupNotices.Count(), 0u) << "a negative amount changes nothing";
  hero.AddAmmo(kBolts, 3, false);
  EXPECT_EQ(hero.GetAmmoCount(kBolts), 3);
  EXPECT_EQ(hero.pickupNotices.Count(), 0u) << "no notice without notify";
}

// The bow takes arrows from the inventory, so its ranOut and topUps counters show which count
// changes are passed on to a weapon. The counters run on through the whole test, so each expected
// number includes the steps before it.
TEST_F(InventoryAmmunition, SetConsumeAndResetKeepCountsInRangeAndTellTheWeapons) {
  packer::InventoryDataContents contents;
  // Arrows have a default of 12. Bolts have an entry too, but its 0 is treated like a missing
  // default when the counts are reset.
  contents.defaultCounts = {{static_cast<int32_t>(kArrows), 12, 0}, {static_cast<int32_t>(kBolts), 0, 0}};
  InventoryComponent& hero = Character(1, Data(contents));
  Instance& bow = Weapon(hero, 10, 300, kArrows);
  const FakeWeapon& weapon = *weapons.Of(bow);
  hero.capacities.FindOrInsert(kArrows) = 30;

  // 0x8005 is 32773 unsigned. If bit 15 were not tested first, the value would be capped to 30 and
  // leave a full pouch instead of an empty one.
  hero.SetAmmoCount(kArrows, 0x8005, true);
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 0) << "bit 15 set: 0";
  EXPECT_EQ(weapon.ranOut, 1u);
  hero.SetAmmoCount(kArrows, 0, false);
  EXPECT_EQ(weapon.ranOut, 1u) << "told only with notify";
  hero.SetAmmoCount(kArrows, 90, true);
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 30) << "capped at the capacity";
  EXPECT_EQ(weapon.topUps, 3u) << "every set tops the clip up";

  // Taking a negative amount is ignored; subtracting it would give 34, above the capacity of 30.
  hero.ConsumeAmmo(kArrows, -4);
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 30);
  // 30 - 45 is held at 0, and reaching 0 tells the weapon a second time that it ran out.
  hero.ConsumeAmmo(kArrows, 45);
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 0) << "never below 0";
  EXPECT_EQ(weapon.ranOut, 2u);

  hero.StoreAmmoCount(kBolts, 70);
  // This key has no default entry. It reads 50 after the reset because it is stored in the map; a
  // key that was not stored would read 0.
  hero.ammoCounts.FindOrInsert(0x99) = 1;
  hero.ResetAmmoCounts();
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 12);
  EXPECT_EQ(hero.GetAmmoCount(kBolts), zyn::kDefaultAmmoCount) << "a default of 0 gives 50";
  EXPECT_EQ(hero.GetAmmoCount(0x99), zyn::kDefaultAmmoCount) << "no default: 50";
  // One top-up since the last set, although two uses of arrows and the reset lie between.
  EXPECT_EQ(weapon.topUps, 4u);
}

TEST_F(InventoryAmmunition, RequestsGoToTheHostsReplicatedInventoryAndTheMasterReportsItsCounts) {
  // One fake serves both network slots. It is declared before the two scopes, so both are released
  // before it is destroyed.
  FakeNet net;
  zyn::ScopedService<zyn::NetworkNeighbour> useNetwork(zyn::NetworkNeighbourSlot(), net);
  zyn::ScopedService<zyn::NetInventoryNeighbour> useNet(zyn::NetInventoryNeighbourSlot(), net);
  InventoryComponent& hero = Player(1);
  hero.netHandle = 0x00400001;
  // Indexing creates the replicated object; as created, it makes this side the master until the
  // test clears that flag.
  net.objects[hero.netHandle];
  net.host = false;
  hero.RequestAddAmmo(kArrows, 4, true, 0);
  EXPECT_TRUE(net.ammoRequests.empty()) << "a client asks nothing";
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 0);
  net.host = true;
  hero.RequestAddAmmo(kArrows, 4, true, 0);
  EXPECT_EQ(net.ammoRequests, (std::vector<std::pair<uint32_t, int32_t>>{{kArrows, 4}}));
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 0) << "the master applies it through AddAmmo";

  // AddAmmo is what changes the count: 9 - 2 - 1 leaves 6 at the end, with nothing from the
  // requested 4, which went to the network fake.
  hero.AddAmmo(kArrows, 9, false, 0);
  hero.ConsumeAmmo(kArrows, 2);
  EXPECT_EQ(net.ammoChanges, (std::vector<uint32_t>{kArrows, kArrows}));
  EXPECT_EQ(game.used, (std::vector<std::pair<uint32_t, int32_t>>{{kArrows, 2}})) << "a player's use is a statistic";
  net.objects[hero.netHandle].master = false;
  hero.ConsumeAmmo(kArrows, 1);
  EXPECT_EQ(net.ammoChanges.size(), 2u) << "a copy that is not the master reports nothing";
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 6);
}

// A switch needs a selected weapon that cannot shoot but could reload, and a key that may cause a
// switch. The last two cases keep the first case's weapon state, so the key alone prevents the
// switch there.
TEST_F(InventoryAmmunition, AutomaticSwitchTakesTheFirstWeaponOfTheKeyWhenTheSelectedOneHasNothing) {
  const uint32_t salvage = zyn::SalvageAmmoKey();
  const uint32_t brokenBow = zyn::NameHash("Ammo", "BrokenBow").Value();
  struct Case {
    const char* name;
    uint32_t key;
    bool selectedUsable;
    bool selectedCanReload;
    bool switches;
  };
  const Case cases[] = {
      {"empty selected weapon, bolts picked up", kBolts, false, true, true},
      {"the selected weapon still shoots", kBolts, true, true, false},
      {"the selected weapon cannot take more", kBolts, false, false, false},
      {"salvage never switches", salvage, false, true, false},
      {"a broken weapon's part never switches", brokenBow, false, true, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id);
    Instance& bow = Weapon(hero, id + 1, 300, kArrows);
    Instance& crossbow = Weapon(hero, id + 2, 301, kBolts);
    FakeWeapon& taking = *weapons.Of(crossbow);
    taking.ammoKey = c.key;
    // Loadout 0 takes another key and loadout 1 is not usable, so 2 is the right choice. Without a
    // switch the selection stays at 0.
    taking.loadoutKeys = {kArrows, c.key, c.key};
    taking.loadoutUsable = {true, false, true};  // loadout 1 takes the key but is not usable
    weapons.Of(bow)->loadedRound = c.selectedUsable;
    weapons.Of(bow)->canReload = c.selectedCanReload;
    // The selection is set directly, so the switch below can come only from AddAmmo.
    hero.selectedSlotKey = 300;
    hero.AddAmmo(c.key, 5, false);
    EXPECT_EQ(hero.selectedSlotKey, c.switches ? 301u : 300u);
    EXPECT_EQ(taking.selectedLoadout, c.switches ? 2 : 0) << "the lowest usable loadout taking the key";
    // Each case uses three unique ids, for the character and its two weapons.
    id += 3;
  }
}

TEST_F(InventoryAmmunition, FillWeaponAddsWhatTheClipAsksBeyondTheCount) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Weapon(hero, 10, 300, kArrows);
  FakeWeapon& weapon = *weapons.Of(bow);
  // FillWeapon goes by these records, not by the loadouts: no loadout of this weapon takes bolts,
  // yet their count rises in the second call.
  weapon.ammoRecords = {kArrows, kBolts};
  weapon.clipSize = 5;
  hero.ammoCounts.FindOrInsert(kArrows) = 2;
  hero.ammoCounts.FindOrInsert(kBolts) = 9;
  // With false the clip is filled up to its size: arrows get 5 - 2 = 3 and bolts, at 9, get
  // nothing. With true a whole clip of 5 is added whatever the count, giving 10 and 14.
  EXPECT_TRUE(hero.FillWeapon(bow, false));
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 5);
  EXPECT_EQ(hero.GetAmmoCount(kBolts), 9) << "already more than a clip";
  EXPECT_TRUE(hero.FillWeapon(bow, true));
  EXPECT_EQ(hero.GetAmmoCount(kArrows), 10);
  EXPECT_EQ(hero.GetAmmoCount(kBolts), 14);
  Instance& stone = Item(11, 301, Definition(PlainItem(2)));
  EXPECT_FALSE(hero.FillWeapon(stone, true)) << "no weapon";
}

TEST_F(InventoryAmmunition, CapacityBonusesFollowTheOwnersTraits) {
  using zyn::InventoryGrantEntry;
  InventoryComponent& npc = Character(1);
  zyn::CapabilitiesComponent* caps = zyn::CreateCapabilitiesComponent(*npc.owner, nullptr);
  ASSERT_NE(caps, nullptr);
  caps->items.Insert(ammunition_test::kTraitQuiver);
  // Each entry is a key, an amount and the trait it depends on. Arrows get 20 + 5 = 25, not 125: a
  // bonus on a key without capacity starts from 0, not from the default.
  const InventoryGrantEntry bonuses[] = {
      {static_cast<int32_t>(kArrows), 20, zyn::kGrantNoTrait},
      {static_cast<int32_t>(kArrows), 5, ammunition_test::kTraitQuiver},
      {static_cast<int32_t>(kBolts), 7, 41},  // a trait not held
  };
  npc.AddCapacityBonuses(bonuses, 3);
  EXPECT_EQ(npc.GetAmmoMax(kArrows), 25) << "a key without capacity is inserted with the bonus";
  EXPECT_EQ(npc.GetAmmoMax(kBolts), zyn::kDefaultAmmoCapacity);
  // This call picks the entries by the trait given, 41, so bolts get their 7 although the owner
  // does not hold it.
  npc.AddMaximumGrantsOfTrait(bonuses, 3, 41);
  EXPECT_EQ(npc.GetAmmoMax(kBolts), 7) << "the trait's grants without the trait test";
  // An entry that comes down to 0 has to be erased. Left in the map it would mean a capacity of 0,
  // and no more arrows could be taken.
  npc.RemoveCapacityBonuses(bonuses, 2);
  EXPECT_FALSE(npc.capacities.Contains(kArrows)) << "25 - 20 - 5: erased, back to the default";
  EXPECT_EQ(npc.GetAmmoMax(kArrows), zyn::kDefaultAmmoCapacity);
}

// The first call with notices waiting asks for the UI and keeps them queued; the next call sends
// them. Two pick-ups of one key stay two notices, each with the count as it was after that
// pick-up: 4, then 6.
TEST_F(InventoryAmmunition, NoticesAreShownTheFrameAfterThePickupUiWasAskedFor) {
  InventoryComponent& hero = Character(1);
  game.names[kArrows] = "arrow";
  ammunition_test::HudEvents hud(*hero.owner);
  hero.ProcessPickupNotices();
  EXPECT_TRUE(hud.heard.empty()) << "nothing queued: nothing asked";
  hero.AddAmmo(kArrows, 4, true);
  hero.AddAmmo(kArrows, 2, true);
  hero.ProcessPickupNotices();
  EXPECT_EQ(hud.heard, (std::vector<std::string>{"uiplus_pickup_load_ui"}));
  hud.heard.clear();
  hero.ProcessPickupNotices();
  const std::vector<std::string> expected = {"uiplus_pickup_type=arrow",  "uiplus_pickup_count=4",
                                             "uiplus_pickup_max_count=4", "uiplus_pickup",
                                             "uiplus_pickup_type=arrow",  "uiplus_pickup_count=2",
                                             "uiplus_pickup_max_count=6", "uiplus_pickup"};
  EXPECT_EQ(hud.heard, expected);
  EXPECT_EQ(hero.pickupNotices.Count(), 0u);
  // The flag has to drop back to 0 here, or the next pick-up would not ask for the UI again.
  EXPECT_EQ(hero.pickupUiRequested, 0);
  hud.heard.clear();
  hero.AddAmmo(kArrows, 1, true);
  hero.ProcessPickupNotices();
  EXPECT_EQ(hud.heard, (std::vector<std::string>{"uiplus_pickup_load_ui"})) << "asked again for the next pick-up";
}

TEST_F(InventoryAmmunition, FrameSelectsAWeaponWithAmmunitionWhenTheSelectedOneIsMissingOrGone) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Weapon(hero, 10, 300, kArrows);
  Instance& crossbow = Weapon(hero, 11, 301, kBolts);
  // The counts are written directly so that no automatic switch selects a weapon before the frame
  // does.
  hero.ammoCounts.FindOrInsert(kArrows) = 3;
  hero.ammoCounts.FindOrInsert(kBolts) = 3;
  hero.ProcessPickupNotices();
  EXPECT_EQ(game.deferredSteps, 1u) << "no grant pending: the deferred object steps run";
  // Both weapons qualify and the map order decides, so the test accepts either and derives the
  // later steps from this key.
  const uint32_t first = hero.selectedSlotKey;
  EXPECT_TRUE(first == 300u || first == 301u) << "a weapon with ammunition";
  hero.ProcessPickupNotices();
  EXPECT_EQ(hero.selectedSlotKey, first) << "a live selected weapon stays";
  Instance& selected = first == 300u ? bow : crossbow;
  // The flag marks the object as gone while its memory stays valid, so the slot still refers to
  // it.
  selected.flags |= Instance::kCorpse;
  hero.ammoCounts.FindOrInsert(first == 300u ? kArrows : kBolts) = 0;
  hero.ProcessPickupNotices();
  EXPECT_EQ(hero.selectedSlotKey, first == 300u ? 301u : 300u) << "the selected weapon's object is gone";
  EXPECT_EQ(hero.previousSelectedSlotKey, first);
  // The complement is computed as int, so the cast brings it back to the 16 bits of the flags.
  selected.flags &= static_cast<uint16_t>(~Instance::kCorpse);
}

// Owning item 500 puts the player at level 1 of chain 14, so the next upgrade is item 501 with its
// 3 parts. That number is the total shown, and reaching it triggers the extra notify event.
TEST_F(InventoryAmmunition, FullPouchAndBrokenWeaponPartsHaveTheirOwnEvents) {
  const uint32_t brokenBow = zyn::NameHash("Ammo", "BrokenBow").Value();
  InventoryComponent& hero = Player(1);
  game.names[kArrows] = "arrow";
  game.names[brokenBow] = "brokenbow";
  game.upgradeName = "Recurve";
  game.parts[501] = 3;  // the bow chain's second upgrade needs 3 parts
  players.gained = {500};
  ammunition_test::HudEvents hud(*hero.owner);

  // The fields are key, amount, new count and full mark. A full notice replaces the usual type,
  // count and pick-up events by one.
  hero.NotifyPickup({kArrows, 5, 100, 1});
  EXPECT_EQ(hud.heard, (std::vector<std::string>{"uiplus_pickup_ammo_full=arrow_full"})) << "nothing else";

  struct Case {
    const char* name;
    uint16_t count;
    bool notify;
  };
  for (const Case& c : {Case{"exactly the parts needed", 3, true}, Case{"one part fewer", 2, false}}) {
    SCOPED_TRACE(c.name);
    hud.heard.clear();
    hero.NotifyPickup({brokenBow, 1, c.count, 0});
    std::vector<std::string> expected = {"uiplus_broken_weapon_count=" + std::to_string(c.count),
                                         "uiplus_broken_weapon_name=Recurve", "uiplus_broken_weapon_part_name=Found",
                                         "uiplus_broken_weapon_total=3", "uiplus_broken_weapon_found=brokenbow"};
    if (c.notify) expected.push_back("uiplus_notify=brokenbow");
    EXPECT_EQ(hud.heard, expected);
    EXPECT_EQ(game.upgradeNameAsked, (std::pair<uint32_t, int32_t>{14, 2})) << "level 1 on the chain, plus 1";
  }
  hud.heard.clear();
  players.gained = {500, 501, 502};
  game.upgradeName = nullptr;
  // With the chain complete the total is 0 and so is the count; a bare comparison of the two would
  // notify here. The null name shows the fallback text.
  hero.NotifyPickup({brokenBow, 1, 0, 0});
  EXPECT_EQ(hud.heard, (std::vector<std::string>{"uiplus_broken_weapon_count=0",
                                                 "uiplus_broken_weapon_name=Error finding upgrade name",
                                                 "uiplus_broken_weapon_part_name=Found", "uiplus_broken_weapon_total=0",
                                                 "uiplus_broken_weapon_found=brokenbow"}))
      << "every upgrade owned: total 0 and no notify";
}

TEST_F(InventoryAmmunition, NewSalvageIsAnnouncedWhenTheAmountReachesTheLowestPrice) {
  InventoryComponent& hero = Player(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(14)));
  hero.AddItem(&bow, true);
  // The columns are item, class, weapon kind and price. Only the first row counts, so the lowest
  // price is 40. Each other row costs less than 39; if one were let in, the step from 39 to 40
  // would no longer be announced.
  game.items = {
      {600, 4, 4, 40},  // the bow's upgrade (weapon kind 4: item type 14)
      {601, 4, 4, 25},  // cheaper, but already owned
      {602, 4, 5, 10},  // for item type 0: not held
      {603, 3, 4, 5},   // another class
      {604, 4, 4, 30},  // its requirements are not met
      {605, 4, 9, 1},   // kind 9 is skipped
  };
  players.gained = {601};
  game.unaffordable = {604};
  ammunition_test::HudEvents hud(*hero.owner);
  struct Case {
    int32_t from;
    int32_t to;
    bool announced;
  };
  // Announced when from is below 40 and to is at least 40: 39 to 40 crosses the price, 40 to 60
  // starts on it and 20 to 39 stops short.
  for (const Case& c : {Case{39, 40, true}, Case{10, 90, true}, Case{40, 60, false}, Case{20, 39, false}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    hud.heard.clear();
    hero.CheckNewSalvage(c.from, c.to);
    EXPECT_EQ(hud.heard, c.announced ? std::vector<std::string>{"uiplus_notify=new_salvage"} : std::vector<std::string>{});
  }
  hud.heard.clear();
  // Passing false for notify holds back the pick-up notice, not the salvage announcement.
  hero.AddAmmo(zyn::SalvageAmmoKey(), 50, false);
  EXPECT_EQ(game.salvageFound, 50) << "offline salvage counts for the award";
  EXPECT_EQ(hud.heard, (std::vector<std::string>{"uiplus_notify=new_salvage"})) << "0 to 50 passes 40";
  EXPECT_EQ(game.pickups, (std::vector<std::pair<uint32_t, int32_t>>{{zyn::SalvageAmmoKey(), 50}}));
}

}  // namespace inventory_test
