// What a weapon answers about its ammunition and shows: slot modes and names by key, counts
// per link, the loadout slots along shared links, icon and reticule names, the shown
// ammunition and the secondary refill.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/weapons/WeaponComponent.h"
#include "tests/game/components/weapons/WeaponFixtures.h"

namespace weapon_test {
namespace ammo_queries_test {

using zyn::WeaponComponent;

// Stand as ammunition names that differ from each other and from the fallback name, so a wrong
// slot or weapon shows in the answer.
constexpr uint32_t kArrows = 0xA1;
constexpr uint32_t kBarrelShells = 0xB7;

/// A turret: its one loadout feeds key 1 from the inventory, key 2 from its own magazine
/// (mode 1) and key 3 from the inventory through its barrel, section 4.
packer::WeaponDataContents Turret() {
  packer::WeaponDataContents turret = Bow();
  // Differs from the barrel's capacity of 8, so a returned count tells which weapon's magazine it
  // came from.
  turret.fields.magazineCapacity = 30;
  turret.loadouts.resize(1);
  packer::WeaponAmmoSlotContents own = Loadout(0, 2, 0).ammoSlots[0];
  own.fields.usesInventory = 0;
  own.fields.ammoMode = zyn::kAmmoModeFree;
  packer::WeaponAmmoSlotContents shared = Loadout(0, 3, kBarrelShells).ammoSlots[0];
  shared.fields.shared = 1;
  // Must match the section number under which SetUp attaches the barrel, and the loadout below
  // must be the barrel's entry that feeds key 3. If either one changes alone, the link leads
  // nowhere useful.
  shared.fields.sectionIndex = 4;
  shared.fields.sectionLoadout = 1;
  // The order of the slots is part of the fixture: the link tests address them by index, 0 for the
  // inventory slot, 1 for the turret's own magazine and 2 for the barrel.
  turret.loadouts[0].ammoSlots.push_back(own);
  turret.loadouts[0].ammoSlots.push_back(shared);
  return turret;
}

/// The barrel: loadout 0 fires key 9, loadout 1 key 3 from the inventory, in mode 0.
packer::WeaponDataContents Barrel() {
  packer::WeaponDataContents barrel = Bow();
  barrel.fields.magazineCapacity = 8;
  // Key 3 sits on the second loadout on purpose. Tests that follow the shared key to what the
  // barrel has selected must first select entry 1 on it.
  barrel.loadouts = {Loadout(0, 9, 0xB9), Loadout(0, 3, kBarrelShells)};
  return barrel;
}

class AmmoQueries : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    turret = &MakeWeapon(300, Turret());
    barrel = &MakeWeapon(301, Barrel());
    parts.sections[{turret->instance, 4}] = barrel->instance;
    hero = &world.Add(1);
    // Twelve rounds for key 1 and five for key 3. Key 2 has no entry, as its rounds come from the
    // magazine. The inventory is filled before the weapons are taken into the hand.
    parts.inventories[hero] = {{1, 12}, {3, 5}};
    turret->TakeIntoHand(hero, zyn::kNoLoadout);
    barrel->TakeIntoHand(hero, zyn::kNoLoadout);
  }
  WeaponComponent* turret = nullptr;
  WeaponComponent* barrel = nullptr;
  Instance* hero = nullptr;
};

