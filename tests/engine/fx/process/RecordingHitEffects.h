#pragma once
// A hit-effect starter for the collision and probe tests: it records each effect asked for.

#include <cstdint>
#include <vector>

#include "engine/fx/process/HitEffects.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn::test {

/// Records the hit effects asked for.
class RecordingHitEffects final : public HitEffects {
 public:
  void Start(Instance& owner, int32_t effectId, const SurfaceHit& hit, bool oriented) override {
    owners.push_back(&owner);
    ids.push_back(effectId);
    heights.push_back(hit.position.z);
    orientedAll = orientedAll && oriented;
  }
  std::vector<Instance*> owners;
  std::vector<int32_t> ids;
  std::vector<float> heights;
  bool orientedAll = true;
};

}  // namespace zyn::test
