/*
 * Walks the entity runs of one request and puts each entity through kind and mask checks, then the
 * light's volume, the distance filter, the shadow volume and the packed trees. An entity that is
 * kept becomes one 32-bit entry holding its bin, its index and its flags. The entries go behind
 * the count in the scratch block, and FinishCullingJob receives that count.
 */
#include "engine/scene/visibility/DynamicEntitiesJob.h"

#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/visibility/EntityDistanceFilter.h"

namespace zyn {

namespace {

/// Input 3 + r is cell record r's entity pointer list.
constexpr uint32_t kFirstCellInput = 3;

/// Whether one of the trees (back to back) lets the bounds through; the first that does ends
/// the walk.
bool AnyTreeAccepts(const unsigned char* trees, uint32_t count, const BasicCullingVolume& bounds) {
  for (uint32_t t = 0; t < count; ++t) {
    const auto& tree = *reinterpret_cast<const PackedOcclusionTree*>(trees);
    if (PackedOcclusionTree::TestVolume(tree, bounds)) return true;
    // Trees differ in size, so the next one starts where this one's node count says it ends.
    trees += PackedOcclusionTree::BlockBytes(tree.NodeCount());
  }
  return false;
}

}  // namespace

void JobHarness_JobFindDynamicEntities::Run() {
  const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
  const auto& request = *static_cast<const FindDynamicEntitiesRequest*>(job_.GetInput(1).data);
  const auto* trees = static_cast<const unsigned char*>(job_.GetInput(2).data);
  const PolytopeBlock* casters =
      request.shadowFlag != 0 ? static_cast<const PolytopeBlock*>(job_.GetOutput(0).data) : nullptr;
  auto* results = static_cast<CullingResultBlock*>(job_.scratch.data);
  auto* entries = reinterpret_cast<uint32_t*>(results + 1);
  const bool treesGiven = request.treeCount != 0;
  uint32_t count = 0;
  for (uint32_t r = 0; r < request.cellCount; ++r) {
    const DynamicEntityCell& cell = request.Cells()[r];
    const bool test = (cell.testFlag & DynamicEntityCell::kTest) != 0;
    auto* const* list = static_cast<SceneEntity* const*>(job_.GetInput(kFirstCellInput + r).data);
    for (uint32_t i = 0; i < cell.entityCount; ++i) {
      PrefetchCullDataAhead(list + cell.firstPosition, i, cell.entityCount);
      SceneEntity& entity = *list[cell.firstPosition + i];
      const bool viewCandidate = (entity.KindFlags() & EntityCullData::kDrawnInViewsMask) ==
                                     EntityCullData::kDrawnInViewsValue &&
                                 (entity.PassMask() & request.viewCategoryMask) != 0;
      const bool shadowCandidate = casters != nullptr && (entity.KindFlags() & EntityCullData::kCastsShadows) != 0 &&
                                   (entity.PassMask() & request.shadowCategoryMask) != 0;
      if (!viewCandidate && !shadowCandidate) continue;
      const EntityCullData& data = entity.CullData();
      // Both must pass: the light's volume first, as it rejects most and costs least.
      if (test && !VolumesOverlap(request.queryVolume, data.worldBounds)) continue;
      // A pass may store the entity's LOD distance, and that stays stored even when a later test
      // drops the entity.
      if (!PassesEntityDistanceFilter(entity, data, *completion.context)) continue;
      // With no trees to ask, or in a cell that needs no test, the entity counts as seen already;
      // otherwise the tree walk below has to grant the flag.
      const uint32_t flags = test && treesGiven ? 0u : FindDynamicEntitiesRequest::kSeen;
      uint32_t found = flags;
      if (shadowCandidate) {
        if (ShadowVolumeTest(data.worldBounds, *casters)) {
          found |= FindDynamicEntitiesRequest::kCastsShadow;
        } else if (!viewCandidate) {
          // It was a shadow candidate only, so nothing is left to report; a view candidate goes on
          // without the shadow flag.
          continue;
        }
      }
      if (test && treesGiven && AnyTreeAccepts(trees, request.treeCount, data.worldBounds)) {
        found |= FindDynamicEntitiesRequest::kSeen;
      }
      // Adding i moves only the index while it stays within its 20 bits: 0x200005 with i = 3 and
      // kSeen gives 0x40200008.
      if (found != 0) entries[count++] = (cell.firstResultIndex + i) | found;
    }
  }
  FinishCullingJob(completion, results, count);
}

}  // namespace zyn
