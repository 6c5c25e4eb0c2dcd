/*
 * Lets weapon code run with no game around it: WeaponWorld puts a recorder, a settable clock and a
 * player set into the service slots, so the calls a weapon makes through those services land in
 * objects the test owns. A test fills the recorder's maps and flags, drives a weapon made by
 * MakeWeapon, then compares the recorder's log, where both wording and order matter. MakeWeapon
 * turns described contents into bytes and creates the component over them, so later edits to the
 * contents do not reach the weapon. The inventories map decides both ammunition counts and who
 * owns an inventory at all.
 */
#pragma once
// A small weapon world for the weapon tests: instances, weapon data placed as the loader
// leaves it, recording stand-ins for what the weapon asks of the code around it (inventory,
// sections, bones and body, players), a settable clock, and counters of named events.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponParts.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"
#include "tests/support/SettableShell.h"

namespace weapon_test {

using zyn::Instance;
using zyn::WeaponComponent;

/// Records what the weapon asks; answers from its maps.
class RecordingWeaponParts final : public zyn::WeaponParts {
 public:
  Instance* FindInventoryOwner(const WeaponComponent& weapon) override {
    Instance* holder = weapon.GetHolder();
    // A holder counts as an owner once it has an entry in inventories, even an empty one. Looking
    // with count instead of operator[] keeps the question from creating that entry.
    return holder != nullptr && inventories.count(holder) != 0 ? holder : nullptr;
  }
  bool HasInventory(const Instance& instance) override { return inventories.count(&instance) != 0; }
  void SetSlotLoadoutValue(Instance&, uint32_t objectType, uint32_t value) override {
    log.push_back("slot value " + std::to_string(objectType) + "=" + std::to_string(value));
  }
  // operator[] creates what is missing, so an unknown key reads as 0. Asking about an instance
  // with no entry also gives it one, and HasInventory answers true for it from then on.
  int32_t InventoryAmmoCount(Instance& owner, int32_t key) override { return inventories[&owner][key]; }
  const zyn::ItemDefinition* MemberItemDefinition(const Instance&) override { return item; }
  bool IsInventoryMaster(const Instance&) override { return true; }
  void AddAmmo(Instance& owner, int32_t key, int32_t count) override {
    inventories[&owner][key] += count;
    log.push_back("add ammo " + std::to_string(key) + "+" + std::to_string(count));
  }
  void ConsumeAmmo(Instance& owner, int32_t key, int32_t count) override {
    int32_t& held = inventories[&owner][key];
    // Stops at zero: holding 2 and consuming 6 leaves 0. The log still shows the 6 asked for, not
    // the 2 taken.
    held = held > count ? held - count : 0;
    log.push_back("consume ammo " + std::to_string(key) + "-" + std::to_string(count));
  }
  bool HasWeaponWithAmmo(Instance&) override { return otherWeaponWithAmmo; }
  zyn::WeaponBone MemberBone(const Instance&) override { return bone; }
  const zyn::ObjectData* LoadedObjectData(uint16_t objectId) override {
    auto found = objects.find(objectId);
    // A std::map keeps its nodes in place, so the pointer holds while more objects are added,
    // until this entry is erased.
    return found != objects.end() ? &found->second : nullptr;
  }
  // Only the call is recorded; neither the inventory nor the weapon's rounds change here.
  void FillWeapon(Instance& owner, Instance&) override { log.push_back("fill from " + std::to_string(owner.uniqueId)); }
  Instance* SectionInstance(const Instance& weapon, int32_t index) override {
    auto found = sections.find({&weapon, index});
    // Sections are keyed by weapon and index together, so the same index can lead to different
    // instances for two weapons. A pair that was not entered gives null.
    return found != sections.end() ? found->second : nullptr;
  }
  uint32_t OwnSectionCount(const Instance& instance) override {
    auto found = ownSections.find(&instance);
    return found != ownSections.end() ? static_cast<uint32_t>(found->second.size()) : 0;
  }
  Instance* OwnSectionInstance(const Instance& instance, uint32_t index) override {
    // at() throws for an unknown instance or an index past the end, so a caller has to stay below
    // OwnSectionCount, which is 0 for an unknown instance.
    return ownSections.at(&instance).at(index);
  }
  void RefreshWeaponProperty(Instance&) override { log.push_back("refresh weapon property"); }
  void ApplyHolderUpgrades(WeaponComponent&, Instance&) override {}
  void ForgetWeapon(Instance& npc, const Instance&) override { log.push_back("forget " + std::to_string(npc.uniqueId)); }
  void SendSelectLoadout(WeaponComponent&, int32_t index) override { log.push_back("net select " + std::to_string(index)); }
  void SetNpcSeatFlag(Instance& npc, bool on) override {
    log.push_back("npc seat flag " + std::to_string(npc.uniqueId) + (on ? " on" : " off"));
  }
  bool HasLayeredAnimation(const Instance&) override { return true; }
  // Kept apart from log, so taking over animation events does not disturb tests that compare the
  // whole log.
  void InstallAnimCallback(Instance& weapon) override { callbacks.push_back(weapon.uniqueId); }
  bool AnimationEnded(const Instance&) override { return ended; }
  uint16_t CurrentAnimation(const Instance&) override { return playing; }
  void PointAnimationAt(Instance&, Instance*) override {}
  // A fixed shift replaces a search: id 93 gives segment 3, and an id below 90 gives a negative
  // result.
  int32_t FindSegmentById(const Instance&, int32_t id) override { return id - 90; }
  void Detach(Instance&) override { log.push_back("detach"); }
  void AttachAtBone(Instance&, Instance& parent, int32_t at, bool withOffset) override {
    // The logged id is the parent's, not that of the instance being attached. The suffix appears
    // only when the offset is left out, as in "attach 4 bone 0 no offset".
    log.push_back("attach " + std::to_string(parent.uniqueId) + " bone " + std::to_string(at) +
                  (withOffset ? "" : " no offset"));
  }
  void TakeOutOfSimulation(Instance&, bool) override { log.push_back("out of simulation"); }
  void DropToPhysics(Instance&, float linear, float angular, int32_t dropValue) override {
    // The casts cut off fractions, so 8.0 and 8.9 both log as 8.
    log.push_back("drop " + std::to_string(static_cast<int>(linear)) + " " + std::to_string(static_cast<int>(angular)) +
                  " value " + std::to_string(dropValue));
  }
  bool SetBodyVelocity(Instance&, float x, float y, float z) override {
    // Holds just the latest velocity and stays empty until the first call, so its size tells
    // whether a call came.
    velocity = {x, y, z};
    return true;
  }
  void PlaceAtMuzzle(Instance&, Instance& projectile) override {
    log.push_back("at muzzle " + std::to_string(projectile.uniqueId));
  }
  bool IsShown(const Instance&) override { return shown; }
  void SetProjectileShooter(Instance& projectile, zyn::InstanceHandle shooter) override {
    // The projectile is named by its instance id but the shooter by the id in its handle, so
    // expected strings must take the latter from handle.uniqueId.
    log.push_back("shooter of " + std::to_string(projectile.uniqueId) + " " + std::to_string(shooter.uniqueId));
  }
  void PlayLooped(Instance&, uint16_t animation) override {
    // A loop just started has not ended, so a test that wants the end must set ended again after
    // this call.
    ended = false;
    log.push_back("loop " + std::to_string(animation));
  }

