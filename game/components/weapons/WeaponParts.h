#pragma once
// What a weapon asks of the code around it that it does not own: the inventory of its holder
// or of itself, its inventory member's item definition, the composite sections it links to,
// the player, NPC and animation code above it, and attaching, detaching and dropping its body.
// The default parts answer the inventory questions from the inventory components, find
// sections through the composites, tell the replicated weapon its loadout and a projectile
// its shooter, play the weapon's animations on its layered player, and leave the player,
// NPC and body to the code that installs its own parts (nothing until then).
//
//   zyn::WeaponParts& parts = zyn::GetWeaponParts();
//   if (parts.HasInventory(*holder)) parts.SetSlotLoadoutValue(*holder, type, value);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"
#include "game/components/inventory/ItemDefinitionData.h"

namespace zyn {

class Instance;
class WeaponComponent;
struct ObjectData;
struct WeaponAnimPair;

/// Where the weapon's inventory member puts it on a holder without inventory, and the value its
/// mesh takes when it is dropped.
struct WeaponBone {
  int32_t hand = 0;          ///< the hand bone
  bool useHand = true;       ///< false: the holster bone
  int32_t holster = 0;       ///< the holster bone; 0 attaches without offset
  int32_t dropValue = -1;    ///< below 0: none
  Instance* holder = nullptr;  ///< the holder the member names; null: the weapon's holder
};

class WeaponParts {
 public:
  virtual ~WeaponParts() = default;

  // The inventory side.
  /// The instance of the inventory the weapon counts into: the weapon instance's own, else its
  /// inventory member's holder's, else the last shared user's; null without one.
  virtual Instance* FindInventoryOwner(const WeaponComponent& weapon) = 0;
  /// True when the instance has an inventory.
  virtual bool HasInventory(const Instance& instance) = 0;
  /// Stores a loadout value under an object type in the owner's inventory.
  virtual void SetSlotLoadoutValue(Instance& owner, uint32_t objectType, uint32_t value) = 0;
  /// Rounds of an ammunition key the inventory holds.
  virtual int32_t InventoryAmmoCount(Instance& owner, int32_t key) = 0;
  /// The item definition of the instance's inventory member, or null.
  virtual const ItemDefinition* MemberItemDefinition(const Instance& weapon) = 0;
  /// True when this station masters the instance's inventory.
  virtual bool IsInventoryMaster(const Instance& owner) = 0;
  /// Adds rounds of an ammunition key to the owner's inventory.
  virtual void AddAmmo(Instance& owner, int32_t key, int32_t count) = 0;
  /// A shot takes rounds of a key from the owner's inventory (the count stays at 0 or above).
  virtual void ConsumeAmmo(Instance& owner, int32_t key, int32_t count) = 0;
  /// True when the owner's inventory holds a usable weapon with ammunition.
  virtual bool HasWeaponWithAmmo(Instance& owner) = 0;
  /// The member's bones and drop value for the weapon.
  virtual WeaponBone MemberBone(const Instance& weapon) = 0;
  /// The object data of an object id while it is loaded, else null.
  virtual const ObjectData* LoadedObjectData(uint16_t objectId) = 0;
  /// The owner's inventory fills a weapon it has come to hold (not a full fill).
  virtual void FillWeapon(Instance& owner, Instance& weapon) = 0;

  // Sections of the weapon's composite parent.
  /// The live section instance of the index, or null.
  virtual Instance* SectionInstance(const Instance& weapon, int32_t index) = 0;
  /// Sections of the instance's own composite (0 without one) and the live one of an index.
  virtual uint32_t OwnSectionCount(const Instance& instance) = 0;
  virtual Instance* OwnSectionInstance(const Instance& instance, uint32_t index) = 0;

  // The holder's code above.
  /// A player holder re-evaluates its current weapon property.
  virtual void RefreshWeaponProperty(Instance& player) = 0;
  /// A player holder's upgrades are applied to the weapon.
  virtual void ApplyHolderUpgrades(WeaponComponent& weapon, Instance& holder) = 0;
  /// An NPC holder forgets the weapon in its weapon slots.
  virtual void ForgetWeapon(Instance& npc, const Instance& weapon) = 0;
  /// The holder's replicated object is told the newly selected loadout.
  virtual void SendSelectLoadout(WeaponComponent& weapon, int32_t index) = 0;
  /// Sets or clears bit 4 of an NPC's flags word (a mounted weapon's seat).
  virtual void SetNpcSeatFlag(Instance& npc, bool on) = 0;

