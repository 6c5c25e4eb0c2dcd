#include "game/components/interact/InteractServices.h"

#include "game/components/interact/LootData.h"

namespace zyn {

uint32_t LeastInteractServices::TakeRegionItem(Instance&, bool) { return kLootNoneKey; }

ServiceSlot<InteractServices>& InteractServicesSlot() {
  static LeastInteractServices least;
  static ServiceSlot<InteractServices> slot(least);
  return slot;
}

}  // namespace zyn
