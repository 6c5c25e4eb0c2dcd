#pragma once
// The adaptation catalogue of the online services: for an adaptation id the texts of its
// banner (name and description string ids) and the two numbers its icon and banner show. The
// online services install the catalogue of the loaded packs; until they do, the least one knows
// no adaptation, so no adaptation banner or icon shows.
//
//   if (const zyn::AdaptationDefinition* d = zyn::GetAdaptationCatalogue().Find(id)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct AdaptationDefinition {
  int32_t nameId;         ///< localized-string id of its name
  int32_t descriptionId;  ///< localized-string id of its description
  uint32_t firstValue;
  int32_t secondValue;
};

class AdaptationCatalogue {
 public:
  virtual ~AdaptationCatalogue() = default;
  /// The definition of the adaptation; null when the catalogue has none.
  virtual const AdaptationDefinition* Find(uint32_t adaptationId) = 0;
};

class LeastAdaptationCatalogue final : public AdaptationCatalogue {
 public:
  const AdaptationDefinition* Find(uint32_t) override { return nullptr; }
};

ServiceSlot<AdaptationCatalogue>& AdaptationCatalogueSlot();
inline AdaptationCatalogue& GetAdaptationCatalogue() { return AdaptationCatalogueSlot().Get(); }

}  // namespace zyn