  // Animation and body.
  /// True when the weapon instance has a layered animation component.
  virtual bool HasLayeredAnimation(const Instance& weapon) = 0;
  /// Installs the game objects' animation event handling on the weapon's player: an end
  /// marks the animation ended (AnimationEnded) and sends "evAnimationDone".
  virtual void InstallAnimCallback(Instance& weapon) = 0;
  /// True when the weapon's last animation has ended since it started.
  virtual bool AnimationEnded(const Instance& weapon) = 0;
  /// The animation channel 0 plays now (0xFFFF none).
  virtual uint16_t CurrentAnimation(const Instance& weapon) = 0;
  /// Points the weapon's animation graph at its holder (null: itself).
  virtual void PointAnimationAt(Instance& weapon, Instance* holder) = 0;
  /// The model segment with the id, or -1.
  virtual int32_t FindSegmentById(const Instance& weapon, int32_t id) = 0;
  /// Detaches the weapon from its parent.
  virtual void Detach(Instance& weapon) = 0;
  /// Attaches the weapon under the parent at a bone, with or without the attachment offset.
  virtual void AttachAtBone(Instance& weapon, Instance& parent, int32_t bone, bool withOffset) = 0;
  /// Takes the weapon out of the simulation for carrying (collision off but group 0 when kept).
  virtual void TakeOutOfSimulation(Instance& weapon, bool keepGroupZero) = 0;
  /// Hands the weapon to physics with drop speed limits (below 0: none) and the mesh drop value
  /// (below 0: none).
  virtual void DropToPhysics(Instance& weapon, float maxLinearSpeed, float maxAngularSpeed, int32_t meshDropValue) = 0;
  /// Sets the physics body's linear velocity; false without a body.
  virtual bool SetBodyVelocity(Instance& weapon, float x, float y, float z) = 0;
  /// Puts a projectile at the weapon's muzzle, shown, collidable and active.
  virtual void PlaceAtMuzzle(Instance& weapon, Instance& projectile) = 0;
  /// True when the weapon's drawable is shown.
  virtual bool IsShown(const Instance& weapon) = 0;
  /// Records the shooter in the projectile's projectile component, when it has one.
  virtual void SetProjectileShooter(Instance& projectile, InstanceHandle shooter) = 0;
  /// Plays the animation looped on channel 0 of the weapon's layered animation (no longer
  /// ended).
  virtual void PlayLooped(Instance& weapon, uint16_t animation) = 0;
};

/// The inventory, composite and animation answers; no player, NPC or body to move.
class DefaultWeaponParts : public WeaponParts {
 public:
  Instance* FindInventoryOwner(const WeaponComponent& weapon) override;
  bool HasInventory(const Instance& instance) override;
  void SetSlotLoadoutValue(Instance& owner, uint32_t objectType, uint32_t value) override;
  int32_t InventoryAmmoCount(Instance& owner, int32_t key) override;
  const ItemDefinition* MemberItemDefinition(const Instance& weapon) override;
  bool IsInventoryMaster(const Instance& owner) override;
  void AddAmmo(Instance& owner, int32_t key, int32_t count) override;
  void ConsumeAmmo(Instance& owner, int32_t key, int32_t count) override;
  bool HasWeaponWithAmmo(Instance& owner) override;
  WeaponBone MemberBone(const Instance& weapon) override;
  /// The object table's data of a resident object, else null.
  const ObjectData* LoadedObjectData(uint16_t objectId) override;
  void FillWeapon(Instance& owner, Instance& weapon) override;
  Instance* SectionInstance(const Instance& weapon, int32_t index) override;
  uint32_t OwnSectionCount(const Instance& instance) override;
  Instance* OwnSectionInstance(const Instance& instance, uint32_t index) override;
  void RefreshWeaponProperty(Instance&) override {}
  void ApplyHolderUpgrades(WeaponComponent&, Instance&) override {}
  void ForgetWeapon(Instance&, const Instance&) override {}
  /// Tells the weapon's replicated object.
  void SendSelectLoadout(WeaponComponent& weapon, int32_t index) override;
  void SetNpcSeatFlag(Instance&, bool) override {}
  bool HasLayeredAnimation(const Instance& weapon) override;
  void InstallAnimCallback(Instance& weapon) override;
  bool AnimationEnded(const Instance& weapon) override;
  /// Channels know the animation set's row, not the object's list row the item names: every
  /// pair counts as not playing yet.
  uint16_t CurrentAnimation(const Instance&) override { return kNoItemAnimation; }
  void PointAnimationAt(Instance&, Instance*) override {}
  int32_t FindSegmentById(const Instance&, int32_t) override { return -1; }
  void Detach(Instance&) override {}
  void AttachAtBone(Instance&, Instance&, int32_t, bool) override {}
  void TakeOutOfSimulation(Instance&, bool) override {}
  void DropToPhysics(Instance&, float, float, int32_t) override {}
  bool SetBodyVelocity(Instance&, float, float, float) override { return false; }
  void PlaceAtMuzzle(Instance&, Instance&) override {}
  bool IsShown(const Instance&) override { return false; }
  void SetProjectileShooter(Instance& projectile, InstanceHandle shooter) override;
  void PlayLooped(Instance& weapon, uint16_t animation) override;
};

ServiceSlot<WeaponParts>& WeaponPartsSlot();
/// The parts in force; never null.
inline WeaponParts& GetWeaponParts() { return WeaponPartsSlot().Get(); }

}  // namespace zyn
