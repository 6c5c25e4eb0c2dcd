/*
 * Implements the script value that refers to a unit, its natives, and the manager that tells
 * owners when the current unit changes. A value holds a unit number, its own copy of the unit's
 * name and a pin on its owner's collector slot. Construct, Assign, Attach and Destroy keep those
 * two resources balanced. Attaching to a game object also registers the value's address with the
 * current manager, which later raises events on the owner. The address must therefore stay valid
 * until Destroy unregisters it.
 */
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferencePersistentNatives.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/world/units/UnitBecameCurrent.h"

namespace zyn {

namespace {

UnitRefValue& UnitRefAt(void* value) { return *static_cast<UnitRefValue*>(value); }

ScriptReferenceWorld& UnitWorld() { return GetScriptReferenceWorld(); }

// The copy lives on the script heap and belongs to the caller, which gives it back through
// FreeName. Null comes back for a null name and also when the heap has no room.
char* CopyName(const char* name) {
  if (name == nullptr) return nullptr;
  const size_t bytes = strlen(name) + 1;
  auto* copy = static_cast<char*>(ScriptAlloc(bytes));
  if (copy != nullptr) memcpy(copy, name, bytes);
  return copy;
}

void FreeName(UnitRefValue& value) {
  ScriptFree(Ptr32<char>::FromWord(value.name).Get());
  // Zeroed so that a later FreeName cannot free the same block again.
  value.name = 0;
}

// Slot 0 stands for no owner, so passing 0 only lets the old one go.
void TakeOwner(UnitRefValue& value, uint32_t slot) {
  IncrementalCollector& collector = RealGarbageCollector();
  // The new slot is pinned before the old one is unpinned. When both are the same slot, the owner
  // would otherwise be unpinned for a moment.
  if (slot != 0) collector.Pin(slot);
  if (value.owner != 0) collector.Unpin(value.owner);
  value.owner = slot;
}

ScriptObject* OwnerOf(const UnitRefValue& value) {
  // The slot can hold a collected object of another kind, so the cast is checked and may answer
  // null, as it does for a value with no owner.
  return value.owner != 0 ? dynamic_cast<ScriptObject*>(RealGarbageCollector().SlotObject(value.owner)) : nullptr;
}

// Raises a unit event on the owner with a temporary reference to the unit, in script memory.
void RaiseUnitEvent(ScriptObject* owner, TypeEvent event, int32_t unitId) {
  if (owner == nullptr) return;
  auto* temporary = static_cast<UnitRefValue*>(ScriptAlloc(sizeof(UnitRefValue)));
  if (temporary == nullptr) return;
  *temporary = UnitRefValue{0, 0, 0};
  // The fields were zeroed just before because SetUnitRef first frees whatever name the value
  // holds.
  SetUnitRef(*temporary, unitId);
  const uint32_t argument = Ptr32<UnitRefValue>(temporary).Word();
  RaiseTypeEvent(owner, event, 1, &argument);
  // The name is released before the block that points to it. Both are gone when this returns, so a
  // handler must not keep the argument's address.
  ClearUnitRef(*temporary);
  ScriptFree(temporary);
}

// Brings a newly registered owner up to date. With current unit 3 and second unit 7 it hears
// kUnitChanged for 3, then kSecondUnitChanged for 7; with 3 alone it hears kCurrentUnitChanged for
// 3; with neither it hears nothing.
void TellOwnerTheUnits(const UnitRefValue& value, const ScriptUnitManager& manager) {
  ScriptObject* owner = OwnerOf(value);
  if (manager.SecondUnit() != 0) {
    RaiseUnitEvent(owner, TypeEvent::kUnitChanged, manager.CurrentUnit());
    RaiseUnitEvent(owner, TypeEvent::kSecondUnitChanged, manager.SecondUnit());
  } else if (manager.CurrentUnit() != 0) {
    RaiseUnitEvent(owner, TypeEvent::kCurrentUnitChanged, manager.CurrentUnit());
  }
}

void SameUnit(void* self, uint32_t n, const uint32_t* a, void* result) {
  const auto* other = reinterpret_cast<const UnitRefValue*>(ScriptAddress(WordArgument(n, a, 0)));
  // A missing argument leaves the result unwritten, rather than storing false.
  if (other == nullptr) return;
  const int32_t id = UnitRefAt(self).unitId;
  // Two empty references, both with unit 0, do not count as the same unit.
  StoreBoolResult(result, id != 0 && id == other->unitId);
}

void UnitLoaded(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, UnitWorld().IsUnitLoaded(UnitRefAt(self).unitId));
}
void UnitRead(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, UnitWorld().IsUnitFullyRead(UnitRefAt(self).unitId));
}
void RequestUnit(void* self, uint32_t, const uint32_t*, void*) { UnitWorld().RequestUnit(UnitRefAt(self).unitId); }
void UnloadUnit(void* self, uint32_t, const uint32_t*, void*) {
  const int32_t id = UnitRefAt(self).unitId;
  // Asks first, so a unit that is not loaded never reaches the unload call.
  if (UnitWorld().IsUnitLoaded(id)) UnitWorld().UnloadUnit(id);
}
void MakeCurrent(void* self, uint32_t, const uint32_t*, void*) { UnitWorld().MakeCurrentUnit(UnitRefAt(self).unitId); }
void UnitNothing(void*, uint32_t, const uint32_t*, void*) {}
void UnitObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (result != nullptr)
    StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(UnitWorld().UnitScriptObject(UnitRefAt(self).unitId)).Word());
}

