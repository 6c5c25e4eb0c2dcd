#pragma once
// A small shooting range for the fire fuzz targets: a ray world with three targets, a hero
// holding a bow whose one loadout takes key 7 from the hero's ammunition, the ammunition
// object's shot record served by id, and the weapon's questions answered without players,
// NPCs or bodies. Everything lives in low blocks: the targets link without the replaced new.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponLaunch.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/objects/combat/ShotDataWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace fuzz {

inline constexpr int32_t kRangeKey = 7;
inline constexpr uint16_t kRangeAmmoObject = 107;

/// The weapon's questions answered from a map of rounds and the one ammunition object.
class RangeParts final : public zyn::WeaponParts {
 public:
  zyn::Instance* FindInventoryOwner(const zyn::WeaponComponent& weapon) override { return weapon.GetHolder(); }
  bool HasInventory(const zyn::Instance&) override { return true; }
  void SetSlotLoadoutValue(zyn::Instance&, uint32_t, uint32_t) override {}
  int32_t InventoryAmmoCount(zyn::Instance&, int32_t key) override { return rounds[key]; }
  const zyn::ItemDefinition* MemberItemDefinition(const zyn::Instance&) override { return nullptr; }
  bool IsInventoryMaster(const zyn::Instance&) override { return true; }
  void AddAmmo(zyn::Instance&, int32_t key, int32_t count) override { rounds[key] += count; }
  void ConsumeAmmo(zyn::Instance&, int32_t key, int32_t count) override {
    rounds[key] = rounds[key] > count ? rounds[key] - count : 0;
  }
  bool HasWeaponWithAmmo(zyn::Instance&) override { return false; }
  zyn::WeaponBone MemberBone(const zyn::Instance&) override { return {}; }
  const zyn::ObjectData* LoadedObjectData(uint16_t objectId) override {
    return objectId == kRangeAmmoObject && ammo.componentEntries != nullptr ? &ammo : nullptr;
  }
  void FillWeapon(zyn::Instance&, zyn::Instance&) override {}
  zyn::Instance* SectionInstance(const zyn::Instance&, int32_t) override { return nullptr; }
  uint32_t OwnSectionCount(const zyn::Instance&) override { return 0; }
  zyn::Instance* OwnSectionInstance(const zyn::Instance&, uint32_t) override { return nullptr; }
  void RefreshWeaponProperty(zyn::Instance&) override {}
  void ApplyHolderUpgrades(zyn::WeaponComponent&, zyn::Instance&) override {}
  void ForgetWeapon(zyn::Instance&, const zyn::Instance&) override {}
  void SendSelectLoadout(zyn::WeaponComponent&, int32_t) override {}
  void SetNpcSeatFlag(zyn::Instance&, bool) override {}
  bool HasLayeredAnimation(const zyn::Instance&) override { return false; }
  void InstallAnimCallback(zyn::Instance&) override {}
  bool AnimationEnded(const zyn::Instance&) override { return true; }
  uint16_t CurrentAnimation(const zyn::Instance&) override { return zyn::kNoItemAnimation; }
  void PointAnimationAt(zyn::Instance&, zyn::Instance*) override {}
  int32_t FindSegmentById(const zyn::Instance&, int32_t) override { return -1; }
  void Detach(zyn::Instance&) override {}
  void AttachAtBone(zyn::Instance&, zyn::Instance&, int32_t, bool) override {}
  void TakeOutOfSimulation(zyn::Instance&, bool) override {}
  void DropToPhysics(zyn::Instance&, float, float, int32_t) override {}
  bool SetBodyVelocity(zyn::Instance&, float, float, float) override { return false; }
  void PlaceAtMuzzle(zyn::Instance&, zyn::Instance&) override {}
  bool IsShown(const zyn::Instance&) override { return false; }
  void SetProjectileShooter(zyn::Instance&, zyn::InstanceHandle) override {}
  void PlayLooped(zyn::Instance&, uint16_t) override {}

  std::map<int32_t, int32_t> rounds;
  zyn::ObjectData ammo;
};

/// The ammunition object's definition entry pointing at a shot record (the record's block is
/// the caller's; the entry lives in its own low block).
class AmmoEntry {
 public:
  explicit AmmoEntry(const zyn::AmmunitionData* record) {
    packer::ByteLayout layout;
    layout.Append(sizeof(zyn::ComponentDefinitionEntry));
    layout.Put<uint32_t>(0, zyn::ComponentKey(zyn::kAmmunitionDataName));
    placed_ = std::make_unique<::test::LowPlacedLayout>(layout);
    auto* entry = placed_->As<zyn::ComponentDefinitionEntry>(0);
    entry->data = record;
  }
  const zyn::ComponentDefinitionEntry* get() const { return placed_->As<zyn::ComponentDefinitionEntry>(0); }