TEST_F(AmmoQueries, KeysAnswerByTheirSlot) {
  // The name given whenever no ammunition name applies: a slot without inventory ammunition, a key
  // without a slot, or a weapon whose selected key does not use the inventory.
  const uint32_t plain = zyn::NameHash("Ammo", "").Value();
  struct Case {
    int32_t key;
    int32_t mode;
    bool withoutInventory;
    bool sharedInventory;
    uint32_t name;
    int32_t count;
  };
  const Case cases[] = {
      {1, 0, false, false, kArrows, 12},
      {2, zyn::kAmmoModeFree, true, false, plain, 0},
      {3, 0, false, true, kBarrelShells, 5},  // found on the barrel's selected loadout
      {7, 0, false, false, plain, 0},         // no slot
  };
  // Key 3 is answered by the loadout the barrel has selected at the time, so without this line its
  // name and count would not come from the key 3 slot.
  barrel->SelectLoadoutEntry(1, true);
  // Key 1 makes the turret a user of inventory ammunition. The names in the table depend on that:
  // with key 2 selected, even key 1 answers with the fallback name, as shown further down.
  turret->SelectAmmoKey(1, false);
  ASSERT_TRUE(turret->UsesInventoryAmmo());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(turret->GetAmmoSlotMode(c.key), c.mode);
    EXPECT_EQ(turret->IsKeyWithoutInventory(c.key), c.withoutInventory);
    EXPECT_EQ(turret->IsKeySharedInventory(c.key), c.sharedInventory);
    EXPECT_EQ(turret->GetAmmoName(c.key), c.name);
    // Key 2 counts 0 here although its magazine holds 30 rounds, because the hero carries none for
    // it. GetSlotCount is the call that reports the magazine.
    EXPECT_EQ(turret->GetSlotAmmoCount(c.key), c.count);
    EXPECT_EQ(turret->GetAmmoSlotSectionInstance(c.key), c.sharedInventory ? barrel->instance : nullptr);
  }
  // The fixture numbers ammunition objects as 100 plus the key, so key 1 is object 101 and key 2
  // object 102.
  EXPECT_EQ(turret->GetCurrentInventoryAmmoObject(), 101u);
  turret->SelectAmmoKey(2, false);
  EXPECT_FALSE(turret->UsesInventoryAmmo()) << "key 2 is the magazine's";
  EXPECT_EQ(turret->GetCurrentInventoryAmmoObject(), 0u);
  EXPECT_EQ(turret->GetAmmoName(1), plain) << "a weapon not using the inventory names no inventory ammunition";
  struct Flagged {
    bool loaded;
    uint32_t flagWord;
    bool flagged;
  };
  // Bit 26 is the one that counts, and only on a loaded object: the first row has the bit but no
  // object, the second an object with only bit 25.
  const Flagged flaggedCases[] = {{false, 1u << 26, false}, {true, 1u << 25, false}, {true, 1u << 26, true}};
  for (const Flagged& c : flaggedCases) {
    // Cleared for each row, so that no object from an earlier row makes an unloaded one look
    // loaded.
    parts.objects.clear();
    if (c.loaded) parts.objects[102].flagWord = c.flagWord;  // key 2's object
    EXPECT_EQ(turret->IsAmmoObjectFlagged(), c.flagged) << c.loaded << " " << c.flagWord;
  }
  // Infinite ammunition overrides the slot's own mode: key 1 is in mode 0 in the data and now
  // answers as free. The flag is taken off again below, and the record count drops from 1 back to
  // 0.
  turret->carryFlags |= zyn::kCarryInfiniteAmmo;
  EXPECT_EQ(turret->GetAmmoSlotMode(1), zyn::kAmmoModeFree) << "infinite ammunition";
  EXPECT_EQ(turret->GetSlotRecordCount(nullptr), 1);
  turret->carryFlags &= ~zyn::kCarryInfiniteAmmo;
  EXPECT_EQ(turret->GetSlotRecordCount(nullptr), 0);
}

TEST_F(AmmoQueries, ASharedInventoryKeyIsSelectedOnTheSectionToo) {
  barrel->SelectLoadoutEntry(1, true);
  // Set to a key other than 3, so that the 3 found below can only come from the turret's selection
  // being passed along the link.
  barrel->ammoKey = 9;
  turret->SelectAmmoKey(3, false);
  EXPECT_EQ(turret->ammoKey, 3);
  EXPECT_EQ(barrel->ammoKey, 3);
  EXPECT_EQ(barrel->lastSharedUser, turret->instance);
}

