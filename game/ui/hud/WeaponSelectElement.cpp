#include "game/ui/hud/WeaponSelectElement.h"

#include "engine/core/hash/NameHash.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/ui/hud/HudElementMovie.h"
#include "game/ui/hud/HudWeaponTraits.h"

namespace zyn {

using flashkit::Value;

/// The root's members of one weapon type.
struct WeaponSelectElement::TypeNames {
  const char* count;
  const char* rounds;
  const char* clipSize;
  const char* lowAmmo;
  const char* lowClip;
};

namespace {

// The upgrade rows: the trait entry the player must hold, the selected loadout kind it needs,
// and the alternate state it gives.
struct AltAmmoRow {
  uint32_t entry;
  int32_t loadoutKind;
  int32_t state;
};
constexpr AltAmmoRow kBowRows[] = {{kHudTraitNapalmArrows, 13, 3}, {kHudTraitExplosiveArrows, 3, 2}, {kHudTraitFireArrows, 2, 1}};
constexpr AltAmmoRow kMachinegunRow = {kHudTraitMachinegunAltAmmo, 12, 1};
constexpr AltAmmoRow kHandgunRow = {kHudTraitHandgunAltAmmo, 11, 1};
constexpr AltAmmoRow kShotgunRow = {kHudTraitShotgunAltFire2, 6, 1};

enum SlotState : int32_t { kUnusable = 0, kPlain = 1, kUpgraded = 2 };

struct TypeSlot {
  int32_t type;
  const char* state;
  const char* altState;
  const AltAmmoRow* row;
};
constexpr TypeSlot kTypeSlots[] = {
    {kWeaponSelectMachinegun, "machinegun_state", "machinegun_alt_ammo_state", &kMachinegunRow},
    {kWeaponSelectHandgun, "handgun_state", "handgun_alt_ammo_state", &kHandgunRow},
    {kWeaponSelectShotgun, "shotgun_state", "shotgun_alt_ammo_state", &kShotgunRow},
};

void Set(const Value& root, const char* member, const Value& value) {
  if (!root.IsUndefined() && root.GetKind() != Value::kNull) root.SetMember(member, value);
}

void SetNumber(const Value& root, const char* member, int32_t number) { Set(root, member, Value(static_cast<double>(number))); }

void InvokeNumber(HudElementMovie* movie, const char* path, int32_t number) {
  const Value arg(static_cast<double>(number));
  movie->Invoke(path, &arg, 1);
}

// The weapon of the type and whether it may be used (not suspended).
const WeaponComponent* WeaponOfType(const InventoryComponent& inventory, int32_t type, bool* usable) {
  Instance* item = inventory.FindItemInstanceOfType(type);
  const WeaponComponent* weapon = FindWeaponComponent(item);
  const ObjectComponent* object = item != nullptr ? GetObjectComponent(item) : nullptr;
  *usable = weapon != nullptr && (object == nullptr || (object->stateFlags & ObjectComponent::kSuspended) == 0);
  return weapon;
}

int32_t SelectedLoadoutKind(const WeaponComponent* weapon, bool* has) {
  const WeaponLoadout* loadout = weapon != nullptr ? weapon->GetSelectedLoadout() : nullptr;
  *has = loadout != nullptr;
  return loadout != nullptr ? loadout->ammoKind : 0;
}

}  // namespace

void WeaponSelectElement::Reset() {
  movie_ = nullptr;
  word = 0;
  bowAltKind = 0;
  closeDelay = 0.0f;
  for (int32_t& count : remembered_) count = kNotWritten;
  root_.SetUndefined();
}

void WeaponSelectElement::Bind(HudElementMovie* movie) {
  movie_ = movie;
  if (movie != nullptr)
    movie->Find("_root", &root_);
  else
    root_.SetUndefined();
}

bool WeaponSelectElement::HasRoot() const {
  return movie_ != nullptr && !root_.IsUndefined() && root_.GetKind() != Value::kNull;
}

void WeaponSelectElement::UpdateSlotState(int32_t type, const InventoryComponent& inventory, const PlayerTraitSet& traits,
                                          const HudTraitNumbers& numbers) {
  if (!HasRoot()) return;
  bool usable = false;
  const WeaponComponent* weapon = WeaponOfType(inventory, type, &usable);
  bool hasLoadout = false;
  const int32_t loadoutKind = SelectedLoadoutKind(weapon, &hasLoadout);
  if (type == kWeaponSelectBow) {
    bool anyTrait = false;
    int32_t kind = 0;
    for (const AltAmmoRow& row : kBowRows) {
      const bool held = HasHudTrait(traits, numbers, row.entry);
      anyTrait = anyTrait || held;
      if (kind == 0 && held && row.loadoutKind == loadoutKind) kind = row.state;
    }
    if (!usable || !hasLoadout) kind = 0;
    SetNumber(root_, "bow_alt_ammo_state", kind);
    SetNumber(root_, "bow_state", !usable ? kUnusable : (!hasLoadout || !anyTrait) ? kPlain : kUpgraded);
    if (usable && hasLoadout) {
      Set(root_, "bow_alt_ammo_fire", Value(HasHudTrait(traits, numbers, kHudTraitFireArrows) &&
                                            !HasHudTrait(traits, numbers, kHudTraitNapalmArrows)));
      Set(root_, "bow_alt_ammo_explosive", Value(HasHudTrait(traits, numbers, kHudTraitExplosiveArrows)));
      Set(root_, "bow_alt_ammo_napalm", Value(HasHudTrait(traits, numbers, kHudTraitNapalmArrows)));
    }
    bowAltKind = kind;
  } else {
    const TypeSlot* slot = nullptr;
    for (const TypeSlot& candidate : kTypeSlots)
      if (candidate.type == type) slot = &candidate;
    if (slot == nullptr) return;
    const bool held = HasHudTrait(traits, numbers, slot->row->entry);
    const int32_t alt = usable && hasLoadout && held && loadoutKind == slot->row->loadoutKind ? 1 : 0;
    SetNumber(root_, slot->altState, usable ? alt : 0);
    SetNumber(root_, slot->state, !usable ? kUnusable : (!hasLoadout || !held) ? kPlain : kUpgraded);
  }
  InvokeNumber(movie_, "_root.UIUpdateSlot", type);
}

void WeaponSelectElement::WriteTypeAmmoCount(uint32_t ammoKey, int32_t* remembered, int32_t type, const TypeNames& names,
                                             const InventoryComponent& inventory, bool force) {
  if (!HasRoot()) return;
  const int32_t count = inventory.GetAmmoCount(ammoKey);
  if (count == *remembered && !force) return;
  *remembered = count;
  SetNumber(root_, names.count, count);
  bool usable = false;
  const WeaponComponent* weapon = WeaponOfType(inventory, type, &usable);
  if (weapon != nullptr && weapon->ammoLinkFlag == 0) {
    const int32_t rounds = weapon->loadedShots;
    SetNumber(root_, names.rounds, rounds);
    SetNumber(root_, names.clipSize, weapon->clipSize);
    if (weapon->data != nullptr) {
      Set(root_, names.lowAmmo, Value(weapon->data->lowAmmo >= count));
      Set(root_, names.lowClip, Value(weapon->data->lowClip >= rounds));
    }
  }
  InvokeNumber(movie_, "_root.UIUpdateClip", type);
}

void WeaponSelectElement::UpdateTypeAmmoCount(int32_t type, const InventoryComponent& inventory, bool force) {
  static const TypeNames kShotgunNames = {"ammo_count_shotgun", "current_clip_shotgun", "magazine_shotgun",
                                          "low_ammo_shotgun", "low_clip_shotgun"};
  static const TypeNames kMachinegunNames = {"ammo_count_machinegun", "current_clip_machinegun", "magazine_machinegun",
                                             "low_ammo_machinegun", "low_clip_machinegun"};
  static const TypeNames kHandgunNames = {"ammo_count_handgun", "current_clip_handgun", "magazine_handgun",
                                          "low_ammo_handgun", "low_clip_handgun"};
  static const TypeNames kBowNames = {"ammo_count_bow", "current_clip_bow", "magazine_bow", "low_ammo_bow",
                                      "low_clip_bow"};
  static const uint32_t kShells = NameHash("Ammo", "ShotgunShell").Value();
  static const uint32_t kRounds = NameHash("Ammo", "MachinegunShell").Value();
  static const uint32_t kBullets = NameHash("Ammo", "HandgunBullet").Value();
  static const uint32_t kArrows = NameHash("Ammo", "ArrowNormal").Value();
  static const uint32_t kGrenades = NameHash("Ammo", "Grenade").Value();
  switch (type) {
    case kWeaponSelectShotgun:
      WriteTypeAmmoCount(kShells, &remembered_[kShotgun], type, kShotgunNames, inventory, force);
      return;
    case kWeaponSelectMachinegun:
      WriteTypeAmmoCount(kRounds, &remembered_[kMachinegun], type, kMachinegunNames, inventory, force);
      return;
    case kWeaponSelectHandgun:
      WriteTypeAmmoCount(kBullets, &remembered_[kHandgun], type, kHandgunNames, inventory, force);
      return;
    case kWeaponSelectBow:
      if (bowAltKind == kBowGrenadeKind)
        WriteTypeAmmoCount(kGrenades, &remembered_[kBowAlt], type, kBowNames, inventory, force);
      else
        WriteTypeAmmoCount(kArrows, &remembered_[kBow], type, kBowNames, inventory, force);
      return;
    default:
      return;
  }
}

void WeaponSelectElement::RefreshTypeCounts(const InventoryComponent& inventory, bool force) {
  for (int32_t type : {kWeaponSelectBow, kWeaponSelectShotgun, kWeaponSelectMachinegun, kWeaponSelectHandgun})
    UpdateTypeAmmoCount(type, inventory, force);
}

void WeaponSelectElement::Hide(bool value) {
  if (movie_ == nullptr) return;
  const Value arg(value);
  movie_->Invoke("_root.UIHideWeaponSelect", &arg, 1);
  closeDelay = kCloseDelaySeconds;
}

}  // namespace zyn
