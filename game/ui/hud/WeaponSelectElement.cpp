/*
 * Writes weapon, ammunition and upgrade state into members of a Flash movie's root, then calls a
 * root function naming the slot that changed. Two sets of slots run side by side: one by weapon
 * type and one by direction, the latter filled from the inventory's quick slots. Both keep the
 * last written count in remembered_ so that an unforced refresh can skip an unchanged one. Bind
 * must come first, and UpdateSlotState must run before the type counts because it sets bowAltKind,
 * which picks the bow's ammunition.
 */
#include "game/ui/hud/WeaponSelectElement.h"

#include "engine/core/hash/NameHash.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/ui/hud/HudAmmoCounterSource.h"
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
// The loadout kinds differ from row to row, so at most one row can match the selected loadout.
// Loadout kind 3 with the explosive trait held gives state 2.
constexpr AltAmmoRow kBowRows[] = {{kHudTraitNapalmArrows, 13, 3}, {kHudTraitExplosiveArrows, 3, 2}, {kHudTraitFireArrows, 2, 1}};
constexpr AltAmmoRow kMachinegunRow = {kHudTraitMachinegunAltAmmo, 12, 1};
constexpr AltAmmoRow kHandgunRow = {kHudTraitHandgunAltAmmo, 11, 1};
constexpr AltAmmoRow kShotgunRow = {kHudTraitShotgunAltFire2, 6, 1};

// A slot is unusable when its weapon is missing or suspended, plain when it lacks a selected
// loadout or an upgrade trait, and upgraded otherwise.
enum SlotState : int32_t { kUnusable = 0, kPlain = 1, kUpgraded = 2 };
// What an empty directional slot shows for its picture and id.
constexpr int32_t kNoItemPicture = -1;

struct TypeSlot {
  int32_t type;
  const char* state;
  const char* altState;
  const AltAmmoRow* row;
};
// The bow is absent because it has three upgrade rows and its own branch in UpdateSlotState.
constexpr TypeSlot kTypeSlots[] = {
    {kWeaponSelectMachinegun, "machinegun_state", "machinegun_alt_ammo_state", &kMachinegunRow},
    {kWeaponSelectHandgun, "handgun_state", "handgun_alt_ammo_state", &kHandgunRow},
    {kWeaponSelectShotgun, "shotgun_state", "shotgun_alt_ammo_state", &kShotgunRow},
};

void Set(const Value& root, const char* member, const Value& value) {
  // Guards the member write against a root that is undefined or null.
  if (!root.IsUndefined() && root.GetKind() != Value::kNull) root.SetMember(member, value);
}

void SetNumber(const Value& root, const char* member, int32_t number) { Set(root, member, Value(static_cast<double>(number))); }

void InvokeNumber(HudElementMovie* movie, const char* path, int32_t number) {
  const Value arg(static_cast<double>(number));
  movie->Invoke(path, &arg, 1);
}

// The weapon of the type and whether it may be used (not suspended).
const WeaponComponent* WeaponOfType(const InventoryComponent& inventory, int32_t type, bool* usable) {
  return UsableWeaponOf(inventory.FindItemInstanceOfType(type), usable);
}

// The flag is needed because the returned kind is 0 without a loadout, and that number alone would
// not tell the two cases apart.
int32_t SelectedLoadoutKind(const WeaponComponent* weapon, bool* has) {
  const WeaponLoadout* loadout = weapon != nullptr ? weapon->GetSelectedLoadout() : nullptr;
  *has = loadout != nullptr;
  return loadout != nullptr ? loadout->ammoKind : 0;
}

}  // namespace

// A suspended weapon is still returned, with *usable false, so callers must look at the flag and
// not just the pointer. An item without an object component counts as not suspended.
WeaponComponent* UsableWeaponOf(Instance* item, bool* usable) {
  WeaponComponent* weapon = FindWeaponComponent(item);
  const ObjectComponent* object = item != nullptr ? GetObjectComponent(item) : nullptr;
  *usable = weapon != nullptr && (object == nullptr || (object->stateFlags & ObjectComponent::kSuspended) == 0);
  return weapon;
}

