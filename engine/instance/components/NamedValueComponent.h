#pragma once
// The named values of one instance (instance-scope variables that scripts, action graphs and
// health states read and write) and "NamedValueComponentArray", which holds at most 500 of
// them. No instance gets one at birth: the first write of a named value makes it; a write
// that finds the array full is dropped, logged once per instance and counted. Removing the
// instance frees its table with the component.
//
//   if (zyn::VariableTable* values = zyn::FindNamedValues(*npc, true)) values->FindOrAdd(mood) = slot;
//   zyn::RemoveNamedValueComponent(*npc);               // instance removal

#include <cstdint>

#include "engine/core/variables/VariableTable.h"
#include "engine/instance/SavableComponent.h"
#include "engine/instance/SparseArray.h"

namespace zyn {

class Instance;

/// Named values are neither saved nor replicated: the base's operations do nothing.
class NamedValueComponent final : public ISavableComponent {
 public:
  NamedValueComponent() : table_(kReservedBuckets) {}
  /// Clears the table, releasing every name.
  ~NamedValueComponent() override { table_.Clear(); }

  VariableTable& Table() { return table_; }

 private:
  // 193 buckets allocated (the first size not below 100), 17 in use at first.
  static constexpr uint32_t kReservedBuckets = 100;
  VariableTable table_;
};

inline constexpr uint32_t kNamedValueComponentCapacity = 500;
using NamedValueComponentStore = SparseArray<NamedValueComponent, kNamedValueComponentCapacity>;
/// "NamedValueComponentArray", named from its first use.
NamedValueComponentStore& NamedValueComponentArray();
/// The instance's named-value table; with `create`, its component is made when missing.
/// Null without one (or when the array is full: the write is dropped, logged once per
/// instance and counted).
VariableTable* FindNamedValues(const Instance& instance, bool create);
/// Frees the instance's table and destroys its component, when it has one.
void RemoveNamedValueComponent(const Instance& instance);
/// Destroys every component (the instances are all freed) and forgets the dropped writes.
void RemoveAllNamedValueComponents();
/// Writes dropped because the array was full.
uint32_t DroppedNamedValueWrites();

}  // namespace zyn
