/*
 * Keeps named slots in a hash map keyed by symbol id. One symbol reference is held per entry:
 * inserting takes it, and removal, clearing and destruction give it back. The global table and the
 * service slot for instance tables also live here.
 */
#include "engine/core/variables/VariableTable.h"

namespace zyn {
namespace {
VariableTable* gGlobalTable = nullptr;

// A name read before it was ever stored reads as the float 0.
VariableSlot EmptySlot() { return VariableSlot::Float(0.0f); }

class NoVariableOwners final : public VariableOwners {
 public:
  void OwnerWordsOf(const Instance& /*instance*/, uint32_t words[2]) const override { words[0] = words[1] = 0; }
  VariableTable* FindTable(const uint32_t /*words*/[2], bool /*create*/) const override { return nullptr; }
};
}  // namespace

VariableTable::~VariableTable() {
  for (auto it = slots_.Begin(); it != slots_.End(); ++it) GetSymbolManager().Release(it->key);
}

VariableSlot& VariableTable::FindOrAdd(const Symbol& name) {
  if (VariableSlot* slot = slots_.FindValue(name.Id())) return *slot;
  // Reached only when the name is new, so finding it again adds no second reference.
  GetSymbolManager().AddRef(name.Id());
  return slots_.Add(name.Id(), EmptySlot())->value;
}

VariableSlot* VariableTable::Find(const Symbol& name) const { return slots_.FindValue(name.Id()); }

void VariableTable::Clear() {
  // The releases come before slots_.Clear() because the ids are read from the entries.
  for (auto it = slots_.Begin(); it != slots_.End(); ++it) GetSymbolManager().Release(it->key);
  slots_.Clear();
}

uint32_t VariableTable::Remove(const Symbol& name) {
  const uint32_t removed = slots_.Remove(name.Id());
  for (uint32_t reference = 0; reference < removed; ++reference) GetSymbolManager().Release(name.Id());
  return removed;
}

ServiceSlot<VariableOwners>& VariableOwnersSlot() {
  // Built before the slot that is constructed from it, and so destroyed after it.
  static NoVariableOwners none;
  static ServiceSlot<VariableOwners> slot(none);
  return slot;
}
VariableOwners& GetVariableOwners() { return VariableOwnersSlot().Get(); }

void CreateGlobalVariableTable() {
  // A repeated call keeps the existing table and its entries.
  if (gGlobalTable == nullptr) gGlobalTable = new VariableTable(VariableTable::kGlobalReservedBuckets);
}

void DestroyGlobalVariableTable() {
  delete gGlobalTable;
  gGlobalTable = nullptr;
}

VariableTable* GetGlobalVariableTable() { return gGlobalTable; }

}  // namespace zyn
