#pragma once
// What the natives of the player's script base share: the player behind the receiver and her
// components, the enumeration and ammunition arguments handed by address, and object results.
// A receiver without a bound instance, or an instance without a player, gives null, and the
// native answers its neutral result.
//
//   Player* player = zyn::PlayerOfNative(self);
//   int32_t type = 0;
//   if (!zyn::ReadEnumArgument(n, a, 0, type)) return;   // null address: result untouched

#include <cstdint>

namespace zyn {

class Instance;
class InventoryComponent;
class Player;
struct ProgressionTrait;

/// A progression item as a trait value gives it: the item record (null: none) and its index.
struct TraitArgument {
  const ProgressionTrait* item = nullptr;
  uint16_t index = 0;
};

/// The player of the receiver's bound instance, or null.
Player* PlayerOfNative(void* self);
/// The inventory component of the receiver's player instance (by the instance's handle), or null.
InventoryComponent* InventoryOfNative(void* self);

/// The one-byte enumeration value (an item type, a category) of a by-address argument; false
/// for a null address.
bool ReadEnumArgument(uint32_t count, const uint32_t* arguments, uint32_t at, int32_t& value);
/// The key word of an ammunition value handed by address; false for a null address.
bool ReadAmmoKeyArgument(uint32_t count, const uint32_t* arguments, uint32_t at, uint32_t& key);
/// The trait value handed by address; false for a null address.
bool ReadTraitArgument(uint32_t count, const uint32_t* arguments, uint32_t at, TraitArgument& trait);
/// The live instance of an instance reference handed by address, or null.
Instance* ReferencedInstance(uint32_t count, const uint32_t* arguments, uint32_t at);

/// The key of an ammunition without a name ("Ammo" scope, empty name).
uint32_t DefaultAmmunitionKey();
/// Takes an amount of ammunition away, not below 0 (the weapons that use it hear when it runs
/// out); nothing for an amount of 0 or less.
void RemoveAmmunition(InventoryComponent& inventory, uint32_t key, int32_t amount);

/// Stores the script object of the instance (none for null or an instance without one) as an
/// object result, marking it while the collector marks.
void StoreObjectResult(void* result, const Instance* instance);
/// Stores an object reference to the object id (not a load request) as the result.
void StoreObjectRefResult(void* result, uint32_t objectId);
/// Sends the instance a message with a data word; nothing for null.
void SendPlayerMessage(Instance* instance, uint32_t messageId, uintptr_t data = 0);

}  // namespace zyn
