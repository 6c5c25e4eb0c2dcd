#pragma once
// A name for one persistent variable: the native data of the sticky script values, and
// what native code of other subsystems holds to reach a saved flag, counter or amount.
// It registers with its table on first use and, attached to a script object, can make that
// object the entry's watcher.
//
//   zyn::PersistentVariableRef ref;
//   ref.ConstructDefault();
//   ref.Bind(zyn::PersistentTable::kBool, nameId, zyn::PersistentVariableKey::kGlobal, 0, 0);
//   ref.Set(zyn::PersistentTable::kBool, 1);
//   ...
//   ref.Destroy();
//
// The record lies in script memory inside a sticky value (48 bytes), so it has no
// constructor or destructor of its own: the sticky descriptor calls the operations below.

#include <cstddef>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/script/variables/PersistentVariableKey.h"
#include "engine/script/variables/PersistentVariableStore.h"

namespace zyn {

class ScriptObject;

struct PersistentVariableRef {
  /// Modes of a sticky value's initialiser.
  static constexpr uint8_t kModeGlobal = 1;
  static constexpr uint8_t kModeNumberedOwner = 2;

  PersistentVariableKey key;            // as constructed or attached
  PersistentVariableKey registeredKey;  // the copy every table operation uses
  uint8_t table;                        // PersistentTable; kNone until registered
  uint8_t watching;                     // the owner was made the entry's watcher
  uint8_t mode;
  uint8_t unused;

  /// Clears every field.
  void ConstructDefault();
  /// A sticky value's initial state: the name (one reference held) and the mode.
  void Construct(uint16_t name, uint8_t mode);
  /// Clears the entry's watcher when watching; releases both names.
  void Destroy();
  /// Copies every field, names counted; the copy counts as watching too.
  void Assign(const PersistentVariableRef& other);

  /// On first use: copies the key, records the table and adds the variable with the default.
  void Register(PersistentTable with, uint32_t defaultWord = 0);
  /// For native callers: a global key (kind 4) or a numbered one (kind 5) of the name, then
  /// registers with the default and stops the entry's watching.
  void Bind(PersistentTable with, uint16_t name, uint8_t kind, int32_t owner, uint32_t defaultWord);
  /// A sticky value joins its owner: builds the key by mode, registers, and for modes other
  /// than global makes the owner the watcher.
  void Attach(PersistentTable with, ScriptObject* owner);
  /// The value word (registering first).
  uint32_t Get(PersistentTable with);
  /// Stores the value word (registering first); the watcher hears of it.
  void Set(PersistentTable with, uint32_t word);
  /// Names a key before the first use (names counted).
  void SetKey(const PersistentVariableKey& named);
  /// Names a registered key of a table without touching the store (a temporary value).
  void NameKey(const PersistentVariableKey& named, PersistentTable with);
  /// Kind, name and both owner words equal.
  bool SameVariable(const PersistentVariableRef& other) const { return key == other.key; }

  /// Appends a 24-byte record of the current value to the save system's pending list
  /// (nothing when it is full).
  void CaptureSnapshot(PersistentTable with);
  /// Sets the variable a snapshot record names to its value.
  static void ApplySnapshot(const uint8_t* record);
};

/// Bytes of a sticky value; the record must fit.
inline constexpr uint32_t kStickyValueBytes = 48;
static_assert(sizeof(PersistentVariableRef) <= kStickyValueBytes);

/// A snapshot record as the save system keeps it (24 bytes; unwritten bytes are zero).
struct PersistentSnapshotRecord {
  int32_t ownerLow;
  int32_t ownerHigh;
  uint16_t name;
  uint8_t kind;
  uint8_t unused[5];
  uint32_t type;  // 0 bool, 1 int, 2 float
  uint32_t value;
};
static_assert(sizeof(PersistentSnapshotRecord) == 24);
static_assert(offsetof(PersistentSnapshotRecord, type) == 16 && offsetof(PersistentSnapshotRecord, value) == 20);

/// Where snapshots go: the save system's pending script entries.
class PersistentSnapshotList {
 public:
  virtual ~PersistentSnapshotList() = default;
  /// A zeroed 24-byte record to fill, or null when the list is full.
  virtual uint8_t* AllocRecord() = 0;
};
/// Until the save system installs its list, no snapshot is kept.
ServiceSlot<PersistentSnapshotList>& PersistentSnapshotListSlot();

}  // namespace zyn
