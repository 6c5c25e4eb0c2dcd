/*
 * Redirects a unit's links in place to the first variant whose content is available; a link
 * without settings or without an available variant keeps the target it came with.
 */
#include "engine/world/LinkVariants.h"

#include <cstdio>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

class NoDownloadedContent final : public ContentAvailability {
 public:
  bool IsAvailable(uint32_t, uint32_t) override { return false; }
};

}  // namespace

ServiceSlot<ContentAvailability>& ContentAvailabilitySlot() {
  // Declared before the slot that refers to it, so the slot has an answer from its first use.
  static NoDownloadedContent least;
  static ServiceSlot<ContentAvailability> slot(least);
  return slot;
}

void PickLinkVariants(UnitData& data) {
  const UnitSettings* settings = data.settings.Get();
  if (settings == nullptr || data.header == nullptr) return;
  ContentAvailability& content = ContentAvailabilitySlot().Get();
  UnitHeader& header = *data.header;
  for (int32_t i = 0; i < header.linkCount; ++i) {
    UnitLink& link = header.links.Get()[i];
    if (link.linkSettingsIndex < 0) continue;
    const UnitLinkSettings& linkSettings = settings->linkSettings.Get()[link.linkSettingsIndex];
    for (uint32_t v = 0; v < linkSettings.variantCount; ++v) {
      const UnitLinkVariant& variant = linkSettings.variants.Get()[v];
      // Variant order is priority: if variant 0 is unavailable while 1 and 2 are available, 1 wins
      // and the break skips 2.
      if (!content.IsAvailable(variant.availabilityArgs[0], variant.availabilityArgs[1])) continue;
      link.unitId = static_cast<int16_t>(variant.unitId);
      link.peerSignal = static_cast<int16_t>(variant.peerSignal);
      std::snprintf(link.unitName, sizeof link.unitName, "%s", variant.unitName.Get());
      link.neighbour = FindStreamUnit(variant.unitId);
      break;
    }
  }
}

}  // namespace zyn
