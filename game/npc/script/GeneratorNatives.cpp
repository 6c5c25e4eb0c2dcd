// Natives of "generatorbase": the NPC generator behind the script object's instance.
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/npc/squads/Squad.h"

namespace {

// Answers given to a script when there is no generator behind its object.
constexpr int32_t kNoGeneratorInt = -1;
constexpr float kNoGeneratorFloat = -1.0f;
constexpr float kKeepWindow = -1.0f;

// Looked up afresh on each call, so the natives keep no generator pointer between calls.
NpcGenerator* GeneratorOf(void* self) { return GetGeneratorOfInstance(zyn::BoundInstance(self)); }

// Spawns from a list resource (entry `entryId`, negative: the list's order) in its place.
void Generate(void* self, uint32_t n, const uint32_t* a, uint32_t listAt, int32_t entryId) {
  // The generator, the id word and the list are all checked before anything is written, so a bad
  // argument leaves an earlier override in place. The list arrives as the address of a value whose
  // first word is the resource id.
  NpcGenerator* generator = GeneratorOf(self);
  uint32_t id = 0;
  if (generator == nullptr || !PopulationValueWord(zyn::WordArgument(n, a, listAt), &id)) return;
  const SpawnList* list = SpawnListOfResource(id);
  if (list == nullptr) return;
  // The list and its flag go together and must both be set before Spawn. This function does not
  // take them back afterwards.
  generator->listOverride = list;
  generator->flags |= NpcGenerator::kUseListOverride;
  generator->Spawn(1, entryId, -1, nullptr, false, 0, 0);
}

// The list is argument 0 here. GenerateEntry takes the entry id first, so its list is argument 1.
void GenerateInOrder(void* self, uint32_t n, const uint32_t* a, void*) { Generate(self, n, a, 0, -1); }
void GenerateEntry(void* self, uint32_t n, const uint32_t* a, void*) {
  Generate(self, n, a, 1, zyn::IntArgument(n, a, 0));
}

// A squad child tells each live member once, an NPC child itself.
void RaiseChild(const GeneratorChild& child) {
  // The squad test comes first; an instance that is no squad falls through to its own NPC
  // component. Squad places without an NPC are skipped.
  zyn::Instance* instance = population::LiveInstance(child.handle);
  if (Squad* squad = GetSquadIfSquadInstance(instance)) {
    for (int32_t i = 0; i < squad->memberCount; ++i)
      if (NpcComponent* npc = squad->MemberNpcAt(i)) npc->RaiseOnce(false);
  } else if (NpcComponent* npc = GetInstanceNpcComponent(instance)) {
    npc->RaiseOnce(false);
  }
}

void RaiseChildren(void* self, uint32_t, const uint32_t*, void*) {
  if (const NpcGenerator* generator = GeneratorOf(self))
    for (const GeneratorChild& child : generator->children) RaiseChild(child);
}

void RaiseChildAt(void* self, uint32_t n, const uint32_t* a, void*) {
  const NpcGenerator* generator = GeneratorOf(self);
  // The sign is tested before the cast, because -1 would turn into 4294967295. With three
  // children, 0 to 2 are accepted and other values do nothing.
  const int32_t index = zyn::IntArgument(n, a, 0);
  if (generator != nullptr && index >= 0 && static_cast<uint32_t>(index) < generator->children.Count())
    RaiseChild(generator->children[static_cast<uint32_t>(index)]);
}

// The direction is fixed at compile time: native 9 clears the disabled bit and native 10 sets it.
// The generator's other flags keep their values, and children already spawned are not touched.
template <bool disabled>
void SwitchSpawning(void* self, uint32_t, const uint32_t*, void*) {
  NpcGenerator* generator = GeneratorOf(self);
  if (generator == nullptr) return;
  generator->flags = disabled ? generator->flags | NpcGenerator::kSpawnDisabled
                              : static_cast<uint8_t>(generator->flags & ~NpcGenerator::kSpawnDisabled);
}

void RemoveChildren(void* self, uint32_t, const uint32_t*, void*) {
  NpcGenerator* generator = GeneratorOf(self);
  if (generator == nullptr) return;
  // Walks from the last child to the first, so an entry dropped at the current index would not
  // shift those still to visit. The test reads i before lowering it: with three children the body
  // sees 2, 1, 0, and the unsigned index ends the loop instead of wrapping inside it.
  for (uint32_t i = generator->children.Count(); i-- > 0;)
    if (zyn::Instance* child = population::LiveInstance(generator->children[i].handle)) zyn::KillUnlessQueued(*child);
}

// The generator's three whole values and four times, in native order.
int16_t* WholeValue(NpcGenerator& g, uint32_t which) {
  // The position in this array is the template number used in the native table, so reordering it
  // would silently change what scripts read and write. The index is not checked; the table uses 0
  // to 2.
  int16_t* values[] = {&g.maxAlive, &g.maxTotal, &g.burstSize};
  return values[which];
}
float* TimeValue(NpcGenerator& g, uint32_t which) {
  // The same pairing for the times, with indices 0 to 3.
  float* values[] = {&g.intervalMin, &g.intervalMax, &g.burstPauseMin, &g.burstPauseMax};
  return values[which];
}

// The script's 32-bit integer is narrowed to the field's 16 bits, so values must lie between
// -32768 and 32767 to arrive unchanged.
template <uint32_t which>
void SetWhole(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcGenerator* generator = GeneratorOf(self))
    *WholeValue(*generator, which) = static_cast<int16_t>(zyn::IntArgument(n, a, 0));
}

