// The instance base's natives over parts of the instance: spawning an entry of its spawn
// list, firing outputs of the action-graph nodes it drives, the flags and values of its
// damage parts, and its instance-scope named variables.

#include <cstring>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/DamageComponent.h"
#include "engine/instance/DamageComponentArray.h"
#include "engine/instance/DamageDefinition.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceComponents.h"
#include "engine/instance/UberObjectComposite.h"
#include "engine/instance/UberObjectSection.h"
#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"
#include "game/actiongraph/InstanceScriptNodes.h"
#include "game/shell/scripts/GameNativeArguments.h"
#include "game/shell/scripts/InstanceNatives.h"

namespace zyn {

namespace {

// Object component kinds that spawn: a composite's section (its composite's shared list) and
// an object with a list of its own.
constexpr uint32_t kSectionKind = 2;
constexpr uint32_t kOwnSpawnListKind = 3;
// The damage part's flag bits and the section index of the instance itself.
constexpr uint8_t kPartDisabled = DamageComponent::kRowDisabled;
constexpr uint8_t kPartMarked = 0x2;
constexpr int32_t kInstanceItself = -1;

bool HasSpawnComponent(const Instance& instance) {
  return SpawnComponentArray().Find(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr;
}

// The spawn list's entry count is checked here: an entry beyond it spawns nothing.
void SpawnEntry(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  const ObjectComponent* object = GetObjectComponent(instance);
  const int32_t entry = IntArgument(n, a, 0);
  if (object == nullptr || entry < 0 || !HasSpawnComponent(*instance)) return;
  // Picks whose list is used: a section shares its composite's, an own-list object uses its own,
  // and other kinds leave without spawning.
  bool shared = false;
  if (object->familyId == kSectionKind) shared = GetParentComposite(instance) != nullptr;
  else if (object->familyId != kOwnSpawnListKind) return;
  // A section outside a composite has no shared list to draw on, so it spawns nothing.
  if (object->familyId == kSectionKind && !shared) return;
  SpawnEntries& entries = GetSpawnEntries();
  // The entry is known not to be negative, so the cast is exact. With 3 entries, 0 to 2 spawn and
  // 3 stops here.
  if (static_cast<uint32_t>(entry) >= entries.EntryCount(*instance, shared)) return;
  entries.SpawnEntry(*instance, static_cast<uint32_t>(entry), shared);
}

// Chosen at compile time as the argument of FireOutput, so each kind becomes a plain function that
// the table can point to.
enum class OutputKind { kSignal, kBool, kInt, kFloat, kWord, kVector, kString };

template <OutputKind kind>
void FireOutput(void* self, uint32_t n, const uint32_t* a, void*) {
  // Argument 0 is the output's name and argument 1 its value; a signal has no value and reads only
  // the name.
  const Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  AGValue value;
  switch (kind) {
    case OutputKind::kSignal: value = AGValue::Signal(); break;
    case OutputKind::kBool: value = AGValue::Bool(BoolArgument(n, a, 1)); break;
    case OutputKind::kInt: value = AGValue::Int(IntArgument(n, a, 1)); break;
    case OutputKind::kFloat: value = AGValue::Float(FloatArgument(n, a, 1)); break;
    case OutputKind::kWord: {
      uint32_t word = 0;
      // Unlike the int case, the value isn't the argument itself: ReadFirstWord fetches it through
      // the argument. If that fails, no output is fired, rather than one carrying zero.
      if (!ReadFirstWord(WordArgument(n, a, 1), word)) return;
      value.kind = AGValue::kUnsigned;
      value.words[0] = word;
      break;
    }
    case OutputKind::kVector: {
      float vector[3];
      // All three floats must be readable; a failed read leaves before anything is fired.
      if (!ReadFloats(WordArgument(n, a, 1), vector, 3)) return;
      value = AGValue::Vector(vector[0], vector[1], vector[2]);
      break;
    }
    case OutputKind::kString: value = AGValue::String(TextArgument(n, a, 1)); break;
  }
  GetInstanceScriptNodes().FireInstanceOutput(instance->uniqueId, TextArgument(n, a, 0), value);
  // Released only after the fire, because FireInstanceOutput still needs the value's contents.
  value.Release();
}

void DeferNodes(void* self, uint32_t, const uint32_t*, void*) {
  if (const Instance* instance = BoundInstance(self)) GetInstanceScriptNodes().DeferInstanceNodes(instance->uniqueId);
}

// The damage component of a part's target (the instance, or a section of its composite);
// null when the section index lies outside the composite's sections.
DamageComponent* PartDamage(Instance& instance, int32_t section) {
  Instance* target = &instance;
  if (section != kInstanceItself) {
    // An instance that is no composite answers for itself whatever the section index. For a
    // composite of 4 sections, 0 to 3 pick a section, -1 the composite's own instance, and 4 gives
    // null.
    if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance)) {
      if (section < 0 || static_cast<size_t>(section) >= composite->sections.size()) return nullptr;
      target = GetInstance(composite->sections[static_cast<size_t>(section)]);
    }
  }
  // A section's handle may resolve to no instance, which gives null just like an index outside the
  // range.
  return target != nullptr ? FindDamageComponent(target) : nullptr;
}

// The part of a damage-part value, checked against the component's parts; -1 when outside.
int32_t CheckedPart(void* self, uint32_t n, const uint32_t* a, DamageComponent*& damage) {
  // Cleared first, so the caller never sees a stale pointer on the early return. It can still be
  // set when the part is rejected below, so callers go by the returned part, not by this pointer.
  damage = nullptr;
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  Instance* instance = BoundInstance(self);
  if (value == nullptr || instance == nullptr) return -1;
  int32_t words[2];
  // The value is two words, the part and then the section index. Copying them avoids any demand on
  // the alignment of the script's address.
  memcpy(words, value, sizeof words);
  damage = PartDamage(*instance, words[1]);
  // The tests run in this order because each makes the next valid. With a rowCount of 5, the words
  // {2, -1} give part 2 of the instance itself, while {5, -1} give -1.
  if (damage == nullptr || damage->definition == nullptr || words[0] < 0 ||
      static_cast<uint32_t>(words[0]) >= damage->definition->rowCount)
    return -1;
  return words[0];
}

// One body for the flag natives, with the bits to set and to clear fixed by the template
// arguments. Setting comes first, so a bit named in both would end up clear.
template <uint8_t set, uint8_t clear>
void ChangePartFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  DamageComponent* damage = nullptr;
  const int32_t part = CheckedPart(self, n, a, damage);
  // A valid part implies a non-null component, so damage can be read once the part has passed; the
  // flag array itself may be absent.
  if (part < 0 || damage->rowFlags == nullptr) return;
  // The other bits are kept: setting kPartMarked on 0x01 gives 0x03. The arithmetic is done in
  // int, hence the cast back to a byte.
  damage->rowFlags[part] = static_cast<uint8_t>((damage->rowFlags[part] | set) & ~clear);
}