// A barrel whose key-3 loadout first links back to the turret, then feeds key 3 itself: the
// selection along shared keys visits each weapon once instead of going round for ever.
TEST_F(AmmoQueries, ASharedKeyLinkedBackSelectsEachWeaponOnce) {
  packer::WeaponDataContents looped = Barrel();
  packer::WeaponAmmoSlotContents back = looped.loadouts[1].ammoSlots[0];
  back.fields.shared = 1;
  back.fields.sectionIndex = 4;
  // Inserted in front, so a search for key 3 on this weapon meets the link back to the turret
  // before the slot that really feeds the key. With the link last, the search could stop early and
  // never try the loop.
  looped.loadouts[1].ammoSlots.insert(looped.loadouts[1].ammoSlots.begin(), back);
  WeaponComponent& ring = MakeWeapon(302, looped);
  // The new weapon takes the barrel's place at section 4, and the next line closes the ring:
  // turret to ring and back to turret. Selecting key 3 has to end with both weapons on it.
  parts.sections[{turret->instance, 4}] = ring.instance;
  parts.sections[{ring.instance, 4}] = turret->instance;
  ring.TakeIntoHand(hero, zyn::kNoLoadout);
  ring.SelectLoadoutEntry(1, true);
  turret->SelectAmmoKey(3, false);
  EXPECT_EQ(turret->ammoKey, 3);
  EXPECT_EQ(ring.ammoKey, 3);
  EXPECT_EQ(ring.lastSharedUser, turret->instance);
}

TEST_F(AmmoQueries, LinksCountFromTheirSourceAndAreFoundBySelector) {
  // Six loaded shots against five key 3 rounds in the inventory: the 6 expected for link 2 shows
  // that a shared link reports what the barrel has loaded, not what the hero carries.
  barrel->loadedShots = 6;
  EXPECT_EQ(turret->GetSlotCount(0, 0), 12) << "the inventory's rounds";
  EXPECT_EQ(turret->GetSlotCount(0, 1), 30) << "the weapon's own magazine";
  EXPECT_EQ(turret->GetSlotCount(0, 2), 6) << "the barrel's loaded shots";
  EXPECT_EQ(turret->GetSlotCount(5, 2), 6) << "the loadout index is clamped";
  // Only the loadout index is clamped. A link index past the last slot counts as 0 and is not
  // moved back to link 2.
  EXPECT_EQ(turret->GetSlotCount(0, 3), 0) << "no such link";
  EXPECT_TRUE(turret->IsSlotAmmoKey(0, 2, 3));
  EXPECT_FALSE(turret->IsSlotAmmoKey(0, 1, 3));
  EXPECT_TRUE(turret->SlotHasInventoryAmmo(0, 0));
  parts.inventories[hero][1] = 0;
  EXPECT_FALSE(turret->SlotHasInventoryAmmo(0, 0));
  EXPECT_EQ(turret->GetSelectedSlotCount(), 3u);

  Instance* section = nullptr;
  // Two results come back: the section's weapon through the pointer and the loadout to use on it,
  // here the link's sectionLoadout of 1.
  EXPECT_EQ(turret->FindSharedSlotSection(&section, 0, 3), 1);
  EXPECT_EQ(section, barrel->instance);
  // Key 1 has a slot but no shared link. The pointer still holds the barrel from the call above,
  // so this also shows that a failed search resets it to null.
  EXPECT_EQ(turret->FindSharedSlotSection(&section, 0, 1), zyn::kNoLoadout);
  EXPECT_EQ(section, nullptr);
}

TEST_F(AmmoQueries, TraitsGateTheLoadoutsSearchedForAKey) {
  players.players.insert(hero);
  hero->flags |= Instance::kPlayerFlag;
  // The hero has no traits yet, so this passes only because the turret's loadout asks for none.
  // Key 9 exists on the barrel alone and is found only when the last argument lets the search go
  // into the sections.
  EXPECT_TRUE(turret->HasAmmoKeyForTraits(2, false));
  EXPECT_FALSE(turret->HasAmmoKeyForTraits(9, false));
  EXPECT_TRUE(turret->HasAmmoKeyForTraits(9, true)) << "the barrel's loadouts are searched";
  // Changes the data the turret is reading. It has a single loadout, so once that one asks for a
  // trait the holder lacks, no other can supply key 2.
  const_cast<zyn::WeaponLoadout&>(turret->data->loadouts[0]).traitB = 70;
  EXPECT_FALSE(turret->HasAmmoKeyForTraits(2, false)) << "the holder lacks trait 70";
  players.traits.insert(70);
  EXPECT_TRUE(turret->HasAmmoKeyForTraits(2, false));
}

