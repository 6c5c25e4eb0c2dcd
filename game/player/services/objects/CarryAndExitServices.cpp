// The least carry reads and their slot.

#include "engine/instance/components/PortableComponent.h"
#include "game/player/services/reads/PlayerCarryReads.h"

namespace zyn {

bool LeastPlayerCarryReads::PortableData(const Instance& object, CarriedPortableData* out) {
  const PortableComponent* portable = FindPortableComponent(&object);
  if (portable == nullptr) return false;
  *out = CarriedPortableData{};
  out->flagWord = portable->stateFlags;
  // While she aims a throw the component keeps the throw's start: the point she holds it from.
  out->heldPoint = portable->trajectoryStart;
  return true;
}

ServiceSlot<PlayerCarryReads>& PlayerCarryReadsSlot() {
  static LeastPlayerCarryReads least;
  static ServiceSlot<PlayerCarryReads> slot(least);
  return slot;
}

}  // namespace zyn