 private:
  std::unique_ptr<::test::LowPlacedLayout> placed_;
};

/// The range's instances and services for one input; everything is taken down at its end.
class Range {
 public:
  Range() : use_(zyn::WeaponPartsSlot(), parts) {
    static bool once = false;
    if (!once) {
      once = true;
      zyn::InitEventSystem();
      zyn::InitInstanceArray();
    }
    zyn::ConstructInstanceComponentTables();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    hero = Add(1, {0, 0, 5, 0});
    const float ys[3] = {-6.0f, 0.0f, 6.0f};
    for (uint32_t i = 0; i < 3; ++i) {
      targets[i] = Add(10 + i, {10, ys[i], 5, 0});
      rays.AddBox(targets[i]->position, {1, 1, 1, 0}, targets[i]);
    }
    rays.Settle();
  }
  ~Range() {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
    zyn::ConstructInstanceComponentTables();
    zyn::FreeAllInstances();
    zyn::UpdateEventSystem(0.0f, 0.0f);
  }
  Range(const Range&) = delete;
  Range& operator=(const Range&) = delete;

  zyn::Instance* Add(uint32_t id, const zyn::Vector3& at) {
    zyn::Instance* instance = zyn::AllocateInstance();
    instance->uniqueId = id;
    zyn::InsertUniqueId(*instance);
    zyn::CreateObjectComponent(*instance);
    instance->position = at;
    return instance;
  }

  /// A weapon over a checked record, in the hero's hand with key 7 selected and a loaded shot.
  zyn::WeaponComponent* Arm(const zyn::WeaponData* data, uint32_t id) {
    zyn::Instance* bow = Add(id, {0, 0, 5, 0});
    zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(bow->handle.slotIndex, bow->handle.uniqueId, data);
    if (weapon == nullptr) return nullptr;
    weapon->TakeIntoHand(hero, zyn::kNoLoadout);
    weapon->SelectAmmoKey(kRangeKey, true);
    weapon->loadedShots = 3;
    parts.rounds[kRangeKey] = 5;
    return weapon;
  }

  /// Fires at the middle target and at the point the input's bytes give.
  void Shoot(zyn::WeaponComponent& weapon, float x, float y) {
    for (const zyn::Vector3 aim : {zyn::Vector3{10, 0, 5, 0}, zyn::Vector3{x, y, 5, 0}}) {
      zyn::WeaponShotParams request;
      request.aimPoint = aim;
      request.aimPointSet = 1;
      request.shooter = hero->handle;
      request.launchSpeed = 5.0f;
      weapon.Fire({0, 0, 5, 0}, 1, request, nullptr);
    }
    // The launch toward the middle target and the aim preview, with the record's fall and fade.
    zyn::WeaponLaunch launch;
    weapon.FillLaunch(launch, {targets[1]->handle, zyn::kNoLaunchSegment});
    weapon.DrawAimTrajectory({targets[1]->handle, zyn::kNoLaunchSegment});
  }

  RangeParts parts;
  zyn::ScopedService<zyn::WeaponParts> use_;
  ::test::RayWorld rays;
  zyn::Instance* hero = nullptr;
  zyn::Instance* targets[3] = {};
};

/// A bow whose one loadout takes key 7 (ammunition object 107) from the inventory, with a
/// shot pattern when given.
inline packer::WeaponDataContents RangeBow() {
  packer::WeaponDataContents bow;
  bow.fields.magazineCapacity = 3;
  bow.fields.initialShots = 3;
  bow.fields.recentShotSeconds = 0.5f;
  bow.fields.driftStep = 2.0f;
  bow.fields.longestBurst = 1.0f;
  bow.fields.valueCurve.constant = 3.0f;  // the launch speed
  packer::WeaponLoadoutContents loadout;
  loadout.fields.usable = 1;
  loadout.fields.usableWhenAvailable = 1;
  loadout.fields.traitA = loadout.fields.traitB = loadout.fields.thirdWord = 0xFFFF;
  packer::WeaponAmmoSlotContents link;
  link.fields.usesInventory = 1;
  link.fields.ammoKey = kRangeKey;
  link.fields.ammoObjectId = kRangeAmmoObject;
  link.fields.inventoryName = kRangeKey;
  link.fields.sectionLoadout = 0xFFFF;
  loadout.ammoSlots = {link};
  bow.loadouts = {loadout};
  return bow;
}

}  // namespace fuzz
