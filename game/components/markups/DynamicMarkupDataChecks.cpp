/*
 * Vets a loaded markup block from the outside in: first the block, then the two pieces of data it
 * points to, then its floats. The first failure ends the check and leaves its reason in `why`.
 * InstallDynamicMarkupDataHooks registers this check under the component's key, wrapped to fit the
 * registry's untyped signature.
 */
#include "game/components/markups/DynamicMarkupDataChecks.h"

#include <cmath>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/physics/RopeSettingsRecord.h"
#include "game/components/DynamicMarkupComponent.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {
namespace markup_checks {

constexpr const char* kDynamicMarkupDataName = "DynamicMarkupComponent";
bool FloatsAreNumbers(const DynamicMarkupData& data) {
  const float values[] = {data.startOffset[0],    data.startOffset[1],     data.startOffset[2],
                          data.endOffset[0],      data.endOffset[1],       data.endOffset[2],
                          data.drawableOffset[0], data.drawableOffset[1],  data.drawableOffset[2],
                          data.drawableAngles[0], data.drawableAngles[1],  data.drawableAngles[2],
                          data.ropeLifetime,      data.ropeLengthFactor,   data.ropeRangeMinimum,
                          data.ropeRangeMaximum,  data.ropeStiffnessFactor};
  for (const float value : values) {
    // isfinite turns away infinities as well as NaN.
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace markup_checks

bool DynamicMarkupDataFits(const DynamicMarkupData* data, const void* section, size_t size, const char** why) {
  // This test must come first, because the later ones read the block's own fields. A null block is
  // refused, not treated as absent.
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size))
    return RefuseLoaded(why, "dynamic markup data: the block lies outside the section");
  // A count of zero passes whatever the pointer word holds.
  if (!LoadedListFits(data->bands.Get(), data->bandCount, section, size))
    return RefuseLoaded(why, "dynamic markup data: the slope bands lie outside the section");
  const void* rope = data->ropeParameters.Get();
  // Null means no rope and passes. Otherwise LoadedWordFits settles the word boundary, and the
  // span test then asks for all kRopeDescriptionSize bytes, so a description cut short by the
  // section's end is refused.
  if (rope != nullptr && (!LoadedWordFits(rope, section, size) ||
                          !SpanInsideSection(rope, 1, kRopeDescriptionSize, section, size)))
    return RefuseLoaded(why, "dynamic markup data: the rope parameters lie outside the section");
  if (!markup_checks::FloatsAreNumbers(*data)) return RefuseLoaded(why, "dynamic markup data: a value is not a number");
  return true;
}

void InstallDynamicMarkupDataHooks() {
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                        const char** why) {
    // The definition arrives untyped; the cast relies on the key below selecting only dynamic
    // markup blocks.
    return DynamicMarkupDataFits(static_cast<const DynamicMarkupData*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(markup_checks::kDynamicMarkupDataName), kFits});
}

}  // namespace zyn
