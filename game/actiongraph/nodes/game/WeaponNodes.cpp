// Nodes that fire, read and steer a weapon from level logic: a shot of a weapon, the loadout
// a holder's weapon of a kind uses, the holder's loadout slots, and the shots in a weapon's
// magazine.
//
//   543 FireWeaponNode   544 WeaponChangeLoadoutNode   545 WeaponQueryLoadoutNode   546 AG_Weapon_Ammo

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/player/PlayerNodeSupport.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/objects/NpcItemSlots.h"

namespace zyn::nodes {
namespace weapons {

/// The weapon component of an instance; a composite without one of its own answers with its
/// first section's. Null when there is none.
inline WeaponComponent* WeaponOf(Instance* instance) {
  if (instance == nullptr) return nullptr;
  if (WeaponComponent* own = FindWeaponComponent(instance)) return own;
  if (!IsCompositeOwner(*instance) || !UseFirstSection(&instance)) return nullptr;
  return FindWeaponComponent(instance);
}

/// The holder's weapon of a kind: the inventory's item of that kind; for an NPC the item of
/// hand slot 0, or of slot 1 when slot 0 is empty or holds another kind. Null when none.
inline WeaponComponent* HeldWeapon(Instance* holder, int32_t kind) {
  if (holder == nullptr) return nullptr;
  if (const InventoryComponent* inventory = FindInventoryComponent(holder))
    return WeaponOf(inventory->FindItemInstanceOfType(kind));
  NpcItemSlots& npcs = GetNpcItemSlots();
  if (!npcs.HasItemSlots(*holder)) return nullptr;
  Instance* item = npcs.GetItemInstance(*holder, 0);
  if (item == nullptr || ItemKindOf(item) != kind) item = npcs.GetItemInstance(*holder, 1);
  return WeaponOf(item);
}

}  // namespace weapons

/// Fires a weapon once: its shot deals the given damage or the weapon's, aimed straight, by
/// the weapon, or at what its holder targets; out come the projectile's intro id and "fired".
class FireWeaponNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  /// Aim modes of the data's word at +12 and of the request.
  static constexpr int32_t kAimAtHolderTarget = 0;
  static constexpr int32_t kAimStraight = 1;
  static constexpr int32_t kAimByWeapon = 2;
  /// A shot's damage when the node gives none: the weapon data keeps no damage of its own
  /// (its ammunition's hits deal theirs), so every shot without one takes this.
  static constexpr float kDefaultShotDamage = 100.0f;

  FireWeaponNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2), aimMode_(Read<int32_t>(data, 12)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &weapon_.introId, Read<uint32_t>(data, 0));
    BindBoolInput(2, &useGivenDamage_, Read<uint8_t>(data, 4) != 0);
    BindFloatInput(3, &damage_, Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) weapon_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* weaponInstance = Resolve(*this, weapon_);
    WeaponComponent* weapon = weapons::WeaponOf(weaponInstance);
    if (weapon == nullptr) return;
    WeaponShotParams request;
    const float damage = useGivenDamage_ != 0 ? damage_ : kDefaultShotDamage;
    request.launchSpeed = request.secondLaunchValue = request.verticalLimit = damage;
    request.weapon = (weapon->instance != nullptr ? weapon->instance : weaponInstance)->handle;
    request.shooter = weaponInstance->handle;
    request.aimMode = kAimByWeapon;
    // Aiming by the weapon keeps its mode: the weapon data names no aim of its own.
    if (aimMode_ == kAimStraight) request.aimMode = kAimStraight;
    if (aimMode_ == kAimAtHolderTarget) {
      request.aimMode = kAimAtHolderTarget;
      Instance* holder = weapon->GetHolder();
      if (holder == nullptr) holder = weaponInstance->parent;
      if (holder == nullptr) return;
      AimAtTargetOf(*holder, request);
    }
    Instance* projectile = weapon->FireFilledRequest(request);
    SendUnsigned(*this, 0, projectile != nullptr ? projectile->uniqueId : 0);
    Signal(*this, 1);
  }

 private:
  // A player's shot goes at her combat target's position; an NPC fills the request as its
  // own shots are filled. Without a target the shot leaves as aimed.
  static void AimAtTargetOf(Instance& holder, WeaponShotParams& request) {
    if (Player* player = PlayerOf(&holder)) {
      Instance* target = player->combat != nullptr ? player->combat->CombatTarget() : nullptr;
      if (target == nullptr) return;
      request.target = target->handle;
      request.aimPoint = target->position;
      request.aimPointSet = 1;
      return;
    }
    if ((holder.flags & Instance::kNpcFlag) != 0) GetWeaponFireNeighbour().FillNpcShotRequest(holder, request);
  }

  AGInstanceRef weapon_;
  uint8_t useGivenDamage_ = 0;
  float damage_ = 0.0f;
  int32_t aimMode_;
};

/// Makes a loadout current on the holder's weapon of a kind.
class WeaponChangeLoadoutNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  WeaponChangeLoadoutNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 3, 1, Read<uint32_t>(data, 0)),
        kind_(Read<int32_t>(data, 8)),
        unwrittenLoadout_(Read<uint32_t>(data, 12)) {
    BindUnsignedInput(2, &loadout_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const bool loadoutWritten = Written(*this, 2);
    WeaponComponent* weapon = weapons::HeldWeapon(Commanded(reason), kind_);
    if (weapon == nullptr) return;
    weapon->SelectLoadout(static_cast<int32_t>(loadoutWritten ? loadout_ : unwrittenLoadout_), false);
    Signal(*this, 0);
  }

 private:
  int32_t kind_;
  uint32_t unwrittenLoadout_;
  uint32_t loadout_ = 0;
};

/// Reads the loadout one of the loadout slots of the holder's weapon of a kind holds.
class WeaponQueryLoadoutNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  WeaponQueryLoadoutNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 2, 1, Read<uint32_t>(data, 0)),
        kind_(Read<int32_t>(data, 4)),
        slot_(Read<uint32_t>(data, 8)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    const WeaponComponent* weapon = weapons::HeldWeapon(Commanded(reason), kind_);
    // A slot the weapon does not have reads nothing.
    if (weapon == nullptr || slot_ >= std::size(weapon->handLoadouts)) return;
    SendInt(*this, 0, weapon->handLoadouts[slot_]);
  }

 private:
  int32_t kind_;
  uint32_t slot_;
};

/// Reads or sets the shots in a weapon's magazine.
class AG_Weapon_Ammo final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AG_Weapon_Ammo(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindUnsignedInput(0, &weapon_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindIntInput(2, &ammunition_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0)) weapon_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    WeaponComponent* weapon = weapons::WeaponOf(Resolve(*this, weapon_));
    if (weapon == nullptr) return;
    if (Written(*this, 1)) SendUnsigned(*this, 0, static_cast<uint32_t>(weapon->loadedShots));
    if (Written(*this, 2)) {
      weapon->loadedShots = ammunition_;
      SendUnsigned(*this, 0, static_cast<uint32_t>(ammunition_));
    }
  }

 private:
  AGInstanceRef weapon_;
  int32_t ammunition_ = 0;
};

namespace {

const int32_t kWeaponRegistered[] = {
    Add<FireWeaponNode>(543),
    Add<WeaponChangeLoadoutNode>(544),
    Add<WeaponQueryLoadoutNode>(545),
    Add<AG_Weapon_Ammo>(546),
};

}  // namespace

}  // namespace zyn::nodes
