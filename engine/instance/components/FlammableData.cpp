#include "engine/instance/components/FlammableData.h"

#include "engine/instance/LoadedSpan.h"

namespace zyn {

const FlammableProfile* SelectFlammableProfile(const FlammableData& data) {
  if (data.profileIndex < 0 || data.profiles == nullptr) return nullptr;
  return data.profiles.Get() + data.profileIndex;
}

bool FlammableDataFits(const FlammableData* data, const void* section, size_t size) {
  if (data == nullptr || !SpanInsideSection(data, 1, sizeof(FlammableData), section, size)) return false;
  const FlammableProfile* profile = SelectFlammableProfile(*data);
  if (profile == nullptr) return true;
  if (!SpanInsideSection(profile, 1, sizeof(FlammableProfile), section, size)) return false;
  if (profile->overrideCount != 0 &&
      !SpanInsideSection(profile->overrides.Get(), profile->overrideCount, sizeof(FlammableOverride), section, size)) {
    return false;
  }
  const BurnCurve* curve = profile->burnCurve.Get();
  if (curve == nullptr) return true;
  if (!SpanInsideSection(curve, 1, sizeof(BurnCurve), section, size)) return false;
  return curve->pointCount == 0 ||
         SpanInsideSection(curve->points.Get(), curve->pointCount, sizeof(CurvePoint), section, size);
}

}  // namespace zyn
