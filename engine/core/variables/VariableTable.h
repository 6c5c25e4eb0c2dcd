#pragma once
// A table of named variables keyed by symbol id: the global table and each instance's
// named-value table. Each entry holds a reference to its name's symbol.
//
//   zyn::CreateGlobalVariableTable();
//   zyn::VariableSlot& slot = zyn::GetGlobalVariableTable()->FindOrAdd(name);   // float 0 when new
//   slot = zyn::VariableSlot::Int(3);

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableSlot.h"

namespace zyn {

class Instance;

class VariableTable {
 public:
  /// Buckets the global table reserves.
  static constexpr uint32_t kGlobalReservedBuckets = 100;

  explicit VariableTable(uint32_t reservedBuckets = kGlobalReservedBuckets) : slots_(reservedBuckets) {}
  /// Releases the symbol of every entry.
  ~VariableTable();
  VariableTable(const VariableTable&) = delete;
  VariableTable& operator=(const VariableTable&) = delete;

  /// The slot of a name, adding a float 0.0 slot when missing.
  VariableSlot& FindOrAdd(const Symbol& name);
  /// The slot of a name, or null.
  VariableSlot* Find(const Symbol& name) const;
  /// Removes every entry of a name; returns how many. An emptied table keeps one bucket in use.
  uint32_t Remove(const Symbol& name);
  /// Removes every entry, releasing each name's symbol.
  void Clear();
  /// Entries held.
  uint32_t Count() const { return slots_.Count(); }
  /// Buckets in use.
  uint32_t BucketCount() const { return slots_.BucketCount(); }
  /// Length of the bucket array.
  uint32_t AllocatedBuckets() const { return slots_.AllocatedBuckets(); }

 private:
  HashMap<uint16_t, VariableSlot> slots_;
};

/// Where instance-scope variables live: installed by the instance layer.
class VariableOwners {
 public:
  virtual ~VariableOwners() = default;
  /// The owner words {slot index, id} of an instance.
  virtual void OwnerWordsOf(const Instance& instance, uint32_t words[2]) const = 0;
  /// The named-value table of the owner; with create, the component is added when
  /// missing. Null when there is none (or none can be added).
  virtual VariableTable* FindTable(const uint32_t words[2], bool create) const = 0;
};

/// The owners in force: until the instance system installs its own, no instance owns a table.
ServiceSlot<VariableOwners>& VariableOwnersSlot();
/// VariableOwnersSlot().Get().
VariableOwners& GetVariableOwners();

/// Creates the global table (game initialisation).
void CreateGlobalVariableTable();
/// Destroys it, releasing every entry's symbol.
void DestroyGlobalVariableTable();
/// The global table, or null.
VariableTable* GetGlobalVariableTable();

}  // namespace zyn
