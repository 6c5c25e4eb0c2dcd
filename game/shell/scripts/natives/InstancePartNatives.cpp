// The instance base's natives over parts of the instance: spawning an entry of its spawn
// list, firing outputs of the action-graph nodes it drives, the flags and values of its
// damage parts, and its instance-scope named variables.

#include <cstring>

#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/DamageDefinition.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/InstanceNatives.h"

namespace zyn {

namespace {

// Object component kinds that spawn: a composite's section (its composite's shared list) and
// an object with a list of its own.
constexpr uint32_t kSectionKind = 2;
// An object of this kind spawns without a composite, so its shared flag stays false in
// InstanceSpawnEntry.
constexpr uint32_t kOwnSpawnListKind = 3;
// The damage part's flag bits and the section index of the instance itself.
constexpr uint8_t kPartDisabled = DamageComponent::kRowDisabled;
// Shares the row's flag byte with the disabled bit, so a change to one has to leave the other as
// it was.
constexpr uint8_t kPartMarked = 0x2;
// A section index of -1 skips the composite lookup in InstancePartDamage, so a composite can be
// addressed as a whole.
constexpr int32_t kInstanceItself = -1;

// Searches by the slot index and unique id of the instance's own handle. It takes a reference, so
// the caller must have ruled out a missing instance.
bool InstanceHasSpawnComponent(const Instance& instance) {
  return SpawnComponentArray().Find(instance.handle.slotIndex, instance.handle.uniqueId) != nullptr;
}

// The spawn list's entry count is checked here: an entry beyond it spawns nothing.
void InstanceSpawnEntry(void* self, uint32_t n, const uint32_t* a, void*) {
  // Argument 0 is the entry's index. The object test below also stands in for a test of the
  // instance: *instance is read only once object is non-null.
  Instance* instance = BoundInstance(self);
  const ObjectComponent* object = GetObjectComponent(instance);
  const int32_t entry = IntArgument(n, a, 0);
  if (object == nullptr || entry < 0 || !InstanceHasSpawnComponent(*instance)) return;
  bool shared = false;
  // A section spawns from its composite's shared list and therefore needs a parent composite. Kind
  // 2 with a parent gives shared = true, kind 2 without one returns at the next test, kind 3 goes
  // on with shared = false, and another kind returns here.
  if (object->familyId == kSectionKind) shared = GetParentComposite(instance) != nullptr;
  else if (object->familyId != kOwnSpawnListKind) return;
  if (object->familyId == kSectionKind && !shared) return;
  SpawnEntries& entries = GetSpawnEntries();
  // The cast relies on the negative test above, since -1 would turn into a huge index. With four
  // entries, 0 to 3 pass and 4 spawns nothing.
  if (static_cast<uint32_t>(entry) >= entries.EntryCount(*instance, shared)) return;
  entries.SpawnEntry(*instance, static_cast<uint32_t>(entry), shared);
}

// Chooses at compile time how InstanceFireOutput reads its payload, so one template serves natives
// 27 to 35.
enum class OutputKind { kSignal, kBool, kInt, kFloat, kWord, kVector, kString };

// Argument 0 names the output and argument 1 carries the payload, which a signal does without. A
// word or vector payload that can't be read ends the call before anything is sent.
template <OutputKind kind>
void InstanceFireOutput(void* self, uint32_t n, const uint32_t* a, void*) {
  const Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  AGValue value;
  switch (kind) {
    case OutputKind::kSignal: value = AGValue::Signal(); break;
    case OutputKind::kBool: value = AGValue::Bool(BoolArgument(n, a, 1)); break;
    case OutputKind::kInt: value = AGValue::Int(IntArgument(n, a, 1)); break;
    case OutputKind::kFloat: value = AGValue::Float(FloatArgument(n, a, 1)); break;
    // The argument is an address, and the payload is the first word found there. The value is
    // filled in by hand, so its kind must be set along with the word.
    case OutputKind::kWord: {
      uint32_t word = 0;
      if (!ReadFirstWord(WordArgument(n, a, 1), word)) return;
      value.kind = AGValue::kUnsigned;
      value.words[0] = word;
      break;
    }
    // Natives 32, 33 and 34 share this case: three floats are read through the address in argument
    // 1.
    case OutputKind::kVector: {
      float vector[3];
      if (!ReadFloats(WordArgument(n, a, 1), vector, 3)) return;
      value = AGValue::Vector(vector[0], vector[1], vector[2]);
      break;
    }
    case OutputKind::kString: value = AGValue::String(TextArgument(n, a, 1)); break;
  }
  ActionGraphManager::Get().SendInstanceOutput(instance, TextArgument(n, a, 0), value);
  // Released after the send, which still reads the value. The early returns above leave before a
  // payload is put into it, so they have nothing to release.
  value.Release();
}

// Takes no arguments: the hold covers the bound instance's outputs as a whole, not one named
// output.
void InstanceDeferNodes(void* self, uint32_t, const uint32_t*, void*) {
  if (const Instance* instance = BoundInstance(self)) ActionGraphManager::Get().HoldInstanceOutputs(instance);
}

// The damage component of a part's target (the instance, or a section of its composite);
// null when the section index lies outside the composite's sections.
DamageComponent* InstancePartDamage(Instance& instance, int32_t section) {
  // On an instance that is no composite the section index is ignored and the instance itself is
  // the target. Section 4 of a composite with four sections gives null, while section 4 on a plain
  // instance gives that instance's own component.
  Instance* target = &instance;
  if (section != kInstanceItself) {
    if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance)) {
      if (section < 0 || static_cast<size_t>(section) >= composite->sections.size()) return nullptr;
      target = GetInstance(composite->sections[static_cast<size_t>(section)]);
    }
  }
  // The target can be null here when a section's handle no longer leads to an instance.
  return target != nullptr ? FindDamageComponent(target) : nullptr;
}