  std::map<const Instance*, std::map<int32_t, int32_t>> inventories;
  std::map<std::pair<const Instance*, int32_t>, Instance*> sections;
  std::map<const Instance*, std::vector<Instance*>> ownSections;  ///< a composite's own sections
  std::map<uint16_t, zyn::ObjectData> objects;  ///< loaded object data by id
  const zyn::ItemDefinition* item = nullptr;
  zyn::WeaponBone bone;
  uint16_t playing = zyn::kNoItemAnimation;
  bool shown = false;
  bool otherWeaponWithAmmo = false;  ///< the inventory holds another usable weapon with ammunition
  bool ended = false;  ///< the weapon's last animation has ended
  std::vector<uint32_t> callbacks;  ///< weapons whose animation events were taken over
  std::vector<float> velocity;
  std::vector<std::string> log;
};

// An instance put into players is a player, yet LocalPlayer stays null whatever the set holds. The
// traits are one set for all: PlayerHasGainedTrait ignores which instance it is asked about.
class PlayersOf final : public zyn::PlayerNeighbour {
 public:
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override { return players.count(&instance) != 0; }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  bool ProgressionItemClass(uint32_t, int32_t& itemClass) override {
    itemClass = 0;
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const Instance&, uint32_t item) override { return traits.count(item) != 0; }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
  std::set<const Instance*> players;
  std::set<uint32_t> traits;
};

/// Counts one named event on one instance while it lives.
class EventCount final : public zyn::EventListener {
 public:
  EventCount(const char* name, const Instance& instance)
      : zyn::EventListener(name, &instance, &Count, 0, 0, kRegistered | kImmediate) {}
  int count = 0;

