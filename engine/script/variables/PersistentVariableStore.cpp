/*
 * Holds persistent values in three hash tables, one each for bools, ints and floats, and moves
 * each table to and from its own save section. Reads and writes share one find-or-add step, which
 * takes a symbol reference for every new entry; resetting a table gives those references back. A
 * write stores the word first and then raises a change event on the entry's watcher, which is
 * taken off for the duration. Loading empties the table before filling it, and raises no events.
 * The single store is created on first request and lasts until it is explicitly destroyed.
 */
#include "engine/script/variables/PersistentVariableStore.h"

#include <cstring>

#include "engine/core/symbols/SymbolManager.h"
#include "engine/script/gc/GCObject.h"
#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/variables/PersistentVariableRef.h"

namespace zyn {

namespace {

// Sections follow table order: bool is 8, int 9 and float 10.
constexpr uint32_t kFirstSaveSection = 8;
constexpr uint32_t kCountOffset = 8;
constexpr uint32_t kTableCount = 3;

// The none table would wrap to 0xFFFFFFFF here, so callers turn it away before they index a table.
uint32_t IndexOf(PersistentTable table) { return static_cast<uint32_t>(table) - 1; }

TypeEvent ChangeEventOf(PersistentTable table) {
  switch (table) {
    case PersistentTable::kBool:
      return TypeEvent::kStickyBoolChanged;
    case PersistentTable::kInt:
      return TypeEvent::kStickyIntChanged;
    default:
      return TypeEvent::kStickyFloatChanged;
  }
}

bool IsLiveScriptObject(ScriptObject* object) {
  // Holding a pointer does not prove the object still exists, so the collector is asked whether a
  // live object starts at exactly this address.
  return object != nullptr && LiveGCObjectAt(object) == object;
}

// A saved name is taken only when the symbol table in force names it.
bool IsNamedSymbol(uint16_t id) {
  const SymbolManager& symbols = GetSymbolManager();
  // The range test comes before the lookup, so the name is only asked for an id inside the symbol
  // table.
  return id != 0 && id < symbols.EntryCount() && symbols.Name(id) != nullptr;
}

}  // namespace

uint32_t PersistentSaveSection(PersistentTable table) {
  return table == PersistentTable::kNone ? 0 : kFirstSaveSection + IndexOf(table);
}

PersistentTable PersistentTableOfSection(uint32_t section) {
  if (section < kFirstSaveSection || section >= kFirstSaveSection + kTableCount) return PersistentTable::kNone;
  return static_cast<PersistentTable>(section - kFirstSaveSection + 1);
}

PersistentVariableStore::PersistentVariableStore() {
  tables_[IndexOf(PersistentTable::kBool)] = new Table(kBoolReservedBuckets);
  tables_[IndexOf(PersistentTable::kInt)] = new Table(kNumberReservedBuckets);
  tables_[IndexOf(PersistentTable::kFloat)] = new Table(kNumberReservedBuckets);
}

PersistentVariableStore::~PersistentVariableStore() {
  // Releases the name references held by the entries, so the symbol manager must still be usable
  // when the store is destroyed.
  Reset();
  for (Table* table : tables_) delete table;
}

PersistentVariableStore::Table& PersistentVariableStore::TableOf(PersistentTable table) const {
  return *tables_[IndexOf(table)];
}

PersistentVariableStore::Entry& PersistentVariableStore::FindOrAdd(PersistentTable table,
                                                                   const PersistentVariableKey& key,
                                                                   uint32_t defaultWord) {
  const Table::InsertResult result = TableOf(table).Insert(key, Entry{nullptr, nullptr, defaultWord});
  // Only a new entry takes a reference. Taking one on every lookup would leave counts that the
  // single release per entry in ResetTable could not balance.
  if (result.inserted) GetSymbolManager().AddRef(key.name);
  return result.iterator->value;
}

uint32_t PersistentVariableStore::Get(PersistentTable table, const PersistentVariableKey& key, uint32_t defaultWord) {
  if (table == PersistentTable::kNone) return defaultWord;
  // Reading an unknown key adds it with the default, so it is counted and saved from then on.
  // Contains tests for a key without adding it.
  return FindOrAdd(table, key, defaultWord).value;
}

float PersistentVariableStore::GetFloat(const PersistentVariableKey& key) {
  const uint32_t word = Get(PersistentTable::kFloat, key);
  float value;
  // The word holds the float's bits, not a converted number: 0x3F800000 reads as 1.0.
  memcpy(&value, &word, sizeof value);
  return value;
}

void PersistentVariableStore::Set(PersistentTable table, const PersistentVariableKey& key, uint32_t word) {
  if (table == PersistentTable::kNone) return;
  // The word is the initial value of a new entry, and the assignment stores it in one that was
  // already there. It is in place before the event, so a handler that reads the variable sees the
  // new value. Writing an equal word still raises the event.
  FindOrAdd(table, key, word).value = word;
  Notify(table, key, word);
}

void PersistentVariableStore::SetWatcher(PersistentTable table, const PersistentVariableKey& key,
                                         ScriptObject* watcher) {
  if (table == PersistentTable::kNone) return;
  // An unknown key is ignored rather than added, so a variable has to be registered before it can
  // be watched.
  if (Entry* entry = TableOf(table).FindValue(key)) {
    entry->watcher = watcher;
    entry->suspended = nullptr;  // a change event running now does not put its watcher back
  }
}

ScriptObject* PersistentVariableStore::Watcher(PersistentTable table, const PersistentVariableKey& key) const {
  if (table == PersistentTable::kNone) return nullptr;
  const Entry* entry = TableOf(table).FindValue(key);
  return entry != nullptr ? entry->watcher : nullptr;
}

bool PersistentVariableStore::Contains(PersistentTable table, const PersistentVariableKey& key) const {
  return table != PersistentTable::kNone && TableOf(table).Contains(key);
}

// The watcher is taken off while its event runs, so a Set made by the handler raises no
// second event. It is put back only when nothing else changed the entry's watcher meanwhile,
// the entry still exists and the object still lives: the handler may have destroyed it.
void PersistentVariableStore::Notify(PersistentTable table, const PersistentVariableKey& key, uint32_t word) {
  Entry* entry = TableOf(table).FindValue(key);
  if (entry == nullptr || entry->watcher == nullptr) return;
  ScriptObject* watcher = entry->watcher;
  // Cleared before the liveness test, so a watcher that is no longer live is also forgotten for
  // later writes.
  entry->watcher = nullptr;
  if (!IsLiveScriptObject(watcher)) return;
  // Marks whose event is running. If the handler makes B the watcher in place of A, SetWatcher
  // clears this mark, and A is not put back afterwards.
  entry->suspended = watcher;

  // The event takes a sticky value naming the key, in script memory.
  auto* temporary = static_cast<PersistentVariableRef*>(ScriptAlloc(kStickyValueBytes));
  // If the allocation fails the event is skipped, but the watcher is still restored below.
  if (temporary != nullptr) {
    // Clears the whole sticky value, including any bytes beyond the reference record that
    // ConstructDefault does not reach.
    memset(static_cast<void*>(temporary), 0, kStickyValueBytes);
    temporary->ConstructDefault();
    temporary->NameKey(key, table);
    // The handler gets the address of the sticky value as a 32-bit word, then the new value.
    const uint32_t arguments[2] = {Ptr32<PersistentVariableRef>(temporary).Word(), word};
    RaiseTypeEvent(watcher, ChangeEventOf(table), 2, arguments);
    temporary->Destroy();
    ScriptFree(temporary);
  }

  // Looked up again because the handler may have added entries or reset the table, so the earlier
  // pointer can no longer be relied on.
  Entry* after = TableOf(table).FindValue(key);
  if (after != nullptr && after->suspended == watcher && after->watcher == nullptr && IsLiveScriptObject(watcher))
    after->watcher = watcher;
  if (after != nullptr && after->suspended == watcher) after->suspended = nullptr;
}

void PersistentVariableStore::ResetTable(PersistentTable table) {
  if (table == PersistentTable::kNone) return;
  Table& entries = TableOf(table);
  // Names are released while the nodes still hold them; after Clear the keys are gone. Watchers
  // disappear with their entries, and a reference already registered adds its entry again on next
  // use, without a watcher.
  for (const Table::Node& node : entries) GetSymbolManager().Release(node.key.name);
  entries.Clear();
}

void PersistentVariableStore::Reset() {
  ResetTable(PersistentTable::kBool);
  ResetTable(PersistentTable::kInt);
  ResetTable(PersistentTable::kFloat);
}

uint32_t PersistentVariableStore::SaveBytes(PersistentTable table) const {
  if (table == PersistentTable::kNone) return kPersistentSaveHeaderBytes;
  return kPersistentSaveHeaderBytes + kPersistentSaveRecordBytes * TableOf(table).Count();
}

void PersistentVariableStore::Save(PersistentTable table, uint8_t* section, uint32_t bytes) const {
  // A section that is too small is left untouched rather than filled in part.
  if (table == PersistentTable::kNone || section == nullptr || bytes < SaveBytes(table)) return;
  const Table& entries = TableOf(table);
  const uint32_t count = entries.Count();
  // The count is the only header field written here; the rest of the header is left as the caller
  // prepared it.
  memcpy(section + kCountOffset, &count, sizeof count);
  uint8_t* out = section + kPersistentSaveHeaderBytes;
  for (const Table::Node& node : entries) {
    PersistentSaveRecord record = {};
    record.ownerLow = node.key.ownerLow;
    record.ownerHigh = node.key.ownerHigh;
    record.name = node.key.name;
    record.kind = node.key.kind;
    // Only the low byte of a bool is kept: 0x101 is saved as 1, and 0x100 as 0. Load applies the
    // same mask.
    record.value = table == PersistentTable::kBool ? (node.value.value & 0xFFu) : node.value.value;
    memcpy(out, &record, sizeof record);
    out += sizeof record;
  }
}

bool PersistentVariableStore::Load(PersistentTable table, const uint8_t* section, uint32_t bytes) {
  if (table == PersistentTable::kNone) return false;
  // Emptied before the section is checked, so a failed load leaves an empty table, not the
  // previous values.
  ResetTable(table);
  if (section == nullptr || bytes < kPersistentSaveHeaderBytes) return false;
  uint32_t count;
  memcpy(&count, section + kCountOffset, sizeof count);
  // Dividing the available bytes avoids the overflow that multiplying a huge count by the record
  // size could cause. It also bounds the count before it is used to size the table.
  if (count > (bytes - kPersistentSaveHeaderBytes) / kPersistentSaveRecordBytes) return false;
  Table& entries = TableOf(table);
  entries.Rehash(count);
  const uint8_t* in = section + kPersistentSaveHeaderBytes;
  for (uint32_t i = 0; i < count; ++i, in += kPersistentSaveRecordBytes) {
    PersistentSaveRecord record;
    memcpy(&record, in, sizeof record);
    // Skipped records are not an error, so the table can end up with fewer entries than the count
    // while the load still returns true.
    if (!IsNamedSymbol(record.name)) continue;
    const PersistentVariableKey key{record.ownerLow, record.ownerHigh, record.name, record.kind, 0};
    const uint32_t value = table == PersistentTable::kBool ? (record.value & 0xFFu) : record.value;
    // Entries are added directly instead of through Set, so they start without a watcher and no
    // change event is raised.
    FindOrAdd(table, key, value);
  }
  return true;
}

uint32_t PersistentVariableStore::Count(PersistentTable table) const {
  return table == PersistentTable::kNone ? 0 : TableOf(table).Count();
}

uint32_t PersistentVariableStore::BucketCount(PersistentTable table) const {
  return table == PersistentTable::kNone ? 0 : TableOf(table).BucketCount();
}

namespace {
PersistentVariableStore* gStore = nullptr;
}  // namespace

PersistentVariableStore& GetPersistentVariableStore() {
  // After the store has been destroyed, the next request builds a new, empty one.
  if (gStore == nullptr) gStore = new PersistentVariableStore();
  return *gStore;
}

void DestroyPersistentVariableStore() {
  delete gStore;
  gStore = nullptr;
}

}  // namespace zyn
