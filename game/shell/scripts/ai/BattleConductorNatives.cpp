/*
 * Lets scripts look through the battle conductor's individuals, set its active maximum and spawn
 * characters from lists. Individuals and settings are shared by all scripts, while a script value
 * carries its holder's unit and its own spawn limits. Construct copies the limits from the
 * settings block, Attach adds the holder and unit, and the spawn natives read the value afresh
 * when called. Two helpers do the spawning, and templates wrap them for the argument orders and
 * for returning or dropping the spawned instance.
 */
#include "game/shell/scripts/ai/BattleConductorNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptObject.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/ConductorSettings.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/data/GeneralBank.h"
#include "game/ui/utilities/ScriptObjectUnits.h"

using zyn::BuiltNative;

namespace battle_conductor_natives {
namespace {

/// A spawn list read once: every entry spawned once.
constexpr int32_t kListOnce = -1;

// Returns a copy, so a change reaches the script only when the caller writes the whole value back,
// as SetSpawnLimits and Attach do.
BattleConductorValue ReadConductor(const void* place) {
  BattleConductorValue value;
  std::memcpy(&value, place, sizeof value);
  return value;
}

/// The conductor's settings block of the general bank, or null.
ConductorSettingsBlock* SettingsBlock() {
  uint32_t size = 0;
  void* data = zyn::FindDTPData(zyn::GetGeneralBankConductorSettingsId(), &size);
  // A block smaller than the struct counts as missing, since callers read and write its fields
  // through the cast pointer.
  return data != nullptr && size >= sizeof(ConductorSettingsBlock) ? static_cast<ConductorSettingsBlock*>(data) : nullptr;
}

// 0: the individuals; 1: the script object of one of them, none outside the table.
void IndividualCount(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreIntResult(result, static_cast<int32_t>(BattleConductor::Get().GetNumIndividuals()));
}
void IndividualObject(void*, uint32_t n, const uint32_t* a, void* result) {
  const int32_t index = zyn::IntArgument(n, a, 0);
  const BattleConductor& conductor = BattleConductor::Get();
  // With 5 individuals, 0 to 4 pass; -1 and 5 are logged and answered with a null object.
  if (index < 0 || static_cast<uint32_t>(index) >= conductor.GetNumIndividuals()) {
    zyn::Log("[Script] battle conductor: individual %d is outside its %u", index, conductor.GetNumIndividuals());
    StoreInstanceObject(result, nullptr);
    return;
  }
  StoreInstanceObject(result, conductor.GetIndividualAt(static_cast<uint32_t>(index)));
}

// 2: the settings data's first word.
void SetMaxActive(void*, uint32_t n, const uint32_t* a, void*) {
  // Writes into the settings block itself and not into the script's value, so the change is seen
  // by whatever reads that block afterwards. Without the block the call does nothing.
  if (ConductorSettingsBlock* settings = SettingsBlock()) settings->maxActive = zyn::IntArgument(n, a, 0);
}

/// The spawn list a list value names, or null.
const SpawnList* ListArgument(uint32_t n, const uint32_t* a, uint32_t at) {
  uint32_t id = 0;
  // Two steps can fail: the argument may not yield a resource id, and the id may not lead to a
  // list. Callers treat both as null and spawn nothing.
  return PopulationValueWord(zyn::WordArgument(n, a, at), &id) ? SpawnListOfResource(id) : nullptr;
}

// 6 (and 3): the list at a spawn point, for the value's unit or the point's.
zyn::Instance* SpawnAtPoint(const void* self, uint32_t n, const uint32_t* a) {
  if (self == nullptr) return nullptr;
  const uint32_t pointAddress = zyn::WordArgument(n, a, 0);
  // The same argument is resolved twice: `ref` gives the ids, needed for the fallback unit below,
  // and `point` gives the record to spawn at.
  const zyn::UnitMarkerRef ref = SpawnPointOfValue(zyn::ScriptAddress(pointAddress));
  zyn::UseRecord* point = SpawnPointArgument(pointAddress);
  const SpawnList* list = ListArgument(n, a, 1);
  if (point == nullptr || list == nullptr) return nullptr;
  const BattleConductorValue value = ReadConductor(self);
  // The holder's unit wins over the point's. With a holder in unit 12 and a point in unit 7 the
  // spawn is for 12; with `unitSet` 0 it is for 7. Only the low 16 bits are passed on.
  const auto unitId = static_cast<uint16_t>(value.unitSet != 0 ? value.unitId : static_cast<uint32_t>(ref.unitId));
  return BattleConductor::SpawnAtPoint(*point, *list, unitId, kListOnce, nullptr, 0, true, 0, 0);
}

// 7 and 8 (and 4, 5): the list near an object's instance, within the value's limits.
zyn::Instance* SpawnNear(const void* self, uint32_t n, const uint32_t* a, uint32_t objectAt, uint32_t listAt) {
  const zyn::Instance* near = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, objectAt));
  const SpawnList* list = ListArgument(n, a, listAt);
  if (self == nullptr || near == nullptr || list == nullptr) return nullptr;
  return BattleConductor::SpawnNearInstance(*near, *list, ReadConductor(self).spawnLimits, kListOnce, nullptr, 0, true,
                                            0, 0);
}

