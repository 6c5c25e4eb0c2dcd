#pragma once
// The instance-scope named values of one instance, in "NamedValueComponentArray" (a sparse
// array of at most 500, found by the instance's handle). An instance gets its component on
// the first store; when the array is full the store is dropped, logged once per instance and
// counted. Instance-scope variables (VariableRef::kInstance) live in these tables: the array
// installs itself as the variables' owners.
//
//   if (zyn::NamedValueComponent* values = zyn::FindOrAddNamedValueComponent(slot, id))
//     values->Table().FindOrAdd(name) = value;
//   zyn::RemoveNamedValueComponent(*instance);        // removal

#include <cstdint>

#include "engine/core/variables/VariableTable.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

class NamedValueComponent final : public ISavableComponent {
 public:
  NamedValueComponent() : table_(kReservedBuckets) {}
  /// Clears the table, releasing every name.
  ~NamedValueComponent() override { table_.Clear(); }
  NamedValueComponent(const NamedValueComponent&) = delete;
  NamedValueComponent& operator=(const NamedValueComponent&) = delete;

  VariableTable& Table() { return table_; }

 private:
  // 193 buckets allocated (the first size not below 100), 17 in use at first.
  static constexpr uint32_t kReservedBuckets = 100;
  VariableTable table_;
};

/// Components the array holds at most.
inline constexpr uint32_t kNamedValueComponentCapacity = 500;
using NamedValueComponentStore = SparseArray<NamedValueComponent, kNamedValueComponentCapacity>;

/// The array (named and empty on first use; the instance-system start-up constructs it again).
NamedValueComponentStore& NamedValueComponentArray();
/// The component of the instance {slot, id}, or null.
NamedValueComponent* FindNamedValueComponent(uint32_t slot, uint32_t id);
/// Find, else add; a store that finds the array full is dropped (null): logged once per
/// instance and counted. When {slot, id} is the slot's live instance, a table left in the
/// slot by a former instance is destroyed first.
NamedValueComponent* FindOrAddNamedValueComponent(uint32_t slot, uint32_t id);
/// Destroys the instance's component when it has one.
void RemoveNamedValueComponent(const Instance& instance);
/// Stores dropped because the array was full, since the last reset.
uint32_t DroppedNamedValueStores();
/// Empties the array and forgets the drops (start-up, tests).
void ResetNamedValueComponents();

}  // namespace zyn