TEST_F(AmmoQueries, SlotLoadoutsFollowSharedLinksAndShowTheLastWeaponsCount) {
  barrel->SelectLoadoutEntry(1, true);
  // Key 3 is selected first because the selected key decides which link is followed. With key 2
  // selected, at the end of this test, the display stays on the turret itself.
  turret->SelectAmmoKey(3, false);
  turret->SetSlotLoadout(0, 0);
  EXPECT_EQ(turret->handLoadouts[0], 0);
  EXPECT_EQ(barrel->handLoadouts[0], 1) << "the shared link's section loadout";
  barrel->loadedShots = 4;
  // The count shown is that of the weapon at the end of the links: the barrel's 4 loaded shots,
  // not the turret's magazine or the hero's 5 rounds.
  EXPECT_EQ(turret->GetSlotDisplayCount(0), 4);
  EXPECT_EQ(turret->GetSlotAmmoName(0), kBarrelShells);
  barrel->carryFlags |= zyn::kCarryInfiniteAmmo;
  EXPECT_EQ(turret->GetSlotDisplayCount(0), 8) << "the barrel's capacity";

  parts.sections[{barrel->instance, 4}] = turret->instance;  // a link back ends the walk
  // Turns the barrel's key 3 slot into a link back to the turret. The walk must notice that it has
  // been there already and keep the barrel's answer of 8; otherwise it would not end.
  const_cast<zyn::WeaponAmmoSlot&>(barrel->data->loadouts[1].ammoSlots[0]).shared = 1;
  const_cast<zyn::WeaponAmmoSlot&>(barrel->data->loadouts[1].ammoSlots[0]).sectionIndex = 4;
  EXPECT_EQ(turret->GetSlotDisplayCount(0), 8);

  turret->SelectAmmoKey(2, false);
  EXPECT_EQ(turret->GetSlotDisplayCount(0), 30) << "the turret's own magazine, mode 1";
  EXPECT_EQ(turret->GetSlotAmmoName(0), zyn::NameHash("Ammo", "").Value());
}