// Both variants spawn; with `kKeep` false the result place is not written at all.
template <bool kKeep>
void PointSpawn(void* self, uint32_t n, const uint32_t* a, void* result) {
  zyn::Instance* first = SpawnAtPoint(self, n, a);
  if (kKeep) StoreInstanceObject(result, first);
}
// Natives 4 and 7 take the object first and the list second, 5 and 8 the other way round.
template <uint32_t kObject, uint32_t kList, bool kKeep>
void NearSpawn(void* self, uint32_t n, const uint32_t* a, void* result) {
  zyn::Instance* first = SpawnNear(self, n, a, kObject, kList);
  if (kKeep) StoreInstanceObject(result, first);
}

// 9: the four limits a script sets (the hidden window stays the settings').
void SetSpawnLimits(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  // Reads the value first so that the owner, the unit and the hidden window go back unchanged when
  // all 36 bytes are stored.
  BattleConductorValue value = ReadConductor(self);
  value.spawnLimits.seenMin = zyn::FloatArgument(n, a, 0);
  value.spawnLimits.seenMax = zyn::FloatArgument(n, a, 1);
  value.spawnLimits.offscreenMin = zyn::FloatArgument(n, a, 2);
  value.spawnLimits.offscreenMax = zyn::FloatArgument(n, a, 3);
  std::memcpy(self, &value, sizeof value);
}

constexpr BuiltNative kBattleConductorList[] = {
    {0, &IndividualCount},
    {1, &IndividualObject},
    {2, &SetMaxActive},
    {3, &PointSpawn<false>},
    {4, &NearSpawn<0, 1, false>},
    {5, &NearSpawn<1, 0, false>},
    {6, &PointSpawn<true>},
    {7, &NearSpawn<0, 1, true>},
    {8, &NearSpawn<1, 0, true>},
    {9, &SetSpawnLimits},
};
// Stops the build if an entry is added or dropped without this count being changed too.
static_assert(std::size(kBattleConductorList) == 10);

}  // namespace
}  // namespace battle_conductor_natives

void BattleConductorNativeType::Construct(uint8_t* value, const void*) {
  if (value == nullptr) return;
  // Without the settings block this default value is stored as it stands, with owner 0 and no
  // unit.
  BattleConductorValue fresh;
  if (const ConductorSettingsBlock* settings = battle_conductor_natives::SettingsBlock()) {
    // The settings words in the order the limits take them: the seen and hidden windows from
    // words 15 to 18, the off-screen window from words 13 and 14.
    const int32_t* words = settings->spawnSettings;
    // `words[0]` is word 13, so settings a, b, c, d, e, f become c, d, e, f, a, b. The copy is of
    // raw bits and depends on the order of the six limits in SpawnProximity: 24 bytes, the rest of
    // the 36-byte value after its first 12.
    const int32_t ordered[] = {words[2], words[3], words[4], words[5], words[0], words[1]};
    std::memcpy(&fresh.spawnLimits, ordered, sizeof ordered);
  }
  std::memcpy(value, &fresh, sizeof fresh);
}

void BattleConductorNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Copies the holder and unit along with the limits; memmove allows the two places to overlap.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(BattleConductorValue));
}

void BattleConductorNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  if (value == nullptr) return;
  // Starting from the stored value keeps the limits that Construct or a script put there.
  BattleConductorValue attached = battle_conductor_natives::ReadConductor(value);
  attached.owner = owner != nullptr ? owner->TableIndex() : 0;
  const zyn::StreamUnit* unit = owner != nullptr ? zyn::GetScriptObjectStreamUnit(owner) : nullptr;
  // A null owner, or one without a unit, clears both unit fields, which makes SpawnAtPoint fall
  // back to the unit of the spawn point.
  attached.unitSet = unit != nullptr ? 1 : 0;
  attached.unitId = unit != nullptr ? static_cast<uint32_t>(unit->unitId) : 0;
  std::memcpy(value, &attached, sizeof attached);
}

std::span<const BuiltNative> BattleConductorNatives() { return battle_conductor_natives::kBattleConductorList; }
