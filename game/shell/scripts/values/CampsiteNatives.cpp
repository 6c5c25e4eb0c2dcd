/*
 * Serves two script values that are one word each: a campsite, which points at a camp record of
 * the game flow, and a region, which is a bare key. Campsite natives turn the word into a record
 * with CampOf and answer with a fallback when there is none. Region natives compare, replace or
 * return the word itself through CampWord. Neither value owns anything, so copying and destroying
 * them only touches that word.
 */
#include "game/shell/scripts/values/CampsiteNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/values/ScriptValue.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/CampRecord.h"

using zyn::BuiltNative;
using zyn::CampRecord;

// The record belongs to the game flow's table; the pointer is borrowed and carries no count.
const CampRecord* CampOf(const void* value) {
  if (value == nullptr) return nullptr;
  uint32_t word = 0;
  std::memcpy(&word, value, sizeof word);
  return zyn::Ptr32<const CampRecord>::FromWord(word).Get();
}

uint32_t DefaultRegionKey() { return zyn::NameHash(nullptr, nullptr).Value(); }

namespace campsite_natives {
namespace {

// Reads an unsigned 16-bit field by byte offset, for fields addressed by constant instead of by
// member name. The offset must lie inside the record, as nothing checks it.
uint16_t CampHalf(const CampRecord& camp, uint32_t offset) {
  uint16_t half = 0;
  std::memcpy(&half, reinterpret_cast<const uint8_t*>(&camp) + offset, sizeof half);
  return half;
}

// Has no null check of its own, so callers test the pointer first. Construct also uses it to read
// the id from the initial value.
uint32_t CampWord(const void* self) {
  uint32_t word = 0;
  std::memcpy(&word, self, sizeof word);
  return word;
}

// Campsite 0: the number of camps.
void CampCount(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreIntResult(result, static_cast<int32_t>(zyn::GetGameFlowCamps().count));
}

// 1: charted in the base-camp registry.
void IsCharted(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // A camp counts as charted only if the registry has an entry for its id and that entry is in
  // state two; being listed is not enough.
  const zyn::BaseCampEntry* entry = camp != nullptr ? zyn::GetBaseCampRegistry().FindEntry(camp->campId) : nullptr;
  zyn::StoreBoolResult(result, entry != nullptr && entry->IsStateTwo());
}

// 2, 3: the flag bytes at 74 and 72.
void IsFastTravelCamp(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  zyn::StoreBoolResult(result, camp != nullptr && camp->fastTravelCamp != 0);
}
void Crypt(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  zyn::StoreBoolResult(result, camp != nullptr && camp->crypt != 0);
}

// 4: the script object of the camp's instance; none without one.
void CampObject(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // The value keeps only the record, so the instance is looked up by intro id on each call and the
  // answer can change between calls.
  StoreInstanceObject(result, camp != nullptr ? zyn::FindInstanceByIntroID(CampHalf(*camp, kCampIntroIdOffset)) : nullptr);
}

// 5: the object-list name; empty without one.
void ObjectListName(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // Null comes either from a missing camp or from a list index without a name; both end up as
  // empty text.
  const char* name = camp != nullptr ? zyn::GetObjectListName(CampHalf(*camp, kCampObjectListIndexOffset)) : nullptr;
  zyn::StoreTextResult(result, name != nullptr ? name : "");
}

// 6, 7: the object-list index and the intro id; -1 without a camp.
template <uint32_t Offset>
void CampHalfNative(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  zyn::StoreIntResult(result, camp != nullptr ? CampHalf(*camp, Offset) : -1);
}

// 8, 9: the latitude and longitude texts.
template <zyn::Ptr32<const char> CampRecord::*Field>
void CampText(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // Without a camp the text passed on is null, where ObjectListName passes an empty string.
  zyn::StoreTextResult(result, camp != nullptr ? (camp->*Field).Get() : nullptr);
}

// 10, 11: the map position.
template <float CampRecord::*Field>
void CampFloat(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // A script can't tell a missing camp from a coordinate of 0 by this result alone.
  zyn::StoreFloatResult(result, camp != nullptr ? camp->*Field : 0.0f);
}

// 12: the address of the camp's block as a script word; 0 without a camp.
void CampBlock(void* self, uint32_t, const uint32_t*, void* result) {
  const CampRecord* camp = CampOf(self);
  // The offset is added only to a real record; added to null it would give a small non-zero
  // address instead of 0.
  const uint8_t* block = camp != nullptr ? reinterpret_cast<const uint8_t*>(camp) + kCampBlockOffset : nullptr;
  zyn::StoreIntResult(result, static_cast<int32_t>(zyn::Ptr32<const uint8_t>(block).Word()));
}

// Region 0: the same key; no argument leaves the result.
void SameRegion(void* self, uint32_t n, const uint32_t* a, void* result) {
  // The argument is the address of another region value, whose word is then read. RegionIs below
  // takes the key itself as its argument.
  const uint8_t* other = zyn::ScriptAddress(zyn::WordArgument(n, a, 0));
  if (self != nullptr && other != nullptr) zyn::StoreBoolResult(result, CampWord(self) == CampWord(other));
}
// 1: the key is the int.
void RegionIs(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (self != nullptr) zyn::StoreBoolResult(result, CampWord(self) == zyn::WordArgument(n, a, 0));
}
// 2: sets the key; 0 is the default key.
void SetRegion(void* self, uint32_t n, const uint32_t* a, void*) {
  if (self == nullptr) return;
  const uint32_t key = zyn::WordArgument(n, a, 0) != 0 ? zyn::WordArgument(n, a, 0) : DefaultRegionKey();
  // Changes the script's value in place; there is no result to store.
  std::memcpy(self, &key, sizeof key);
}
// 3: the key.
void RegionKey(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) zyn::StoreIntResult(result, static_cast<int32_t>(CampWord(self)));
}
// 4: the log line, which has no name for a region.
void PrintRegion(void*, uint32_t n, const uint32_t* a, void*) { zyn::AppendLogLine("unknown region", zyn::BoolArgument(n, a, 0)); }

constexpr BuiltNative kCampsiteList[] = {
    {0, &CampCount},
    {1, &IsCharted},
    {2, &IsFastTravelCamp},
    {3, &Crypt},
    {4, &CampObject},
    {5, &ObjectListName},
    {6, &CampHalfNative<kCampObjectListIndexOffset>},
    {7, &CampHalfNative<kCampIntroIdOffset>},
    {8, &CampText<&CampRecord::latitude>},
    {9, &CampText<&CampRecord::longitude>},
    {10, &CampFloat<&CampRecord::mapX>},
    {11, &CampFloat<&CampRecord::mapY>},
    {12, &CampBlock},
};
// Indices 0 to 12 make 13 entries. The check catches a dropped or added row, but not two rows with
// the same index.
static_assert(std::size(kCampsiteList) == 13);

constexpr BuiltNative kRegionList[] = {
    {0, &SameRegion}, {1, &RegionIs}, {2, &SetRegion}, {3, &RegionKey}, {4, &PrintRegion}};

}  // namespace
}  // namespace campsite_natives

void CampsiteNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const CampRecord* found = nullptr;
  if (initialValue != nullptr) {
    // The initial value's first word is the camp id itself, not an address.
    const uint32_t id = campsite_natives::CampWord(initialValue);
    const zyn::CampTable camps = zyn::GetGameFlowCamps();
    // The loop runs to the end on purpose: with ids 7, 9, 7 and a wanted id of 7, found ends at
    // index 2, while stopping early would give index 0. An id that matches no camp leaves it null.
    for (uint32_t i = 0; i < camps.count; ++i)
      if (camps.records[i].campId == id) found = &camps.records[i];  // the last one wins
  }
  // Stored even when nothing was found, so the value never keeps whatever its memory held before.
  zyn::StoreWord(value, zyn::Ptr32<const CampRecord>(found).Word());
}

void CampsiteNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) zyn::StoreWord(value, 0);
}

void CampsiteNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // memmove allows both pointers to be the same value. A null on either side leaves the
  // destination unchanged.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(uint32_t));
}

// Both spans view constant tables with static lifetime, so callers may keep them.
std::span<const BuiltNative> CampsiteNatives() { return campsite_natives::kCampsiteList; }
std::span<const BuiltNative> RegionIdNatives() { return campsite_natives::kRegionList; }
