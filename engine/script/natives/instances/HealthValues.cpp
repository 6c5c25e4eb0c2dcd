/*
 * Lets scripts read and change an instance's health through a value that is one packed instance
 * word, written by Attach. Each native resolves the word and then looks up the health component,
 * so nothing is cached between calls. The damage natives notify the instance when it has no
 * component, while the other changing natives then do nothing and the reading ones store 0 or
 * false. Natives for single health-state cells share HealthStateOf, which checks the whole
 * reference before a cell is touched.
 */
#include "engine/script/natives/instances/HealthValues.h"

#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "engine/script/natives/instances/PackedInstanceWord.h"

namespace zyn {

namespace {

constexpr uint32_t kQueryFlags = 0;
constexpr uintptr_t kQueryBit26 = uintptr_t{1} << 26;

Instance* HealthInstanceOf(const void* self) {
  return self != nullptr ? ResolveInstanceWord(LoadWord(static_cast<const uint8_t*>(self))) : nullptr;
}

// Null covers both a missing instance and an instance without a health component; natives that
// must tell these apart resolve the instance themselves.
HealthComponent* HealthOf(const void* self) {
  Instance* instance = HealthInstanceOf(self);
  return instance != nullptr ? FindHealthComponent(instance) : nullptr;
}

void SameHealthInstance(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // With no other value the result is not written at all. Below, two values that both lack an
  // instance compare as different.
  if (other == nullptr) return;
  const Instance* mine = HealthInstanceOf(self);
  StoreBoolResult(result, mine != nullptr && mine == HealthInstanceOf(other));
}

// With a health component the change goes to it; otherwise the instance is told of a hit.
void ScriptDamage(void* self, int32_t amount, bool raw) {
  Instance* instance = HealthInstanceOf(self);
  if (instance == nullptr) return;
  if (HealthComponent* health = FindHealthComponent(instance)) {
    // ApplyHealthChange takes a signed change, so damage is negated: an amount of 25 is passed as
    // -25, and a negative amount arrives as a gain.
    health->ApplyHealthChange(-amount, raw, nullptr, false);
    return;
  }
  // Here the amount stays positive because it describes a hit, not a change. The raw flag is not
  // passed on, so ScaledDamage and RawDamage act alike on an instance without a component.
  DamageInfo damage;
  damage.amount = amount;
  NotifyReceiveDamage(nullptr, instance, damage);
}

void ScaledDamage(void* self, uint32_t n, const uint32_t* a, void*) { ScriptDamage(self, IntArgument(n, a, 0), false); }
void RawDamage(void* self, uint32_t n, const uint32_t* a, void*) { ScriptDamage(self, IntArgument(n, a, 0), true); }

void DamageMessage(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = HealthInstanceOf(self);
  if (instance == nullptr) return;
  DamageInfo damage;
  damage.amount = IntArgument(n, a, 0);
  // The damage type comes by address, and its first word is the number used; a missing argument
  // gives type 0.
  const uint8_t* type = ScriptAddress(WordArgument(n, a, 1));
  damage.damageType = type != nullptr ? static_cast<int32_t>(LoadWord(type)) : 0;
  // Unlike ScriptDamage, the component receives the whole DamageInfo, type included, instead of a
  // bare change in health.
  if (HealthComponent* health = FindHealthComponent(instance)) health->ReceiveDamage(damage);
  else NotifyReceiveDamage(nullptr, instance, damage);
}

// The argument is a signed change: positive adds health, negative takes it. It passes the same
// true flag as RawDamage.
void ChangeHealth(void* self, uint32_t n, const uint32_t* a, void*) {
  if (HealthComponent* health = HealthOf(self)) health->ApplyHealthChange(IntArgument(n, a, 0), true, nullptr, false);
}

void ChangeByPercent(void* self, uint32_t n, const uint32_t* a, void*) {
  HealthComponent* health = HealthOf(self);
  if (health == nullptr) return;
  // Divides as float, since integer division would drop the fraction. With a kPercent of 100, an
  // argument of 33 on a maximum of 10 gives 0.33 * 10 = 3.3, applied as 3; a negative argument
  // takes health away. The share is of the maximum, not of the current health.
  const float share = static_cast<float>(IntArgument(n, a, 0)) / kPercent;
  health->ApplyHealthChange(TruncateSaturated(share * static_cast<float>(health->maximumHealth)), true, nullptr, false);
}

void KillHealth(void* self, uint32_t, const uint32_t*, void*) {
  // Goes through the ordinary change call with the current health negated, for example -35 at 35,
  // rather than writing the field directly.
  if (HealthComponent* health = HealthOf(self)) health->ApplyHealthChange(-health->currentHealth, true, nullptr, false);
}

void HealthQueryBit(void* self, uint32_t, const uint32_t*, void* result) {
  Instance* instance = HealthInstanceOf(self);
  // The component test comes before the query, so an instance without health answers false without
  // being queried.
  StoreBoolResult(result, instance != nullptr && HealthOf(self) != nullptr &&
                              (Instance::Query(instance, kQueryFlags) & kQueryBit26) != 0);
}

void IsHealthDead(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = HealthOf(self);
  // Zero and negative health both count as dead. Without a component the answer is false, so false
  // does not prove that there is any health.
  StoreBoolResult(result, health != nullptr && health->currentHealth < 1);
}

void HealthPercent(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = HealthOf(self);
  // The fraction is cut off, not rounded: with a kPercent of 100, a fraction of 0.005 gives 0.5
  // and reads as 0. A result of 0 therefore does not mean the same as IsHealthDead.
  StoreIntResult(result, health != nullptr ? TruncateSaturated(health->HealthFraction() * kPercent) : 0);
}

void CurrentHealth(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = HealthOf(self);
  // 0 also stands for "no component", here and in MaximumHealth, so a script cannot tell the two
  // cases apart from the number alone.
  StoreIntResult(result, health != nullptr ? health->currentHealth : 0);
}

void MaximumHealth(void* self, uint32_t, const uint32_t*, void* result) {
  const HealthComponent* health = HealthOf(self);
  StoreIntResult(result, health != nullptr ? health->maximumHealth : 0);
}

// A health-state reference: {row, column, section}; a negative section is the instance itself,
// another names a section of its uber composite.
struct HealthStateReference {
  uint32_t row;
  uint32_t column;
  int32_t section;
};

// The component the reference names, with its cell; null when the argument is missing, the
// section or the component is not there, or the cell lies outside the table.
HealthComponent* HealthStateOf(const void* self, uint32_t n, const uint32_t* a, HealthStateReference& reference) {
  const uint8_t* argument = ScriptAddress(WordArgument(n, a, 0));
  Instance* instance = HealthInstanceOf(self);
  if (argument == nullptr || instance == nullptr) return nullptr;
  // Copies the reference out of script memory as raw bytes, so the order and size of the struct's
  // fields must stay as scripts lay them out.
  memcpy(&reference, argument, sizeof reference);
  // A section of -1 keeps the value's own instance; 0 or more swaps in that section's instance, or
  // null when the instance has no composite.
  if (reference.section >= 0) {
    const UberObjectComposite* composite = CompositeOf(instance);
    instance = composite != nullptr ? composite->GetSectionInstance(reference.section) : nullptr;
  }
  HealthComponent* health = instance != nullptr ? FindHealthComponent(instance) : nullptr;
  // Looking the cell up here checks row and column once, so the natives below can use them as soon
  // as they get a component back.
  return health != nullptr && health->GetCell(reference.row, reference.column) != nullptr ? health : nullptr;
}

// One body serves both switches: the table registers the true form as native 12 and the false form
// as native 13.
template <bool active>
void SetHealthStateActive(void* self, uint32_t n, const uint32_t* a, void*) {
  HealthStateReference reference{};
  if (HealthComponent* health = HealthStateOf(self, n, a, reference))
    health->SetCellActive(reference.row, reference.column, active, false);
}

// Argument 0 is the cell reference and argument 1 the new value; a reference that names no cell
// makes the call do nothing.
void SetHealthStateValue(void* self, uint32_t n, const uint32_t* a, void*) {
  HealthStateReference reference{};
  if (HealthComponent* health = HealthStateOf(self, n, a, reference))
    health->SetCellValue(reference.row, reference.column, IntArgument(n, a, 1), false);
}

void HealthStateValue(void* self, uint32_t n, const uint32_t* a, void* result) {
  // HealthStateOf also returns null for a missing argument, but that case must leave the result
  // unwritten, whereas a reference to an absent cell stores 0.
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  HealthStateReference reference{};
  HealthComponent* health = HealthStateOf(self, n, a, reference);
  StoreIntResult(result, health != nullptr ? health->CellValue(reference.row, reference.column) : 0);
}

void ResetHealthState(void* self, uint32_t n, const uint32_t* a, void*) {
  HealthStateReference reference{};
  if (HealthComponent* health = HealthStateOf(self, n, a, reference)) health->ResetCell(reference.row, reference.column);
}

constexpr BuiltNative kHealthNatives[] = {
    {0, &SameHealthInstance}, {1, &ScaledDamage}, {2, &RawDamage}, {3, &DamageMessage},
    {4, &ChangeHealth}, {5, &ChangeByPercent}, {6, &KillHealth},   {7, &HealthQueryBit},
    {8, &IsHealthDead},       {9, &HealthPercent},        {10, &CurrentHealth}, {11, &MaximumHealth},
    {12, &SetHealthStateActive<true>}, {13, &SetHealthStateActive<false>}, {14, &SetHealthStateValue},
    {15, &HealthStateValue},  {16, &ResetHealthState},
};

}  // namespace

void HealthNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  int32_t introId = 0;
  // An owner that is not an instance's script object leaves the value's word as it was. The method
  // record is ignored, so attaching inside a method binds as well.
  if (value == nullptr || owner == nullptr || !GetScriptOwnerKinds().InstanceIntroId(*owner, &introId)) return;
  StoreWord(value, PackInstanceWord(FindInstanceByIntroID(static_cast<uint32_t>(introId))));
}

std::span<const BuiltNative> HealthNatives() { return kHealthNatives; }

}  // namespace zyn
