/*
 * Keeps, per object, the precomputed regression models of its animation set and uses them to turn
 * a direction into two blend values. OfObject asks FindObjectAnimSet for the current set, reuses
 * the kept map while that pointer is unchanged and otherwise calls Build. The models refer to
 * descriptors in the object's data, so a map is of use just as long as that data stays loaded.
 */
#include "engine/anim/layered/channels/DirectionBlendMap.h"

#include <algorithm>

#include "engine/anim/layered/channels/AnimSetData.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

namespace {

struct KeptMap {
  uint32_t objectId;
  const AnimSetData* set;
  // Held by pointer so that a map's address survives growth of the list; it ends when the entry is
  // rebuilt or erased.
  std::unique_ptr<DirectionBlendMap> map;
};

// Main thread only.
std::vector<KeptMap>& KeptMaps() {
  static std::vector<KeptMap> maps;
  return maps;
}

// A precomputed model sees no bones: fitted descriptors are left out before the check.
constexpr uint32_t kNoBones = 0;

}  // namespace

std::unique_ptr<DirectionBlendMap> DirectionBlendMap::Build(const AnimSetData& set, const AnimDataExtent& data) {
  auto map = std::make_unique<DirectionBlendMap>();
  const auto* descriptors = reinterpret_cast<const RegressionDescriptor*>(set.regressions.Get());
  for (uint32_t i = 0; i < set.regressionCount; ++i) {
    const RegressionDescriptor* d = descriptors + i;
    if (!data.Holds(d, sizeof(RegressionDescriptor))) break;
    // The bone count of 0 refuses no precomputed descriptor, because the bone test applies to
    // fitted ones.
    const bool usable = d->precomputed != 0 && CheckRegressionDescriptor(d, data, kNoBones) == RegressionCheck::kGood;
    // An unusable descriptor still takes a slot, which keeps slot i in step with descriptor i. The
    // null sampler is enough here, since precomputed models are copied without sampling.
    map->models_.push_back(usable ? BuildRegressionModel(*d, nullptr, nullptr) : nullptr);
  }
  return map;
}

const DirectionBlendMap* DirectionBlendMap::OfObject(uint32_t objectId) {
  std::vector<KeptMap>& maps = KeptMaps();
  const AnimSetData* set = FindObjectAnimSet(objectId);
  const ObjectRecord* record = set != nullptr ? FindObjectRecord(objectId) : nullptr;
  auto kept = std::find_if(maps.begin(), maps.end(), [&](const KeptMap& k) { return k.objectId == objectId; });
  // Covers both a missing set and a missing record, and drops the map left from an earlier load.
  if (record == nullptr) {
    if (kept != maps.end()) maps.erase(kept);
    return nullptr;
  }
  if (kept != maps.end() && kept->set == set) return kept->map.get();
  std::unique_ptr<DirectionBlendMap> map = Build(*set, ObjectDataExtent(*record));
  if (kept != maps.end()) {
    kept->set = set;
    kept->map = std::move(map);
    return kept->map.get();
  }
  maps.push_back({objectId, set, std::move(map)});
  return maps.back().map.get();
}

const PoseRegressionModel* DirectionBlendMap::FindByAnim(int32_t animation) const {
  // Just the low 16 bits are compared, so -1 looks for row 0xFFFF.
  return FindModelByRow(models_, static_cast<uint32_t>(animation));
}

const PoseRegressionModel* DirectionBlendMap::FindByKind(uint8_t kind) const { return FindModelByType(models_, kind); }

void DirectionBlendMap::Evaluate(const PoseRegressionModel& entry, const Vector3& direction, float values[2]) {
  EvaluateRegression(entry, direction, &values[0], &values[1]);
}

uint32_t DirectionBlendMap::ModelCount() const {
  return static_cast<uint32_t>(std::count_if(models_.begin(), models_.end(), [](const auto& m) { return m != nullptr; }));
}

}  // namespace zyn