// The unit number serves as the owner number of the persistent variables, so references to the
// same unit share them.
int32_t UnitOwnerNumber(void* self) { return UnitRefAt(self).unitId; }

using UnitPersistent = ReferencePersistent<PersistentVariableKey::kUnit, &UnitOwnerNumber>;

// Set and Get are instantiated per value table. Numbers 14 to 16 use the same getters as 11 to 13.
constexpr BuiltNative kUnitRefNatives[] = {
    {0, &SameUnit},
    {1, &UnitLoaded},
    {2, &UnitRead},
    {3, &RequestUnit},
    {4, &UnloadUnit},
    {5, &MakeCurrent},
    {6, &UnitNothing},
    {7, &UnitObject},
    {8, &UnitPersistent::Set<PersistentTable::kInt>},
    {9, &UnitPersistent::Set<PersistentTable::kBool>},
    {10, &UnitPersistent::Set<PersistentTable::kFloat>},
    {11, &UnitPersistent::Get<PersistentTable::kInt>},
    {12, &UnitPersistent::Get<PersistentTable::kBool>},
    {13, &UnitPersistent::Get<PersistentTable::kFloat>},
    {14, &UnitPersistent::Get<PersistentTable::kInt>},
    {15, &UnitPersistent::Get<PersistentTable::kBool>},
    {16, &UnitPersistent::Get<PersistentTable::kFloat>},
};

}  // namespace

// Needs a value whose name is 0 or its own, since that name is freed first. The unit number is
// stored even when the world has no name for it, which leaves the name at 0.
void SetUnitRef(UnitRefValue& value, int32_t unitId) {
  FreeName(value);
  value.unitId = unitId;
  value.name = Ptr32<char>(CopyName(UnitWorld().UnitName(unitId))).Word();
}

void ClearUnitRef(UnitRefValue& value) {
  FreeName(value);
  TakeOwner(value, 0);
  value.unitId = 0;
}

void UnitRefNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  UnitRefValue& ref = UnitRefAt(value);
  // The memory is treated as raw: it is overwritten without freeing anything, so Construct on a
  // live value would lose its name and its pin.
  ref = UnitRefValue{0, 0, 0};
  if (initialValue != nullptr) SetUnitRef(ref, static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(initialValue))));
}

void UnitRefNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  // Unregistered first, so the manager never lists a value that has already been cleared.
  GetScriptUnitManager().Unregister(UnitRefAt(value));
  ClearUnitRef(UnitRefAt(value));
}

// A copy takes the name and the owner's pin anew: sharing them would free the name and
// unpin the owner twice.
void UnitRefNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Assigning a value to itself must stop here, because FreeName below would free the very name
  // about to be copied.
  if (destination == nullptr || source == nullptr || destination == source) return;
  UnitRefValue& target = UnitRefAt(destination);
  const UnitRefValue& from = *reinterpret_cast<const UnitRefValue*>(source);
  FreeName(target);
  target.unitId = from.unitId;
  target.name = Ptr32<char>(CopyName(Ptr32<const char>::FromWord(from.name).Get())).Word();
  // The copy shares the source's owner but is not registered here; only Attach does that.
  TakeOwner(target, from.owner);
}