void WeaponSelectElement::Reset() {
  movie_ = nullptr;
  word = 0;
  bowAltKind = 0;
  closeDelay = 0.0f;
  // The count writers compare against these values and skip an equal count, so old counts must not
  // survive into the next movie.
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

// The update methods call the movie without testing movie_ again, so they rely on this check
// having passed.
bool WeaponSelectElement::HasRoot() const {
  return movie_ != nullptr && !root_.IsUndefined() && root_.GetKind() != Value::kNull;
}

void WeaponSelectElement::UpdateSlotState(int32_t type, const InventoryComponent& inventory, const PlayerTraitSet& traits,
                                          const HudTraitNumbers& numbers) {
  if (!HasRoot()) return;
  bool usable = false;
  const WeaponComponent* weapon = WeaponOfType(inventory, type, &usable);
  bool hasLoadout = false;
  // A suspended weapon still reports its loadout here; the usable tests below keep it from
  // counting.
  const int32_t loadoutKind = SelectedLoadoutKind(weapon, &hasLoadout);
  if (type == kWeaponSelectBow) {
    bool anyTrait = false;
    int32_t kind = 0;
    for (const AltAmmoRow& row : kBowRows) {
      const bool held = HasHudTrait(traits, numbers, row.entry);
      anyTrait = anyTrait || held;
      // Both the trait and the matching loadout are needed, and the first match is kept. anyTrait
      // is gathered separately because owning an upgrade already changes the slot's state.
      if (kind == 0 && held && row.loadoutKind == loadoutKind) kind = row.state;
    }
    if (!usable || !hasLoadout) kind = 0;
    SetNumber(root_, "bow_alt_ammo_state", kind);
    // This does not require the matching loadout: a usable bow with the fire trait but loadout
    // kind 13 selected, and no napalm trait, gets bow_state 2 and bow_alt_ammo_state 0.
    SetNumber(root_, "bow_state", !usable ? kUnusable : (!hasLoadout || !anyTrait) ? kPlain : kUpgraded);
    // For an unusable bow, or one without a loadout, these three members keep the values last
    // written.
    if (usable && hasLoadout) {
      // The napalm trait takes the place of the fire one, so with both held only the napalm member
      // is true.
      Set(root_, "bow_alt_ammo_fire", Value(HasHudTrait(traits, numbers, kHudTraitFireArrows) &&
                                            !HasHudTrait(traits, numbers, kHudTraitNapalmArrows)));
      Set(root_, "bow_alt_ammo_explosive", Value(HasHudTrait(traits, numbers, kHudTraitExplosiveArrows)));
      Set(root_, "bow_alt_ammo_napalm", Value(HasHudTrait(traits, numbers, kHudTraitNapalmArrows)));
    }
    // UpdateTypeAmmoCount reads this to choose between arrows and grenades, so the counts should
    // be refreshed after it changes.
    bowAltKind = kind;
  } else {
    const TypeSlot* slot = nullptr;
    for (const TypeSlot& candidate : kTypeSlots)
      if (candidate.type == type) slot = &candidate;
    // An unknown type leaves before any member is written or the movie is called.
    if (slot == nullptr) return;
    const bool held = HasHudTrait(traits, numbers, slot->row->entry);
    // A usable handgun with its trait held gives 1 for loadout kind 11 and 0 for another kind,
    // although handgun_state is upgraded in both cases.
    const int32_t alt = usable && hasLoadout && held && loadoutKind == slot->row->loadoutKind ? 1 : 0;
    SetNumber(root_, slot->altState, usable ? alt : 0);
    SetNumber(root_, slot->state, !usable ? kUnusable : (!hasLoadout || !held) ? kPlain : kUpgraded);
  }
  // The call comes after the member writes so that the movie finds the new values when it runs.
  InvokeNumber(movie_, "_root.UIUpdateSlot", type);
}

// Writes the count for one weapon type, then the loaded rounds and clip size if the inventory has
// such a weapon. The names and the remembered cell must belong to the same type.
void WeaponSelectElement::WriteTypeAmmoCount(uint32_t ammoKey, int32_t* remembered, int32_t type, const TypeNames& names,
                                             const InventoryComponent& inventory, bool force) {
  if (!HasRoot()) return;
  const int32_t count = inventory.GetAmmoCount(ammoKey);
  // Only the carried amount is compared. If it stays at 30 while loadedShots changes, nothing is
  // written unless force is set.
  if (count == *remembered && !force) return;
  *remembered = count;
  SetNumber(root_, names.count, count);
  bool usable = false;
  const WeaponComponent* weapon = WeaponOfType(inventory, type, &usable);
  // The usable flag is not consulted, so a suspended weapon still has its numbers shown. Without a
  // weapon the count above is written and the members here keep their old values.
  if (weapon != nullptr && weapon->ammoLinkFlag == 0) {
    const int32_t rounds = weapon->loadedShots;
    SetNumber(root_, names.rounds, rounds);
    SetNumber(root_, names.clipSize, weapon->clipSize);
    if (weapon->data != nullptr) {
      // The thresholds are inclusive: with lowAmmo at 10, a count of 10 is low and 11 is not.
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
  // The keys are function statics, hashed on the first call and reused after that.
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
      // Both branches write the same bow members but remember their counts in separate cells.
      // After bowAltKind changes, pass force: if the newly chosen ammunition still has its
      // remembered count, an unforced call would leave the other one's number in place.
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

struct WeaponSelectElement::SlotNames {
  const char* count;
  const char* rounds;
  const char* clipSize;
  const char* lowAmmo;
  const char* lowClip;
  const char* machinegun;
  const char* image;
  const char* id;
  const char* ammoName;
};

// Returns the member names of a directional slot and points *remembered at its last written count.
// For any other slot it returns null and leaves *remembered alone, so callers must test the names
// before using the cell.
const WeaponSelectElement::SlotNames* WeaponSelectElement::NamesOf(int32_t slot, int32_t** remembered) {
  static const SlotNames kLeftNames = {"ammo_count_left", "current_clip_left", "magazine_left", "low_ammo_left",
                                  "low_clip_left", "left_weapon_machinegun", "left_weapon_image", "left_weapon_id",
                                  "left_ammo_name"};
  static const SlotNames kRightNames = {"ammo_count_right", "current_clip_right", "magazine_right", "low_ammo_right",
                                   "low_clip_right", "right_weapon_machinegun", "right_weapon_image", "right_weapon_id",
                                   "right_ammo_name"};
  static const SlotNames kUpNames = {"ammo_count_up", "current_clip_up", "magazine_up", "low_ammo_up",
                                "low_clip_up", "up_weapon_machinegun", "up_weapon_image", "up_weapon_id",
                                "up_ammo_name"};
  static const SlotNames kDownNames = {"ammo_count_down", "current_clip_down", "magazine_down", "low_ammo_down",
                                  "low_clip_down", "down_weapon_machinegun", "down_weapon_image", "down_weapon_id",
                                  "down_ammo_name"};
  switch (slot) {
    case kWeaponSelectLeft: *remembered = &remembered_[kLeft]; return &kLeftNames;
    case kWeaponSelectRight: *remembered = &remembered_[kRight]; return &kRightNames;
    case kWeaponSelectUp: *remembered = &remembered_[kUp]; return &kUpNames;
    case kWeaponSelectDown: *remembered = &remembered_[kDown]; return &kDownNames;
    default: return nullptr;
  }
}

// Refreshes a whole directional slot: picture, id and ammunition name first, then the counts. An
// empty slot, or an item without a definition, gets kNoItemPicture for both numbers.
void WeaponSelectElement::UpdateDirectionalSlot(int32_t slot, const InventoryComponent& inventory) {
  int32_t* remembered = nullptr;
  const SlotNames* names = NamesOf(slot, &remembered);
  if (names == nullptr || !HasRoot()) return;
  const Instance* item = inventory.FindItemOfQuickSlot(static_cast<uint32_t>(slot));
  const ItemDefinition* definition = ItemDefinitionOf(item);
  int32_t image = kNoItemPicture, id = kNoItemPicture;
  const char* ammoName = nullptr;
  if (definition != nullptr) {
    image = definition->imageNumber;
    id = definition->itemId;
    if (const WeaponComponent* weapon = FindWeaponComponent(item)) ammoName = HudAmmoNameOf(*weapon);
  }
  SetNumber(root_, names->image, image);
  SetNumber(root_, names->id, id);
  Value name;
  if (ammoName != nullptr) name.SetString(ammoName);
  // Written even when there is no name, with a default Value, so the name of the slot's previous
  // item does not stay behind.
  Set(root_, names->ammoName, name);
  InvokeNumber(movie_, "_root.UIUpdateSlot", slot);
  // Forced because another item may happen to have the same count as the last one, and its rounds
  // and clip size would then not be written.
  WriteSlotAmmoCount(slot, inventory, true);
}

void WeaponSelectElement::RefreshDirectionalSlots(const InventoryComponent& inventory) {
  for (int32_t slot : {kWeaponSelectLeft, kWeaponSelectRight, kWeaponSelectUp, kWeaponSelectDown})
    UpdateDirectionalSlot(slot, inventory);
}

void WeaponSelectElement::WriteSlotAmmoCount(int32_t slot, const InventoryComponent& inventory, bool force) {
  constexpr int32_t kMachinegunLoadoutKind = 7;
  int32_t* remembered = nullptr;
  const SlotNames* names = NamesOf(slot, &remembered);
  if (names == nullptr || !HasRoot()) return;
  const WeaponComponent* weapon = FindWeaponComponent(inventory.FindItemOfQuickSlot(static_cast<uint32_t>(slot)));
  const WeaponLoadout* loadout = weapon != nullptr ? weapon->GetLoadoutClamped(weapon->selectedLoadout) : nullptr;
  // Without a weapon or an ammunition slot, the count members and the remembered count stay as
  // they were and the movie is not called.
  if (loadout == nullptr || loadout->ammoSlotCount == 0 || loadout->ammoSlots == nullptr) return;
  // The first ammunition slot of the loadout alone supplies the count.
  const int32_t count = inventory.GetAmmoCount(static_cast<uint32_t>(loadout->ammoSlots[0].ammoKey));
  // As with the weapon types, a change in loaded rounds alone is not written without force.
  if (count == *remembered && !force) return;
  *remembered = count;
  SetNumber(root_, names->count, count);
  const int32_t rounds = weapon->loadedShots;
  SetNumber(root_, names->rounds, rounds);
  SetNumber(root_, names->clipSize, weapon->clipSize);
  if (weapon->data != nullptr) {
    Set(root_, names->lowAmmo, Value(weapon->data->lowAmmo >= count));
    Set(root_, names->lowClip, Value(weapon->data->lowClip >= rounds));
  }
  // Depends on the selected loadout rather than the item, so it is written along with the counts.
  Set(root_, names->machinegun, Value(loadout->ammoKind == kMachinegunLoadoutKind));
  InvokeNumber(movie_, "_root.UIUpdateClip", slot);
}

void WeaponSelectElement::RefreshSlotCounts(const InventoryComponent& inventory) {
  // Unforced, so slots with a steady count cost no member writes or movie calls.
  for (int32_t slot : {kWeaponSelectLeft, kWeaponSelectRight, kWeaponSelectUp, kWeaponSelectDown})
    WriteSlotAmmoCount(slot, inventory, false);
}

void WeaponSelectElement::Hide(bool value) {
  if (movie_ == nullptr) return;
  const Value arg(value);
  movie_->Invoke("_root.UIHideWeaponSelect", &arg, 1);
  // The delay restarts whether value is true or false, but not while no movie is bound.
  closeDelay = kCloseDelaySeconds;
}

}  // namespace zyn