template <uint32_t which>
void SetTime(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcGenerator* generator = GeneratorOf(self)) *TimeValue(*generator, which) = zyn::FloatArgument(n, a, 0);
}

// A stored -1 reads the same as having no generator.
template <uint32_t which>
void GetWhole(void* self, uint32_t, const uint32_t*, void* result) {
  NpcGenerator* generator = GeneratorOf(self);
  zyn::StoreIntResult(result, generator != nullptr ? *WholeValue(*generator, which) : kNoGeneratorInt);
}

template <uint32_t which>
void GetTime(void* self, uint32_t, const uint32_t*, void* result) {
  NpcGenerator* generator = GeneratorOf(self);
  zyn::StoreFloatResult(result, generator != nullptr ? *TimeValue(*generator, which) : kNoGeneratorFloat);
}

// The script supplies the first four distances; the last two are passed as kKeepWindow.
void SetWindows(void* self, uint32_t n, const uint32_t* a, void*) {
  if (NpcGenerator* generator = GeneratorOf(self))
    generator->SetProximity(zyn::FloatArgument(n, a, 0), zyn::FloatArgument(n, a, 1), zyn::FloatArgument(n, a, 2),
                            zyn::FloatArgument(n, a, 3), kKeepWindow, kKeepWindow);
}

// Counts the entries held, whether or not their instances are still live, so Child can give null
// for a row below this count.
void ChildCount(void* self, uint32_t, const uint32_t*, void* result) {
  const NpcGenerator* generator = GeneratorOf(self);
  zyn::StoreIntResult(result, generator != nullptr ? static_cast<int32_t>(generator->children.Count()) : 0);
}

// Null is the answer for a missing generator, a row out of range and a child that is no longer
// live.
void Child(void* self, uint32_t n, const uint32_t* a, void* result) {
  const NpcGenerator* generator = GeneratorOf(self);
  const int32_t row = zyn::IntArgument(n, a, 0);
  zyn::Instance* child = nullptr;
  if (generator != nullptr && row >= 0 && static_cast<uint32_t>(row) < generator->children.Count())
    child = population::LiveInstance(generator->children[static_cast<uint32_t>(row)].handle);
  StoreInstanceObject(result, child);
}

// Setters and getters share their template numbers: ids 12 to 14 write what 22 to 24 read, and 15
// to 18 write what 25 to 28 read.
constexpr zyn::BuiltNative kGeneratorNatives[] = {
    {5, &GenerateInOrder},  {6, &GenerateEntry},    {7, &RaiseChildren},         {8, &RaiseChildAt},
    {9, &SwitchSpawning<false>}, {10, &SwitchSpawning<true>},
    {11, &RemoveChildren},  {12, &SetWhole<0>},     {13, &SetWhole<1>},          {14, &SetWhole<2>},
    {15, &SetTime<0>},      {16, &SetTime<1>},      {17, &SetTime<2>},           {18, &SetTime<3>},
    {19, &SetWindows},      {20, &ChildCount},      {21, &Child},                {22, &GetWhole<0>},
    {23, &GetWhole<1>},     {24, &GetWhole<2>},     {25, &GetTime<0>},           {26, &GetTime<1>},
    {27, &GetTime<2>},      {28, &GetTime<3>},
};

}  // namespace

std::span<const zyn::BuiltNative> GeneratorNatives() { return kGeneratorNatives; }
