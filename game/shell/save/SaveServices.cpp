/*
 * Keeps the services slot and a table of entry owners, indexed by entry type, that the save system
 * asks to size, fill and apply their entries.
 */
#include "game/shell/save/SaveServices.h"

#include "game/shell/save/LeastSaveServices.h"
#include "game/shell/save/SavedState.h"

namespace zyn {
namespace {

SaveEntryOwner* gOwners[kSaveEntryTypeCount] = {};

}  // namespace

ServiceSlot<SaveServices>& SaveServicesSlot() {
  static LeastSaveServices least;
  static ServiceSlot<SaveServices> slot(least);
  return slot;
}

SaveServices& GetSaveServices() { return SaveServicesSlot().Get(); }

void RegisterSaveEntryOwner(uint32_t type, SaveEntryOwner* owner) {
  if (type < kSaveEntryTypeCount) gOwners[type] = owner;
}

// Out-of-range types answer null, like types without an owner.
SaveEntryOwner* GetSaveEntryOwner(uint32_t type) { return type < kSaveEntryTypeCount ? gOwners[type] : nullptr; }

}  // namespace zyn
