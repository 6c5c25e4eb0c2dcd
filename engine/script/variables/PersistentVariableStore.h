#pragma once
// The values the game keeps across saves: three typed tables (bool, int, float) keyed by
// PersistentVariableKey. An entry may have a watcher, a script object told through its
// game-base change event whenever the value is set.
//
//   zyn::PersistentVariableStore& store = zyn::GetPersistentVariableStore();
//   store.Set(zyn::PersistentTable::kInt, key, 3);      // the watcher, if any, hears of it
//   int32_t n = store.GetInt(key);                      // a missing key is added with 0
//   store.Reset();                                      // a new game
//
// Values travel as 32-bit words: an int32, a float's bits, or 0/1 for a bool. Everything
// here runs on the main thread.

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/script/variables/PersistentVariableKey.h"

namespace zyn {

class ScriptObject;

enum class PersistentTable : uint8_t { kNone = 0, kBool = 1, kInt = 2, kFloat = 3 };

/// The save section of each table: 8 bool, 9 int, 10 float.
uint32_t PersistentSaveSection(PersistentTable table);
/// The table a save section holds; kNone for any other section.
PersistentTable PersistentTableOfSection(uint32_t section);

/// Bytes of a saved table: the header words, then one record per entry.
inline constexpr uint32_t kPersistentSaveHeaderBytes = 12;
inline constexpr uint32_t kPersistentSaveRecordBytes = 24;

/// One saved entry, as a save section holds it (the bytes it leaves unwritten are zero).
struct PersistentSaveRecord {
  int32_t ownerLow;
  int32_t ownerHigh;
  uint16_t name;
  uint8_t kind;
  uint8_t unused[5];
  uint32_t value;
  uint32_t spare;
};
static_assert(sizeof(PersistentSaveRecord) == kPersistentSaveRecordBytes);

class PersistentVariableStore {
 public:
  /// Buckets each table reserves storage for (the tables start with 17 and grow).
  static constexpr uint32_t kBoolReservedBuckets = 4096;
  static constexpr uint32_t kNumberReservedBuckets = 512;

  PersistentVariableStore();
  ~PersistentVariableStore();
  PersistentVariableStore(const PersistentVariableStore&) = delete;
  PersistentVariableStore& operator=(const PersistentVariableStore&) = delete;

  /// The value word of key; a missing key is added with no watcher and the default.
  uint32_t Get(PersistentTable table, const PersistentVariableKey& key, uint32_t defaultWord = 0);
  /// Stores the value (adding the entry when missing), then tells the watcher once.
  void Set(PersistentTable table, const PersistentVariableKey& key, uint32_t word);
  /// Sets the entry's watcher (null clears it); nothing when the key is absent.
  void SetWatcher(PersistentTable table, const PersistentVariableKey& key, ScriptObject* watcher);
  /// The entry's watcher, or null (also when absent).
  ScriptObject* Watcher(PersistentTable table, const PersistentVariableKey& key) const;
  /// Whether the key has an entry.
  bool Contains(PersistentTable table, const PersistentVariableKey& key) const;

  bool GetBool(const PersistentVariableKey& key) { return Get(PersistentTable::kBool, key) != 0; }
  int32_t GetInt(const PersistentVariableKey& key) { return static_cast<int32_t>(Get(PersistentTable::kInt, key)); }
  float GetFloat(const PersistentVariableKey& key);

  /// Removes every entry of all three tables (a new game).
  void Reset();
  /// Removes every entry of one table.
  void ResetTable(PersistentTable table);

  /// Bytes the table's save section needs: 12 + 24 x entries.
  uint32_t SaveBytes(PersistentTable table) const;
  /// Writes the entry count at byte 8 and the records from byte 12, in bucket order, each
  /// bucket from its head; bytes 0-7 are the container's. Writes nothing when `bytes` is
  /// too small for them all. Watchers are not saved.
  void Save(PersistentTable table, uint8_t* section, uint32_t bytes) const;
  /// Replaces the table by a saved section: entries whose name is not a symbol of the
  /// table in force are dropped, later copies of a key too. A section whose count does not
  /// fit its bytes leaves the table empty and answers false.
  bool Load(PersistentTable table, const uint8_t* section, uint32_t bytes);

  /// Entries held, and buckets in use, of a table.
  uint32_t Count(PersistentTable table) const;
  uint32_t BucketCount(PersistentTable table) const;

 private:
  struct Entry {
    ScriptObject* watcher;    // told of changes; null for none
    ScriptObject* suspended;  // the watcher while its own change event runs
    uint32_t value;
  };
  using Table = HashTable<PersistentVariableKey, Entry, PersistentVariableKeyTraits>;

  Table& TableOf(PersistentTable table) const;
  Entry& FindOrAdd(PersistentTable table, const PersistentVariableKey& key, uint32_t defaultWord);
  void Notify(PersistentTable table, const PersistentVariableKey& key, uint32_t word);

  Table* tables_[3];
};

/// The one store of the process, made on first use.
PersistentVariableStore& GetPersistentVariableStore();
/// Frees it with its entries (at exit, and between tests); the next use makes a new one.
void DestroyPersistentVariableStore();

}  // namespace zyn
