#pragma once
// Small answers about carried items that the inventory, its slot lists and its members share:
// an item's object id and type, whether its member counts, whether it is going away, and the
// holder variables the slot lists publish.

#include <cstdint>

namespace zyn {

class Instance;
class InventoryComponent;
struct ItemDefinition;

/// The item's object id (the id word of its object data); 0 without object data.
uint32_t ObjectIdOf(const Instance& item);
/// The item's object type; 0 without object data.
uint32_t ObjectTypeOf(const Instance& item);
/// A member counts unless its instance is flagged 0x200 and its definition does not admit
/// members on flagged instances.
bool MemberAllowed(const Instance& item, const ItemDefinition& definition);
/// True when the item's object is suspended (inactive).
bool ObjectSuspended(const Instance& item);
/// True when the item or its parent is queued for removal.
bool PendingRemoval(const Instance& item);
/// True when the instance is a player character (the player code answers).
bool IsPlayerInstance(const Instance* instance);
/// The inventory of the instance, or null.
InventoryComponent* InventoryOf(const Instance* holder);
/// Stores a float in an instance-scope variable of the holder by symbol id (a data word: 0,
/// or a word past the 16-bit ids, names none).
void SetHolderVariable(Instance* holder, uint32_t symbolId, float value);
/// The same by the variable's name.
void SetHolderVariable(Instance* holder, const char* name, float value);
/// A listener's word as a save keeps it: the first word of its record, never its address
/// (0 for none).
uint32_t ListenerWord(const void* listener);
/// The item's proxy rides on the holder's body (it leaves another holder's first); without
/// notify it is also kept out of collision while held (mask bit 1). Nothing without a proxy.
void AttachItemProxyToHolder(Instance& item, Instance& holder, bool notify);
/// True when the holder has every trait in the list (true for an empty list).
bool HolderHasTraits(const Instance* holder, const uint16_t* traits, uint32_t count);

}  // namespace zyn