void SetPartValue(void* self, uint32_t n, const uint32_t* a, void*) {
  DamageComponent* damage = nullptr;
  const int32_t part = CheckedPart(self, n, a, damage);
  // A rejected part or a component without override values makes this a silent no-op.
  if (part >= 0 && damage->overrideValues != nullptr) damage->overrideValues[part] = IntArgument(n, a, 1);
}

void GetPartValue(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Separates two failures that CheckedPart reports alike: without an instance or a value address
  // the result is left unwritten, whereas a part that fails the check stores 0. A script therefore
  // can't tell a stored 0 from a part that isn't there.
  if (BoundInstance(self) == nullptr || ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  DamageComponent* damage = nullptr;
  const int32_t part = CheckedPart(self, n, a, damage);
  StoreIntResult(result, part >= 0 && damage->overrideValues != nullptr ? damage->overrideValues[part] : 0);
}

// The instance-scope variable of the name, owned by the instance's handle.
VariableRef InstanceVariable(const Instance& instance, uint32_t n, const uint32_t* a) {
  // The reference is built anew on each call from the name in argument 0. Since the handle's slot
  // and unique id are part of it, two instances can use the same name without sharing a value.
  Symbol name;
  Symbol::FromName(name, TextArgument(n, a, 0), true);
  return VariableRef(VariableRef::kInstance, name, instance.handle.slotIndex, instance.handle.uniqueId);
}

void SetIntVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  // The setters take the new value from argument 1 and do nothing when the script object has no
  // instance.
  if (Instance* instance = BoundInstance(self)) InstanceVariable(*instance, n, a).SetInt(IntArgument(n, a, 1));
}

void SetFloatVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) InstanceVariable(*instance, n, a).SetFloat(FloatArgument(n, a, 1));
}

void SetBoolVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self))
    InstanceVariable(*instance, n, a).SetBool(BoolArgument(n, a, 1) ? 1 : 0);
}

void SetVectorVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  float vector[3];
  // The vector is read before the variable is touched, so an unreadable one leaves the old value
  // in place.
  if (instance == nullptr || !ReadFloats(WordArgument(n, a, 1), vector, 3)) return;
  InstanceVariable(*instance, n, a).SetVector(vector[0], vector[1], vector[2]);
}

void GetIntVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  // As in the other getters, an unbound script object leaves the result unwritten; no default is
  // stored.
  if (Instance* instance = BoundInstance(self)) StoreIntResult(result, InstanceVariable(*instance, n, a).GetInt());
}

void GetFloatVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreFloatResult(result, InstanceVariable(*instance, n, a).GetFloat());
}

void GetBoolVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreBoolResult(result, InstanceVariable(*instance, n, a).GetBool());
}

void GetVectorVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) {
    const Vector4 vector = InstanceVariable(*instance, n, a).GetVector();
    // Four floats go back, although SetVectorVariable passes three; the result must have room for
    // w as well.
    const float words[4] = {vector.x, vector.y, vector.z, vector.w};
    StoreFloatsResult(result, words, 4);
  }
}

// Looks the variable up and delivers nothing: no script reads an answer from it.
void LookUpVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  // The cast to void marks the answer as dropped on purpose.
  if (Instance* instance = BoundInstance(self)) (void)InstanceVariable(*instance, n, a).FindTable();
}

// Pairs each native's number with its function. The numbers are the link to the script side, so a
// row may move but its number must stay with its function. Several numbers may share one function,
// as 32 to 34 do, and the numbers 37 to 48 have no row in this table.
constexpr BuiltNative kPartNatives[] = {
    {22, &SpawnEntry},
    {27, &FireOutput<OutputKind::kSignal>},
    {28, &FireOutput<OutputKind::kBool>},
    {29, &FireOutput<OutputKind::kInt>},
    {30, &FireOutput<OutputKind::kFloat>},
    {31, &FireOutput<OutputKind::kWord>},
    {32, &FireOutput<OutputKind::kVector>},
    {33, &FireOutput<OutputKind::kVector>},
    {34, &FireOutput<OutputKind::kVector>},
    {35, &FireOutput<OutputKind::kString>},
    {36, &DeferNodes},
    {49, &ChangePartFlag<0, kPartDisabled>},
    {50, &ChangePartFlag<kPartDisabled, 0>},
    {51, &ChangePartFlag<kPartMarked, 0>},
    {52, &ChangePartFlag<kPartMarked, 0>},
    {53, &SetPartValue},
    {54, &GetPartValue},
    {55, &SetIntVariable},
    {56, &SetFloatVariable},
    {57, &SetBoolVariable},
    {58, &SetVectorVariable},
    {59, &GetIntVariable},
    {60, &GetFloatVariable},
    {61, &GetBoolVariable},
    {62, &GetVectorVariable},
    {63, &LookUpVariable},
};

}  // namespace

// The span only views the table, which has static storage, so it stays valid after the call.
std::span<const BuiltNative> InstancePartNatives() { return kPartNatives; }

}  // namespace zyn
