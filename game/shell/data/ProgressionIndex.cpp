/*
 * Loads the progression object, indexes its fixed-size records by id and publishes a view of the
 * same data for other queries. The index holds pointers into the resident record rather than
 * copies, so index, record and view are set up together and dropped together. Loading blocks until
 * the object has arrived.
 */
#include "game/shell/data/ProgressionIndex.h"

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/containers/HashTable.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/player/progression/ProgressionData.h"
#include "online/DLCManager.h"

namespace zyn {
namespace {

ResidentData g_progression;  // main thread only

HashMap<uint32_t, const ProgressionRecord*>& Index() {
  static HashMap<uint32_t, const ProgressionRecord*> index;
  return index;
}

// Copies the bytes, so the offset needs no particular alignment.
uint32_t WordAt(const void* record, uint32_t offset) {
  uint32_t word;
  memcpy(&word, static_cast<const uint8_t*>(record) + offset, sizeof word);
  return word;
}

// The 12-byte records, checked to lie in the data record.
const ProgressionRecord* RecordsOf(const ResidentData& data, uint32_t* count) {
  *count = 0;
  // Without data the count stays 0, and the rebuild then leaves an empty index.
  if (data.data == nullptr) return nullptr;
  if (data.size < ProgressionData::kMinimumSize)
    FatalError("Progression data is broken: %u bytes are too few\n", data.size);
  const uint32_t records = WordAt(data.data, kProgressionRecordCount);
  const uintptr_t at = WordAt(data.data, kProgressionRecords);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(data.data);
  // The word at 40 is an absolute address, not an offset. It is tested against the end before the
  // subtraction, so the room left cannot wrap, and the product is taken in 64 bits. With 100 bytes
  // of data and records starting at byte 40, 60 bytes are left: 5 records fit and 6 (72 bytes) are
  // fatal.
  if (records != 0 && (at < begin || at > begin + data.size ||
                       uint64_t{records} * sizeof(ProgressionRecord) > begin + data.size - at))
    FatalError("Progression data is broken: its %u records lie outside it\n", records);
  *count = records;
  return reinterpret_cast<const ProgressionRecord*>(at);
}

}  // namespace

void LoadProgressionData() {
  if (g_progression.object != nullptr) return;
  const uint32_t id = GetDLCManager().GetDataObjectId(kContentDataProgression);
  if (id == 0) return;
  LoadObject(id);
  WaitForObjectLoads();
  g_progression = GetResidentData(id);
  BuildProgressionIndex();
  const ProgressionData view(g_progression.data, g_progression.size);
  if (!view.IsValid()) FatalError("Progression data is broken: a table lies outside it\n");
  ProgressionData::SetCurrent(view);
}

void BuildProgressionIndex() {
  HashMap<uint32_t, const ProgressionRecord*>& index = Index();
  index.Clear();
  uint32_t count = 0;
  const ProgressionRecord* records = RecordsOf(g_progression, &count);
  index.Rehash(count);
  // When two records share an id, the later one replaces the earlier in the index.
  for (uint32_t i = 0; i < count; ++i) index.FindOrInsert(records[i].id) = &records[i];
}

const ProgressionRecord* FindProgressionRecord(uint32_t id) {
  const ProgressionRecord* const* record = Index().FindValue(id);
  return record != nullptr ? *record : nullptr;
}

const ResidentData& GetProgressionData() { return g_progression; }

// Drops the references without releasing the object; UnloadProgressionData does both.
void ForgetProgressionData() {
  g_progression = {};
  ProgressionData::SetCurrent(ProgressionData());
  Index().Clear();
}

void UnloadProgressionData() {
  // The release comes first because forgetting clears the object pointer it needs.
  if (g_progression.object != nullptr) ReleaseResidentObject(g_progression.object);
  ForgetProgressionData();
}

}  // namespace zyn