 private:
  // The base class takes a plain function, so this is static and gets the object back from the
  // listener pointer. The downcast holds because Count is private and handed over only by this
  // class's constructor.
  static void Count(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<EventCount*>(listener)->count; }
};

/// A loadout for a hand, usable, fed by one inventory link of an ammunition key.
inline packer::WeaponLoadoutContents Loadout(int32_t hand, int32_t key, uint32_t ammoName) {
  packer::WeaponLoadoutContents loadout;
  loadout.fields.usable = 1;
  loadout.fields.usableWhenAvailable = 1;
  loadout.fields.hand = hand;
  // Values derived from the key keep loadouts distinguishable: key 2 gives inventory value 42 here
  // and ammunition object 102 below.
  loadout.fields.inventoryValue = static_cast<uint32_t>(40 + key);
  loadout.fields.traitA = loadout.fields.traitB = loadout.fields.thirdWord = zyn::kNoLoadoutWord;
  packer::WeaponAmmoSlotContents link;
  link.fields.usesInventory = 1;
  link.fields.ammoKey = key;
  link.fields.ammoObjectId = static_cast<uint16_t>(100 + key);
  link.fields.inventoryName = ammoName;
  // No loadout is named for a linked section; a test that links one overwrites this field.
  link.fields.sectionLoadout = zyn::kNoLoadoutWord;
  loadout.ammoSlots = {link};
  return loadout;
}

/// A bow: clip 1, three loadouts (plain and fire arrows for hand 0, rope arrows for hand 1).
inline packer::WeaponDataContents Bow() {
  packer::WeaponDataContents bow;
  bow.fields.magazineCapacity = 1;
  bow.fields.initialShots = 1;
  bow.fields.lowAmmo = 4;
  bow.fields.secondaryPerShot = 3.0f;
  bow.fields.recentShotSeconds = 0.5f;
  // Loadout index and ammunition key differ by one: indexes 0, 1 and 2 carry keys 1, 2 and 3.
  // Indexes 0 and 1 share hand 0, so the hand alone does not identify a loadout.
  bow.loadouts = {Loadout(0, 1, 0xA1), Loadout(0, 2, 0xA2), Loadout(1, 3, 0xA3)};
  return bow;
}

// GoogleTest builds a fresh object for each test, so the log, inventories and players start empty,
// while the component array and event system are reached through global functions and have to be
// prepared in SetUp.
class WeaponWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    zyn::InitEventSystem();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the array is constructed anew while the
    // instances and placed data are still there.
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    // Events still queued are processed now, before the instances they may name are destroyed with
    // world.
    zyn::GetEventManager()->ProcessQueued();
  }

  /// Places the data (kept for the test) and makes a weapon instance with it.
  WeaponComponent& MakeWeapon(uint32_t uniqueId, const packer::WeaponDataContents& contents) {
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, contents);
    // The component keeps pointing into this placed data, so it has to live as long as the test.
    // Holding it by unique_ptr means that growth of the vector moves pointers, not the placements,
    // and the data of earlier weapons stays where it was.
    placed.push_back(std::make_unique<::test::PlacedLayout>(layout));
    Instance& instance = world.Add(uniqueId);
    WeaponComponent* weapon = zyn::CreateWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                                                         placed.back()->As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    return *weapon;
  }

  ::test::InstanceWorld world;
  RecordingWeaponParts parts;
  // Members are destroyed in reverse order, so each ScopedService is declared after the object it
  // installs and goes away while that object still exists.
  zyn::ScopedService<zyn::WeaponParts> useParts{zyn::WeaponPartsSlot(), parts};
  ::test::SettableShell clock{5000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  PlayersOf players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  std::vector<std::unique_ptr<::test::PlacedLayout>> placed;
};

}  // namespace weapon_test
