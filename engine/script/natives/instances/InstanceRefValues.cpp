/*
 * Gives scripts a value that names an instance by intro id instead of by pointer, so it can be
 * held and questioned while no such instance lives. The natives reach their receiver through
 * InstanceRefAt and put questions about it to the reference world by id. Id 0 is the empty
 * reference, left by construction without an initial value or by clearing. The table near the end
 * pairs each native with its number and is handed out as a span.
 */
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/ReferencePersistentNatives.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"

namespace zyn {

namespace {

// Intro ids at and past this have no bit in the save record's bitset.
constexpr int32_t kIntroBitsetEnd = 65504;
// A resident state of 1 stops a birth just as a negative one does; 0 or 2 lets it go on.
constexpr int32_t kResidentStateUnusable = 1;

InstanceRefValue& InstanceRefAt(void* value) { return *static_cast<InstanceRefValue*>(value); }

// The argument word is a script address, turned into a pointer to the caller's value, so the
// callers here read the other reference in place.
const InstanceRefValue* InstanceRefArgument(uint32_t n, const uint32_t* a, uint32_t at) {
  return reinterpret_cast<const InstanceRefValue*>(ScriptAddress(WordArgument(n, a, at)));
}

ScriptReferenceWorld& World() { return GetScriptReferenceWorld(); }

// The range test comes first, so the world is asked only for ids the bitset covers: 65503 reaches
// it, while 65504 and -1 answer false at once.
bool HasSaveBit(int32_t introId) { return introId >= 0 && introId < kIntroBitsetEnd && World().IntroSaveBit(introId); }

bool IsAliveOrKnown(int32_t introId) {
  ScriptReferenceWorld& world = World();
  return world.IsInstanceLive(introId) || world.IsIntroPendingInSave(introId) || HasSaveBit(introId);
}

// Two empty references do not count as the same instance: ids 0 and 0 give false, 12 and 12 give
// true. With no other reference to compare, the result is left unwritten.
void SameInstance(void* self, uint32_t n, const uint32_t* a, void* result) {
  const InstanceRefValue* other = InstanceRefArgument(n, a, 0);
  if (other == nullptr) return;
  const int32_t id = InstanceRefAt(self).introId;
  StoreBoolResult(result, id != 0 && id == other->introId);
}

void IntroUnit(void* self, uint32_t, const uint32_t*, void* result) {
  auto* unit = reinterpret_cast<UnitRefValue*>(result);
  if (unit != nullptr) SetUnitRef(*unit, World().FindIntroUnit(InstanceRefAt(self).introId));
}

// Compares the unit the instance is in now, not the one its intro belongs to, which IntroUnit
// gives.
void IsInUnit(void* self, uint32_t n, const uint32_t* a, void* result) {
  const auto* unit = reinterpret_cast<const UnitRefValue*>(ScriptAddress(WordArgument(n, a, 0)));
  int32_t current = 0;
  const bool found = unit != nullptr && World().InstanceCurrentUnit(InstanceRefAt(self).introId, &current);
  // The found test must stay in front: it is false for a null unit, which keeps the unit from
  // being read.
  StoreBoolResult(result, found && current == unit->unitId);
}

// Births the instance unless it lives or the save state knows it (an intro whose bit is set
// while no instance lives is born again), when its unit is loaded and its object resident.
void MakeSureExists(void* self, uint32_t, const uint32_t*, void*) {
  const int32_t introId = InstanceRefAt(self).introId;
  ScriptReferenceWorld& world = World();
  // A set save bit makes IsAliveOrKnown true, so this case is worked out first or the next line
  // would turn it away. With the bit set and nothing live the birth goes on; with a live instance,
  // or an intro that is only pending, it ends there.
  const bool rebirth = HasSaveBit(introId) && !world.IsInstanceLive(introId);
  if (!rebirth && IsAliveOrKnown(introId)) return;
  const int32_t unit = world.FindIntroUnit(introId);
  // Unit 0 means no unit was found for the intro, and a birth also needs that unit loaded.
  if (unit == 0 || !world.IsUnitLoaded(unit)) return;
  const int32_t resident = world.ResidentObjectState(introId);
  if (resident < 0 || resident == kResidentStateUnusable) return;
  // Only the host passes true to BirthIntro. A client may be blocked for this intro, and the
  // kOther role births nothing.
  switch (world.Role()) {
    case ScriptReferenceWorld::NetworkRole::kOffline:
      world.BirthIntro(introId, false);
      return;
    case ScriptReferenceWorld::NetworkRole::kClient:
      if (!world.IsClientBirthBlocked(introId)) world.BirthIntro(introId, false);
      return;
    case ScriptReferenceWorld::NetworkRole::kHost:
      world.BirthIntro(introId, true);
      return;
    case ScriptReferenceWorld::NetworkRole::kOther:
      return;
  }
}

void AliveOrKnown(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, IsAliveOrKnown(InstanceRefAt(self).introId));
}

void SaveBit(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, HasSaveBit(InstanceRefAt(self).introId));
}

// The result is the object's address as one 32-bit word, the form in which scripts hold objects.
void InstanceObject(void* self, uint32_t, const uint32_t*, void* result) {
  if (result != nullptr)
    StoreWord(static_cast<uint8_t*>(result),
              Ptr32<ScriptObject>(World().InstanceScriptObject(InstanceRefAt(self).introId)).Word());
}

// Only the id is reset; the owner word stays as Attach left it.
void ClearInstance(void* self, uint32_t, const uint32_t*, void*) { InstanceRefAt(self).introId = 0; }

void IntroId(void* self, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, InstanceRefAt(self).introId); }

// Waits while the reference cannot be bound to a live instance.
ScriptSequence* WaitUntilBindable(void* self, uint32_t, const uint32_t*) {
  return new ScriptInstanceRefIsUnBindableSequence(static_cast<uint32_t>(InstanceRefAt(self).introId));
}

// Supplies the number under which the persistent natives file their variables, so values set
// through one reference belong to the intro and not to that reference.
int32_t InstanceOwnerNumber(void* self) { return InstanceRefAt(self).introId; }

using Persistent = ReferencePersistent<PersistentVariableKey::kIntro, &InstanceOwnerNumber>;

// Row 6 has no immediate function: its third member returns a sequence for the script to wait on.
constexpr BuiltNative kInstanceRefNatives[] = {
    {0, &SameInstance},
    {1, &IntroUnit},
    {2, &IsInUnit},
    {3, &MakeSureExists},
    {4, &AliveOrKnown},
    {5, &SaveBit},
    {6, nullptr, &WaitUntilBindable},
    {7, &InstanceObject},
    {8, &ClearInstance},
    {9, &Persistent::Set<PersistentTable::kInt>},
    {10, &Persistent::Set<PersistentTable::kBool>},
    {11, &Persistent::Set<PersistentTable::kFloat>},
    {12, &Persistent::Get<PersistentTable::kInt>},
    {13, &Persistent::Get<PersistentTable::kBool>},
    {14, &Persistent::Get<PersistentTable::kFloat>},
    {15, &IntroId},
};

}  // namespace

// The initial value is read as a single word, the id. The owner starts at 0 and is filled in by
// Attach, so constructing a value again also drops its owner.
void InstanceRefNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  InstanceRefValue& ref = InstanceRefAt(value);
  ref.introId = initialValue != nullptr ? static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(initialValue))) : 0;
  ref.owner = 0;
}

void InstanceRefNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value != nullptr) InstanceRefAt(value).owner = Ptr32<ScriptObject>(owner).Word();
}

std::span<const BuiltNative> InstanceRefNatives() { return kInstanceRefNatives; }

}  // namespace zyn