// The part of a damage-part value, checked against the component's parts; -1 when outside.
int32_t InstanceCheckedPart(void* self, uint32_t n, const uint32_t* a, DamageComponent*& damage) {
  // Cleared first so the caller never sees a stale pointer after an early return. A part outside
  // the range returns -1 with damage still set, so callers must test the returned part and not the
  // pointer.
  damage = nullptr;
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  Instance* instance = BoundInstance(self);
  if (value == nullptr || instance == nullptr) return -1;
  // The value is two words: the part's index, then its section. Copying them with memcpy puts no
  // alignment demand on the script address.
  int32_t words[2];
  memcpy(words, value, sizeof words);
  damage = InstancePartDamage(*instance, words[1]);
  // With a rowCount of 3, the words {2, -1} give part 2 of the instance itself, and {3, -1} gives
  // -1. The negative test must come before the unsigned comparison.
  if (damage == nullptr || damage->definition == nullptr || words[0] < 0 ||
      static_cast<uint32_t>(words[0]) >= damage->definition->rowCount)
    return -1;
  return words[0];
}

// Sets its bits first and clears second, so a bit named in both would end up cleared. Setting 0x2
// on flags 0x1 gives 0x3; bits named in neither parameter keep their state.
template <uint8_t set, uint8_t clear>
void InstanceChangePartFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  DamageComponent* damage = nullptr;
  const int32_t part = InstanceCheckedPart(self, n, a, damage);
  // A part of 0 or more guarantees a damage component, but its flag array can still be null.
  if (part < 0 || damage->rowFlags == nullptr) return;
  damage->rowFlags[part] = static_cast<uint8_t>((damage->rowFlags[part] | set) & ~clear);
}

// Argument 0 is the address of the part value and argument 1 the new number. Nothing is written
// when the part fails its check or the component has no override array.
void InstanceSetPartValue(void* self, uint32_t n, const uint32_t* a, void*) {
  DamageComponent* damage = nullptr;
  const int32_t part = InstanceCheckedPart(self, n, a, damage);
  if (part >= 0 && damage->overrideValues != nullptr) damage->overrideValues[part] = IntArgument(n, a, 1);
}

// Without an instance or a part value the result is left unwritten. Once both are there it gets a
// number, 0 standing for a part outside the range or a component without override values.
void InstanceGetPartValue(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (BoundInstance(self) == nullptr || ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  DamageComponent* damage = nullptr;
  const int32_t part = InstanceCheckedPart(self, n, a, damage);
  StoreIntResult(result, part >= 0 && damage->overrideValues != nullptr ? damage->overrideValues[part] : 0);
}

// The instance-scope variable of the name, owned by the instance's handle.
VariableRef InstanceVariableOf(const Instance& instance, uint32_t n, const uint32_t* a) {
  // Argument 0 is the variable's name for each native below, which puts a setter's value in
  // argument 1. The reference is built anew on each call, and the slot index and unique id keep
  // equal names on two instances apart.
  Symbol name;
  Symbol::FromName(name, TextArgument(n, a, 0), true);
  return VariableRef(VariableRef::kInstance, name, instance.handle.slotIndex, instance.handle.uniqueId);
}

// The setters share one shape: without a bound instance they build no reference and change
// nothing.
void InstanceSetIntVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) InstanceVariableOf(*instance, n, a).SetInt(IntArgument(n, a, 1));
}

void InstanceSetFloatVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) InstanceVariableOf(*instance, n, a).SetFloat(FloatArgument(n, a, 1));
}

void InstanceSetBoolVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self))
    InstanceVariableOf(*instance, n, a).SetBool(BoolArgument(n, a, 1) ? 1 : 0);
}

// The vector is read before the reference is made, so a missing vector leaves the variable as it
// was instead of storing zeros.
void InstanceSetVectorVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  Instance* instance = BoundInstance(self);
  float vector[3];
  if (instance == nullptr || !ReadFloats(WordArgument(n, a, 1), vector, 3)) return;
  InstanceVariableOf(*instance, n, a).SetVector(vector[0], vector[1], vector[2]);
}

// The getters leave the result unwritten when no instance is bound, so that case differs from a
// stored zero.
void InstanceGetIntVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreIntResult(result, InstanceVariableOf(*instance, n, a).GetInt());
}

void InstanceGetFloatVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreFloatResult(result, InstanceVariableOf(*instance, n, a).GetFloat());
}

void InstanceGetBoolVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) StoreBoolResult(result, InstanceVariableOf(*instance, n, a).GetBool());
}

// Delivers four floats, w included, although the setter hands over three. The result must have
// room for all four.
void InstanceGetVectorVariable(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (Instance* instance = BoundInstance(self)) {
    const Vector4 vector = InstanceVariableOf(*instance, n, a).GetVector();
    const float words[4] = {vector.x, vector.y, vector.z, vector.w};
    StoreFloatsResult(result, words, 4);
  }
}

// Looks the variable up and delivers nothing: no script reads an answer from it.
void InstanceLookUpVariable(void* self, uint32_t n, const uint32_t* a, void*) {
  if (Instance* instance = BoundInstance(self)) (void)InstanceVariableOf(*instance, n, a).FindTable();
}

// Each entry pairs a native's position with its function. Positions missing from this table can
// sit in another one: 23, for example, is in kServiceNatives. Check the other tables before giving
// a function a new number.
constexpr BuiltNative kPartNatives[] = {
    {22, &InstanceSpawnEntry},
    {27, &InstanceFireOutput<OutputKind::kSignal>},
    {28, &InstanceFireOutput<OutputKind::kBool>},
    {29, &InstanceFireOutput<OutputKind::kInt>},
    {30, &InstanceFireOutput<OutputKind::kFloat>},
    {31, &InstanceFireOutput<OutputKind::kWord>},
    {32, &InstanceFireOutput<OutputKind::kVector>},
    {33, &InstanceFireOutput<OutputKind::kVector>},
    {34, &InstanceFireOutput<OutputKind::kVector>},
    {35, &InstanceFireOutput<OutputKind::kString>},
    {36, &InstanceDeferNodes},
    {49, &InstanceChangePartFlag<0, kPartDisabled>},
    {50, &InstanceChangePartFlag<kPartDisabled, 0>},
    {51, &InstanceChangePartFlag<kPartMarked, 0>},
    {52, &InstanceChangePartFlag<kPartMarked, 0>},
    {53, &InstanceSetPartValue},
    {54, &InstanceGetPartValue},
    {55, &InstanceSetIntVariable},
    {56, &InstanceSetFloatVariable},
    {57, &InstanceSetBoolVariable},
    {58, &InstanceSetVectorVariable},
    {59, &InstanceGetIntVariable},
    {60, &InstanceGetFloatVariable},
    {61, &InstanceGetBoolVariable},
    {62, &InstanceGetVectorVariable},
    {63, &InstanceLookUpVariable},
};

}  // namespace

// The span looks into a constant array with static storage, so callers can keep it without
// copying.
std::span<const BuiltNative> InstancePartNatives() { return kPartNatives; }

}  // namespace zyn
