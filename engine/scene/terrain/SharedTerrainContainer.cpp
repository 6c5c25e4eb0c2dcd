/*
 * Stores shared terrain instances and releases their render instances when the container goes.
 */
#include "engine/scene/terrain/SharedTerrainContainer.h"

namespace zyn {

SharedTerrainContainer::~SharedTerrainContainer() {
  for (SharedTerrainInstance& instance : instances_) instance.record.ReleaseRenderInstance();
}

void SharedTerrainContainer::ApplyToInstance(SharedTerrainInstance&) {}

// The template should hold no render instance: copies share its pointer, and the destructor
// releases it once per copy.
void SharedTerrainContainer::Resize(uint32_t n, const SharedTerrainInstance& templateInstance) {
  if (n > instances_.capacity()) instances_.reserve(n);
  instances_.resize(n, templateInstance);
}

}  // namespace zyn
