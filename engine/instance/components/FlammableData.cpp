#include "engine/instance/components/FlammableData.h"

namespace zyn {

namespace {

bool InsideSection(const void* at, uint64_t count, size_t elementSize, const void* section, size_t size) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(at);
  if (start < begin || start > begin + size) return false;
  return count <= (begin + size - start) / elementSize;
}

}  // namespace

const FlammableProfile* SelectFlammableProfile(const FlammableData& data) {
  if (data.profileIndex < 0 || data.profiles == nullptr) return nullptr;
  return data.profiles.Get() + data.profileIndex;
}

bool FlammableDataFits(const FlammableData* data, const void* section, size_t size) {
  if (data == nullptr || !InsideSection(data, 1, sizeof(FlammableData), section, size)) return false;
  const FlammableProfile* profile = SelectFlammableProfile(*data);
  if (profile == nullptr) return true;
  if (!InsideSection(profile, 1, sizeof(FlammableProfile), section, size)) return false;
  if (profile->overrideCount != 0 &&
      !InsideSection(profile->overrides.Get(), profile->overrideCount, sizeof(FlammableOverride), section, size)) {
    return false;
  }
  const BurnCurve* curve = profile->burnCurve.Get();
  if (curve == nullptr) return true;
  if (!InsideSection(curve, 1, sizeof(BurnCurve), section, size)) return false;
  return curve->pointCount == 0 ||
         InsideSection(curve->points.Get(), curve->pointCount, sizeof(CurvePoint), section, size);
}

}  // namespace zyn
