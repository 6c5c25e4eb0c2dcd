/*
 * Finds the profile row that flammable data selects, and checks that the data and what it points
 * to lie inside the loaded section.
 */
#include "engine/instance/components/FlammableData.h"

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

// Index 2 gives the third row. The data holds no row count, so the index has no upper limit here;
// FlammableDataFits checks the resulting address.
const FlammableProfile* SelectFlammableProfile(const FlammableData& data) {
  if (data.profileIndex < 0 || data.profiles == nullptr) return nullptr;
  return data.profiles.Get() + data.profileIndex;
}

bool FlammableDataFits(const FlammableData* data, const void* section, size_t size) {
  // Each record is checked before its own pointers are followed, so the order of these tests
  // matters. Arrays with a count of 0 are not checked.
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size)) return false;
  if (data->flamePointCount != 0 &&
      !ElementsInsideSection(data->flamePoints.Get(), data->flamePointCount, section, size)) {
    return false;
  }
  if (data->effectSegment != nullptr && !TextInsideSection(data->effectSegment.Get(), section, size)) return false;
  const FlammableProfile* profile = SelectFlammableProfile(*data);
  if (profile == nullptr) return true;
  if (!ElementsInsideSection(profile, 1, section, size)) return false;
  if (profile->overrideCount != 0 &&
      !ElementsInsideSection(profile->overrides.Get(), profile->overrideCount, section, size)) {
    return false;
  }
  const BurnCurve* curve = profile->burnCurve.Get();
  if (curve == nullptr) return true;
  if (!ElementsInsideSection(curve, 1, section, size)) return false;
  return curve->pointCount == 0 ||
         ElementsInsideSection(curve->points.Get(), curve->pointCount, section, size);
}

}  // namespace zyn
