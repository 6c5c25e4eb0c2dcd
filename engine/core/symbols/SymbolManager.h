#pragma once
// The symbol table: every interned name with its 16-bit id and reference count. Names hash
// into 8191 chains; ids are handed out lowest-free-first from a free list, and the entry
// array grows by 4096 ids at a time up to 65,533 ids. Compiled data carries ids, so the
// names of the data build's symbol-id file are entered under exactly the file's ids, and
// the ids just past the file stay spare for a later, longer file.
//
//   zyn::SymbolManager& table = zyn::GetSymbolManager();
//   uint16_t id = table.FindOrAdd("health", true);   // count 0: the caller references it
//   table.AddRef(id);  ...  table.Release(id);        // a run-time name goes at count 0
//
// Main thread only; nothing is locked.

#include <cstdint>

#include "engine/core/symbols/SymbolHash.h"

namespace zyn {

/// Where a symbol-id file's names come from: ids 1 to LargestId, "" for an id without one.
class SymbolNameSource {
 public:
  virtual ~SymbolNameSource() = default;
  /// The highest id the file defines.
  virtual uint32_t LargestId() = 0;
  /// The name of an id from 1 to LargestId; "" when the file has none. Valid until the next call.
  virtual const char* NameOf(uint32_t id) = 0;
};

/// What entering a symbol-id file did.
struct SymbolFileLoad {
  uint32_t entered = 0;    ///< names now fixed under their file ids
  uint32_t conflicts = 0;  ///< names left out: the id holds another name, or the name another id
  uint32_t outOfRange = 0; ///< ids beyond the last id the table can hold
};

class SymbolManager {
 public:
  /// Entries reserved at construction.
  static constexpr uint32_t kInitialCapacity = 0x7000;
  /// Entries added each time the table is full.
  static constexpr uint32_t kCapacityGrowth = 4096;
  /// The entry array never grows beyond this; ids run from 1 to kLastId.
  static constexpr uint32_t kMaxCapacity = 0xFFFE;
  static constexpr uint16_t kLastId = kMaxCapacity - 1;
  /// A count that no longer moves: references are not counted past it, and releases leave it.
  static constexpr uint16_t kSaturatedCount = 0xFFFF;
  /// Ids kept spare after the first symbol-id file, for a later file that defines more.
  static constexpr uint32_t kSpareIds = 3000;
  /// End of a chain or of the free list.
  static constexpr uint16_t kNoId = 0xFFFF;

  /// An empty table holding only the empty name under id 0.
  SymbolManager();
  /// Frees the entries and the names the table copied.
  ~SymbolManager();
  SymbolManager(const SymbolManager&) = delete;
  SymbolManager& operator=(const SymbolManager&) = delete;

  /// The id of a name; 0 for a null, empty or unknown name.
  uint16_t Find(const char* name) const;
  /// The id of a name, added with count 0 when absent (0 for null or empty). With `copy`
  /// a new name is stored as a copy, else the caller's text is kept (it must outlive the
  /// table). A name already present keeps the text it was stored with.
  uint16_t FindOrAdd(const char* name, bool copy);
  /// FindOrAdd with a copy.
  uint16_t Add(const char* name);
  /// Adds a copied name that a last release never removes, and returns its id.
  uint16_t AddFixed(const char* name);
  /// Enters a copied name under the given id as fixed, the way loaded data names it: true
  /// when the id now holds that name; false when the id holds another name, the name sits
  /// under another id, or the id is 0 or beyond kLastId (ids in use keep their meaning).
  bool AddFixedAt(uint16_t id, const char* name);
  /// Enters a symbol-id file (see SymbolFileLoad) and, the first time, reserves the spare
  /// ids after it. Every file id keeps at least one reference. Conflicts are logged.
  SymbolFileLoad LoadNames(SymbolNameSource& source);

  /// Takes a reference on a named id; unknown ids and id 0 are left alone.
  void AddRef(uint16_t id);
  /// Drops a reference: a run-time name is removed at 0; a fixed name stays at 1; a
  /// saturated count is pinned and never lowered.
  void Release(uint16_t id);
  /// Unlinks a name from its chain, frees it when the table copied it and frees the id.
  void RemoveSymbol(uint16_t id);

  /// The name of an id: "" for id 0, null for a free, spare or unknown id.
  const char* Name(uint16_t id) const;
  /// The reference count of an id (0 for an unknown id).
  uint16_t Count(uint16_t id) const;
  /// True when the id is kept spare for a later symbol-id file.
  bool IsSpare(uint16_t id) const;
  /// The names in the chains (id 0 is in none).
  uint32_t CountSymbols() const;
  /// The highest id a symbol-id file has defined; 0 before any.
  uint32_t LoadedCount() const { return loadedCount_; }
  /// One past the last spare id; kNoId until a symbol-id file reserved them.
  uint16_t SpareEnd() const { return spareEnd_; }
  /// Entries in use or reserved (one past the highest id handed out).
  uint32_t EntryCount() const { return entryCount_; }
  /// Entries the array holds before it grows again.
  uint32_t Capacity() const { return capacity_; }

  /// Takes a reference on the table itself (each creator of the global table holds one).
  void AddTableRef() { ++tableRefs_; }
  /// References held on the table.
  uint32_t TableRefs() const { return tableRefs_; }

  /// The program's exit: while names other than the empty one are interned and no other
  /// holder remains, the global table is kept (statics still release into it); otherwise
  /// one table reference is dropped and the table destroyed with the last.
  static void ReleaseGlobal();

 private:
  struct Entry {
    const char* name;  // null when free; the spare marker when spare
    uint16_t count;
    uint16_t link;     // next id in the chain or the free list; kNoId ends either
    uint8_t flags;     // kOwnsName, kFixed
  };
  static constexpr uint8_t kOwnsName = 1;
  static constexpr uint8_t kFixed = 2;

  bool IsNamed(uint32_t id) const;
  uint16_t Insert(const char* name, uint32_t chain, bool copy);
  void Store(uint16_t id, const char* name, uint32_t chain, bool copy);
  void EnsureEntry(uint32_t id);
  void UnlinkFree(uint16_t id);
  void MakeSpare(uint16_t id);

  uint16_t chains_[kSymbolChainCount];
  Entry* entries_ = nullptr;
  uint32_t entryCount_ = 0;
  uint32_t capacity_ = 0;
  uint16_t freeHead_ = kNoId;
  uint16_t spareEnd_ = kNoId;
  bool sparesReserved_ = false;
  uint32_t loadedCount_ = 0;
  uint32_t tableRefs_ = 0;
};

/// The game's symbol table, created on first use with one reference for the program.
SymbolManager& GetSymbolManager();
/// The game's symbol table, or null when none exists (never creates one).
SymbolManager* FindSymbolManager();

}  // namespace zyn
