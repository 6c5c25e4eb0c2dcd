/*
 * Turns the raw parts of a script native call, the receiver and the argument words, into game
 * objects and values, and writes object results back. The argument readers share one path: take
 * the word at the position, resolve it to an address, and stop on null before reading through it.
 * The player lookups go through the receiver's bound instance, so they are worked out anew at each
 * call and nothing is kept in between.
 */
#include "game/player/script/PlayerNativeAccess.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/WorldHandleValues.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/ProgressionValueTypes.h"

namespace zyn {

namespace {

constexpr const char* kAmmunitionScope = "Ammo";

}  // namespace

Player* PlayerOfNative(void* self) { return Player::Of(BoundInstance(self)); }

// The player test comes first, so the inventory of an instance that is not a player's is not
// handed out.
InventoryComponent* InventoryOfNative(void* self) {
  const Instance* instance = BoundInstance(self);
  return Player::Of(instance) != nullptr ? FindInventoryComponent(instance) : nullptr;
}

bool ReadEnumArgument(uint32_t count, const uint32_t* arguments, uint32_t at, int32_t& value) {
  const uint8_t* place = ScriptAddress(WordArgument(count, arguments, at));
  if (place == nullptr) return false;
  // Just one byte is read and widened, so the value lies between 0 and 255; on a null address the
  // caller's variable keeps what it held.
  value = *place;
  return true;
}

bool ReadAmmoKeyArgument(uint32_t count, const uint32_t* arguments, uint32_t at, uint32_t& key) {
  const uint8_t* place = ScriptAddress(WordArgument(count, arguments, at));
  if (place == nullptr) return false;
  key = LoadWord(place);
  return true;
}

bool ReadTraitArgument(uint32_t count, const uint32_t* arguments, uint32_t at, TraitArgument& trait) {
  const uint8_t* place = ScriptAddress(WordArgument(count, arguments, at));
  if (place == nullptr) return false;
  NumberedRecordValue value;
  memcpy(&value, place, sizeof value);
  trait.item = Ptr32<const ProgressionTrait>::FromWord(value.record).Get();
  // Keeps the low 16 bits of the number: 5 stays 5, while 65537 would become 1.
  trait.index = static_cast<uint16_t>(value.number);
  return true;
}

Instance* ReferencedInstance(uint32_t count, const uint32_t* arguments, uint32_t at) {
  const uint8_t* place = ScriptAddress(WordArgument(count, arguments, at));
  return place != nullptr ? FindInstanceByIntroID(LoadWord(place)) : nullptr;
}

uint32_t DefaultAmmunitionKey() { return NameHash(kAmmunitionScope, "").Value(); }

void RemoveAmmunition(InventoryComponent& inventory, uint32_t key, int32_t amount) {
  // A negative amount would otherwise raise the count in the subtraction below.
  if (amount <= 0) return;
  // The signed subtraction can drop below zero and be caught: 10 held less 15 gives -5, which is
  // stored as 0.
  const int32_t left = static_cast<int32_t>(inventory.GetAmmoCount(key)) - amount;
  inventory.SetAmmoCount(key, static_cast<uint16_t>(left > 0 ? left : 0), true);
}

void StoreObjectResult(void* result, const Instance* instance) {
  if (result == nullptr) return;
  ScriptObject* object = instance != nullptr ? ScriptObjectOfInstance(instance) : nullptr;
  // The word is written even when there is no object, so the slot does not keep an earlier value.
  StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
  GCMarkIfMarking(object);
}

void StoreObjectRefResult(void* result, uint32_t objectId) {
  if (result == nullptr) return;
  const ObjectHandleValue value{objectId, 0};
  std::memcpy(result, &value, sizeof value);
}

void SendPlayerMessage(Instance* instance, uint32_t messageId, uintptr_t data) {
  EventManager* events = GetEventManager();
  if (instance != nullptr && events != nullptr) events->SendMessage(instance, messageId, data);
}

}  // namespace zyn