TEST_F(AmmoQueries, IconAndReticuleNamesComeFromTheirTables) {
  struct Case {
    int32_t value;
    const char* icon;
    const char* reticule;
  };
  // The two tables differ in length: the icons still have a name at 23, the reticules no longer
  // do. A value outside its table gives null, whether it is too large or negative.
  const Case cases[] = {{0, "", ""},
                        {2, "arrow_rope", "bow_fire_arrow"},
                        {16, "grenade_frag", "turret"},
                        {23, "flare", nullptr},
                        {24, nullptr, nullptr},
                        {-1, nullptr, nullptr}};
  // Refers to the data the turret reads, so each value written in the loop is seen by the next
  // name query without building a new weapon.
  auto& loadout = const_cast<zyn::WeaponLoadout&>(turret->data->loadouts[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    loadout.ammoIcon = c.value;
    loadout.reticule = static_cast<uint8_t>(c.value);  // a byte: -1 reads as 255, no name either
    const char* icon = turret->GetAmmoIconName();
    const char* reticule = turret->GetReticuleName();
    // Null is turned into a word before comparing, because building a std::string from a null
    // pointer is undefined.
    EXPECT_EQ(icon == nullptr ? "(none)" : std::string(icon), c.icon == nullptr ? "(none)" : std::string(c.icon));
    EXPECT_EQ(reticule == nullptr ? "(none)" : std::string(reticule),
              c.reticule == nullptr ? "(none)" : std::string(c.reticule));
  }
}

TEST_F(AmmoQueries, ShownAmmunitionIsRemovedUnlessKeptAndRefreshedOnlyWhenShown) {
  Instance& arrow = world.Add(9);
  turret->shownAmmo = arrow.handle;
  turret->shownFlags |= zyn::kShownAmmoKept;
  // While the kept flag is set, the call changes nothing and the handle stays. Once it is cleared,
  // the same call both drops the handle and queues the instance for removal.
  turret->RemoveShownAmmo();
  EXPECT_EQ(turret->shownAmmo, arrow.handle);
  turret->shownFlags &= ~zyn::kShownAmmoKept;
  turret->RemoveShownAmmo();
  EXPECT_FALSE(turret->shownAmmo.IsSet());
  EXPECT_NE(arrow.flags & Instance::kQueuedForRemoval, 0);
  // Takes the arrow out of the removal queue again, so the queue holds no entry for it once this
  // test is over.
  zyn::ForgetInstanceRemoval(arrow);

  turret->RequestShownAmmoRefresh();
  EXPECT_EQ(turret->shownFlags & zyn::kShownAmmoRefresh, 0) << "the weapon does not show its ammunition";
  turret->carryFlags |= zyn::kCarryShowLoadedAmmo;
  // The refresh is only marked as wanted, and only if the carry flags say the weapon shows its
  // loaded ammunition. The identical call above, made without that flag, left no mark.
  turret->RequestShownAmmoRefresh();
  EXPECT_NE(turret->shownFlags & zyn::kShownAmmoRefresh, 0);
}

TEST_F(AmmoQueries, SecondaryRefillStartsAPeriodOnlyWhenItGivesSomething) {
  turret->refillInterval = 700;
  turret->reloadValue = 3;  // full: data +28 (3) x the multiplier (1)
  // A full weapon gains nothing, so no period starts and refillTime stays 0. Passing true refills
  // regardless and starts one.
  EXPECT_FALSE(turret->RefillSecondary(false));
  EXPECT_EQ(turret->refillTime, 0u);
  EXPECT_TRUE(turret->RefillSecondary(true));
  EXPECT_EQ(turret->refillTime, clock.now + 700);
  turret->reloadValue = 1;
  clock.now += 10;
  // Only 10 ms of the 700 ms period have passed, yet the refill goes through and the period
  // restarts from the new time. The call itself does not wait for refillTime, so a caller that
  // wants the pause must check it.
  EXPECT_TRUE(turret->RefillSecondary(false));
  EXPECT_EQ(turret->refillTime, clock.now + 700);
  // With a multiplier of 0 the full amount is 3 x 0 = 0, so even the forced refill has nothing to
  // give and reports false.
  turret->multiplier = 0;
  EXPECT_FALSE(turret->RefillSecondary(true)) << "a refill of nothing";
}

TEST_F(AmmoQueries, AmmoCountIsTheInventorysUpToTheCapacityAndDamageFollowsTheKey) {
  turret->SelectAmmoKey(1, false);
  turret->RefreshAmmoCount();
  EXPECT_EQ(turret->loadedShots, 12);
  // More than fits: the 90 rounds carried are cut to the capacity of 30, while the 12 before were
  // taken as they were.
  parts.inventories[hero][1] = 90;
  turret->RefreshAmmoCount();
  EXPECT_EQ(turret->loadedShots, 30);
  turret->SelectAmmoKey(2, false);
  // Emptied first, so that the 30 found afterwards must come from the refresh and not from the
  // inventory count taken for key 1.
  turret->loadedShots = 0;
  turret->RefreshAmmoCount();
  EXPECT_EQ(turret->loadedShots, 30) << "the magazine's own ammunition fills it";

  turret->statMultipliers[0] = 2.0f;
  turret->traitFactors[0] = 1.5f;
  turret->traitFactors[1] = 3.0f;
  // Key 2 is still selected, so the first trait factor applies: 2 x 1.5 = 3. Key 1 below takes the
  // second one: 2 x 3 = 6. An instance without a weapon gives the neutral 1.
  EXPECT_FLOAT_EQ(zyn::GetWeaponDamageFactor(turret->instance), 3.0f);
  turret->SelectAmmoKey(1, false);
  EXPECT_FLOAT_EQ(zyn::GetWeaponDamageFactor(turret->instance), 6.0f) << "key 1 takes the second factor";
  EXPECT_FLOAT_EQ(zyn::GetWeaponDamageFactor(hero), 1.0f) << "no weapon";
}

TEST_F(AmmoQueries, AWeaponIsFoundOnTheInstanceOrItsFirstArmedSection) {
  Instance& gunboat = world.Add(7);
  Instance& deck = world.Add(8);
  EXPECT_EQ(zyn::FindWeaponComponentInTree(&gunboat), nullptr) << "no composite";
  // The search has to step over an empty entry and over a section without a weapon, then stop at
  // the first armed one. The turret comes last to show that order decides between two weapons.
  parts.ownSections[&gunboat] = {nullptr, &deck, barrel->instance, turret->instance};
  EXPECT_EQ(zyn::FindWeaponComponentInTree(&gunboat), barrel);
  EXPECT_EQ(zyn::FindWeaponComponentInTree(turret->instance), turret);
  EXPECT_EQ(zyn::FindWeaponComponentInTree(nullptr), nullptr);
}

}  // namespace ammo_queries_test
}  // namespace weapon_test