// The owner is pinned in every case, but the value is registered for unit changes only when no
// method is given and the owner is a game object.
void UnitRefNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  if (value == nullptr || owner == nullptr) return;
  UnitRefValue& ref = UnitRefAt(value);
  TakeOwner(ref, owner->TableIndex());
  if (method == nullptr && GetScriptOwnerKinds().IsGameObject(*owner)) GetScriptUnitManager().Register(ref);
}

bool ScriptUnitManager::Holds(const UnitRefValue* value) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (values_[i] == value) return true;
  return false;
}

void ScriptUnitManager::Register(UnitRefValue& value) {
  if (Holds(&value)) return;
  // A full list is logged and the value stays unlisted; its other natives work on without the
  // registration.
  if (count_ == kCapacity) {
    Log("[Script] unit references: all %u places are in use; one is not told of unit changes", kCapacity);
    return;
  }
  // Listed before the owner is told, so that a handler which destroys the value finds it in the
  // list and can take it out.
  values_[count_++] = &value;
  TellOwnerTheUnits(value, *this);
}

void ScriptUnitManager::Unregister(const UnitRefValue& value) {
  for (uint32_t i = 0; i < count_; ++i) {
    if (values_[i] != &value) continue;
    // Closes the gap and keeps the order: removing index 1 of 5 moves the three pointers behind
    // it. For the last entry the size is 0 and nothing moves.
    memmove(&values_[i], &values_[i + 1], (count_ - i - 1) * sizeof values_[0]);
    --count_;
    return;
  }
}

// Owners' events may destroy references: each listed one is checked before its turn.
void ScriptUnitManager::OnUnitBecameCurrent(int32_t unitId) {
  currentUnit_ = unitId;
  // A new current unit ends any second unit, so owners registered from now on are told of the
  // current one alone.
  secondUnit_ = 0;
  // The walk uses a copy because an Unregister during an event shifts the live list, which would
  // make the loop skip an entry.
  UnitRefValue* snapshot[kCapacity];
  const uint32_t count = count_;
  memcpy(snapshot, values_, count * sizeof snapshot[0]);
  for (uint32_t i = 0; i < count; ++i)
    if (Holds(snapshot[i])) RaiseUnitEvent(OwnerOf(*snapshot[i]), TypeEvent::kCurrentUnitChanged, unitId);
}

// Forgets the list and the units only. The values keep their names and owner pins until they are
// destroyed.
void ScriptUnitManager::Reset() {
  count_ = 0;
  currentUnit_ = 0;
  secondUnit_ = 0;
}

namespace {

// Answers a reference to the pointer itself, so that SetCurrentScriptUnitManager can assign
// through it.
ScriptUnitManager*& CurrentUnitManager() {
  static ScriptUnitManager* current = nullptr;
  return current;
}

}  // namespace

ScriptUnitManager::~ScriptUnitManager() {
  // Only the installed manager takes itself out, so destroying another one leaves the pointer and
  // the hook alone.
  if (CurrentUnitManager() == this) SetCurrentScriptUnitManager(nullptr);
}

// Never null: with none installed, the engine's own manager answers, so values can register and
// unregister at any time.
ScriptUnitManager& GetScriptUnitManager() {
  static ScriptUnitManager engineOwn;
  ScriptUnitManager* current = CurrentUnitManager();
  return current != nullptr ? *current : engineOwn;
}

namespace {

void TellCurrentUnitManager(int32_t unitId) { GetScriptUnitManager().OnUnitBecameCurrent(unitId); }

}  // namespace

// The current manager hears from the stream loader when a unit becomes current.
void SetCurrentScriptUnitManager(ScriptUnitManager* manager) {
  CurrentUnitManager() = manager;
  // The hook follows the pointer. With null it is cleared, so the fallback manager hears nothing
  // from the loader.
  SetUnitBecameCurrentHook(manager != nullptr ? &TellCurrentUnitManager : nullptr);
}

std::span<const BuiltNative> UnitRefNatives() { return kUnitRefNatives; }

}  // namespace zyn
