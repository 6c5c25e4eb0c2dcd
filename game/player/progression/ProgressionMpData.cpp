/*
 * Reads the record in place through pointers and copied counts, so the record has to stay loaded
 * while a view is in use. The constructor does the bounds checking once, and the getters then rely
 * on IsValid() and the counts alone. One shared state holds the resolved view and the name;
 * Current() fills the first, SetName() the second, and Forget() clears both.
 */
#include "game/player/progression/ProgressionMpData.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/units/SectionSpan.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/player/progression/ProgressionData.h"

namespace zyn {

namespace progression_mp {

// The order here fixes the slots of counts_: kMaps stands fourth, so its count is counts_[3].
constexpr uint32_t kLists[] = {ProgressionMpData::kEntries, ProgressionMpData::kCount24, ProgressionMpData::kList32,
                               ProgressionMpData::kMaps, ProgressionMpData::kList48};
constexpr uint32_t kListCount = sizeof(kLists) / sizeof(kLists[0]);
// The address word follows the count of the two sized lists.
constexpr uint32_t kAddressAfterCount = 4;
// 48 + 8 = 56 bytes, enough for each count and address word the constructor reads before any other
// check.
constexpr uint32_t kMinimumSize = ProgressionMpData::kList48 + 8;
// The file path's address word in a map entry.
constexpr uint32_t kMapPathOffset = 12;

// Main thread only.
struct MpState {
  // Set once a resident record was examined, even if it proved invalid.
  bool resolved = false;
  ProgressionMpData data;
  char name[ProgressionMpData::kNameCapacity] = {};
};
MpState g_state;

// Returns kListCount for a value that is no list, which GetCount() turns into 0.
uint32_t ListIndex(ProgressionMpData::List list) {
  for (uint32_t i = 0; i < kListCount; ++i)
    if (kLists[i] == list) return i;
  return kListCount;
}

}  // namespace progression_mp

uint32_t ProgressionMpData::Word(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Each early return leaves base_ null, so IsValid() is false even though counts and addresses may
// already be filled in.
ProgressionMpData::ProgressionMpData(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  if (bytes == nullptr || size < progression_mp::kMinimumSize) return;
  const SectionSpan span{bytes, size};
  for (uint32_t i = 0; i < progression_mp::kListCount; ++i) counts_[i] = Word(bytes + progression_mp::kLists[i]);
  entries_ = Ptr32<const uint8_t>::FromWord(Word(bytes + kEntries + progression_mp::kAddressAfterCount)).Get();
  maps_ = Ptr32<const uint8_t>::FromWord(Word(bytes + kMaps + progression_mp::kAddressAfterCount)).Get();
  // Has to precede the path loop, which reads map entries through maps_.
  if (!span.HoldsArray(entries_, counts_[progression_mp::ListIndex(kEntries)], kEntrySize) ||
      !span.HoldsArray(maps_, counts_[progression_mp::ListIndex(kMaps)], kMapEntrySize))
    return;
  // A null path is accepted as "no path"; any other must be text inside the record.
  for (uint32_t n = 0; n < counts_[progression_mp::ListIndex(kMaps)]; ++n) {
    const char* path = Ptr32<const char>::FromWord(Word(maps_ + n * kMapEntrySize + progression_mp::kMapPathOffset)).Get();
    if (path != nullptr && !span.HoldsText(path)) return;
  }
  // Set last: this alone makes the view valid.
  base_ = bytes;
}

uint32_t ProgressionMpData::GetCount(List list) const {
  const uint32_t index = progression_mp::ListIndex(list);
  return IsValid() && index < progression_mp::kListCount ? counts_[index] : 0;
}

// An invalid view has count 0, so every n is out of range and entries_ is not touched.
const uint8_t* ProgressionMpData::GetEntry(uint32_t n) const {
  return n < GetCount(kEntries) ? entries_ + size_t{n} * kEntrySize : nullptr;
}

const uint8_t* ProgressionMpData::GetMapEntry(uint32_t n) const {
  return n < GetCount(kMaps) ? maps_ + size_t{n} * kMapEntrySize : nullptr;
}

const char* ProgressionMpData::GetMapPath(uint32_t n) const {
  const uint8_t* entry = GetMapEntry(n);
  if (entry == nullptr) return nullptr;
  return Ptr32<const char>::FromWord(Word(entry + progression_mp::kMapPathOffset)).Get();
}

// While the object is missing or not resident, the empty view is returned and the next call tries
// again. After a resident record was read, the answer stays until Forget().
const ProgressionMpData& ProgressionMpData::Current() {
  if (progression_mp::g_state.resolved) return progression_mp::g_state.data;
  const uint32_t id = ProgressionData::Current().GetMpDataId();
  const ObjectRecord* object = id != 0 ? IsObjectResident(id) : nullptr;
  if (object == nullptr || object->state != kObjectResident || object->data == nullptr) return progression_mp::g_state.data;
  progression_mp::g_state.data = ProgressionMpData(object->data->dataRecord, object->dataRecordSize);
  progression_mp::g_state.resolved = true;
  return progression_mp::g_state.data;
}

// The terminator needs a place, so 127 characters fit and 128 are refused. The first byte tells
// whether the slot is taken.
bool ProgressionMpData::SetName(const char* text) {
  if (progression_mp::g_state.name[0] != 0 || text == nullptr || std::strlen(text) >= kNameCapacity) return false;
  std::strcpy(progression_mp::g_state.name, text);
  return true;
}

const char* ProgressionMpData::GetName() { return progression_mp::g_state.name; }

void ProgressionMpData::Forget() { progression_mp::g_state = {}; }

}  // namespace zyn
