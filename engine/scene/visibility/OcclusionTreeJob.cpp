/*
 * Runs one occlusion-tree job: it reads the request and its tables, tests entity groups, loose
 * volumes and tree volumes in that order, and appends the entry of whatever passes to the result
 * block. A group is first classified by its box, which can drop it or spare its entities the
 * volume test; entities that remain must also pass the distance filter. View mode tests against
 * the packed tree, query mode against the query volume and, if present, a tree. The working state
 * is shared by the helpers through OcclTreeWork, and the count reaches the result block only when
 * the job finishes.
 */
#include "engine/scene/visibility/OcclusionTreeJob.h"

#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/visibility/EntityDistanceFilter.h"

namespace zyn {

namespace {

/// Input 2 + g is group g's entity pointer list.
constexpr uint32_t kFirstGroupInput = 2;

/// The job's view: its request, tables and blocks.
struct OcclTreeWork {
  const CullingContext* context;
  const OcclTreeRequest* request;
  const PackedOcclusionTree* tree = nullptr;
  const PointSet* points = nullptr;
  const PolytopeBlock* casters = nullptr;
  uint32_t* entries = nullptr;
  uint32_t count = 0;

  // There is no bounds check: the block must have a slot for each entity and volume of the
  // request, and no item may be appended twice.
  void Append(uint32_t entry) { entries[count++] = entry; }
  bool PassesDistance(SceneEntity& entity, const EntityCullData& data) const {
    return PassesEntityDistanceFilter(entity, data, *context);
  }
  // The flag is ORed into an entity's entry, so 0x40300100 becomes 0xC0300100; the bin bit
  // 0x40000000 still tells it from a shared terrain key, which shares the top bit. A failed shadow
  // test does not remove the entity, it only leaves the flag off.
  uint32_t ShadowFlag(const EntityCullData& data) const {
    const bool test = (request->flags & OcclTreeRequest::kShadowTest) != 0 && casters != nullptr;
    return test && ShadowVolumeTest(data.worldBounds, *casters) ? OcclTreeRequest::kCastsShadowIntoView : 0u;
  }
};

/// The class of a group: 0 skipped, 1 each entity tested, 2 taken whole.
int ClassifyGroup(const OcclTreeWork& work, const OcclTreeGroup& group) {
  const OcclTreeRequest& request = *work.request;
  // Without this flag the group's box is not used, and each entity is tested on its own.
  if ((request.flags & OcclTreeRequest::kClassifyGroups) == 0) return kCullingOverlapping;
  if ((request.flags & OcclTreeRequest::kQueryMode) == 0) {
    // In view mode a group the tree rejects is still tested entity by entity.
    const int c = PackedOcclusionTree::ClassifyBox(*work.tree, group.box).visibility;
    return c == kCullingInside ? kCullingInside : kCullingOverlapping;
  }
  const int byQuery = ClassifyBoxAgainstVolume(request.queryVolume, group.box);
  const int byTree = work.tree != nullptr ? PackedOcclusionTree::ClassifyBox(*work.tree, group.box).visibility
                                          : kCullingInside;
  // One rejection is enough to drop the group, while taking it whole needs both tests to say
  // inside: inside the query volume but overlapping for the tree still means testing each entity.
  // A missing tree counts as inside, so the query volume alone decides.
  if (byQuery == kCullingApart || byTree == kCullingApart) return kCullingApart;
  return byQuery == kCullingInside && byTree == kCullingInside ? kCullingInside : kCullingOverlapping;
}

bool EntityPasses(const OcclTreeWork& work, const BasicCullingVolume& bounds) {
  // View mode uses the tree without a null check; Run makes sure it is there before calling.
  if ((work.request->flags & OcclTreeRequest::kQueryMode) == 0) return PackedOcclusionTree::TestVolume(*work.tree, bounds);
  if (!VolumesOverlap(work.request->queryVolume, bounds)) return false;
  return work.tree == nullptr || PackedOcclusionTree::TestVolume(*work.tree, bounds);
}

bool LooseVolumePasses(const OcclTreeWork& work, const BasicCullingVolume& volume) {
  if ((work.request->flags & OcclTreeRequest::kQueryMode) == 0) return PackedOcclusionTree::TestVolume(*work.tree, volume);
  if (!VolumesOverlap(work.request->queryVolume, volume)) return false;
  return work.tree == nullptr || PackedOcclusionTree::TestVolume(*work.tree, volume);
}

/// Tree volumes (view mode only): the volume against V, then its own trees against P.
void TestTreeVolumes(OcclTreeWork& work) {
  const OcclTreeRequest& request = *work.request;
  // Loose keys come first in the shared table: with 3 loose volumes, the first tree volume has its
  // key and pointer in slot 3.
  const uint32_t* keys = request.Table<uint32_t>(request.keyOffset) + request.looseCount;
  const auto* volumes = request.Table<const BasicCullingVolume*>(request.volumeOffset) + request.looseCount;
  const uint32_t* treeCounts = request.Table<uint32_t>(request.treeCountOffset);
  const auto* trees = request.Table<unsigned char>(request.treeOffset);
  for (uint32_t v = 0; v < request.treeVolumeCount; ++v) {
    const uint32_t n = treeCounts[v];
    const bool reached = PackedOcclusionTree::TestVolume(*work.tree, *volumes[v]);
    // A volume without trees is reported as soon as the view's tree lets it through.
    bool reported = reached && n == 0;
    for (uint32_t t = 0; t < n; ++t) {
      const auto& tree = *reinterpret_cast<const PackedOcclusionTree*>(trees);
      // The trees of all volumes lie back to back, so the cursor moves past each one even when the
      // volume was not reached or is already reported; leaving the loop early would make the next
      // volume read the wrong trees.
      trees += PackedOcclusionTree::BlockBytes(tree.NodeCount());
      if (reached && !reported && PackedOcclusionTree::TestPointSet(tree, *work.points)) reported = true;
    }
    if (reported) work.Append(keys[v]);
  }
}

}  // namespace

void JobHarness_JobOcclTreeIntersections::Run() {
  const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
  const auto* request = static_cast<const OcclTreeRequest*>(job_.GetInput(1).data);
  auto* results = static_cast<CullingResultBlock*>(job_.scratch.data);
  OcclTreeWork work{completion.context, request};
  // The entries start right behind the block's header.
  work.entries = reinterpret_cast<uint32_t*>(results + 1);
  uint32_t output = 0;
  if ((request->flags & OcclTreeRequest::kHasTree) != 0) {
    work.tree = static_cast<const PackedOcclusionTree*>(job_.GetOutput(output++).data);
    // The point set follows the tree's nodes directly. The pointer is formed in query mode too,
    // but only TestTreeVolumes reads it, and that runs in view mode alone.
    work.points = reinterpret_cast<const PointSet*>(reinterpret_cast<const unsigned char*>(work.tree) +
                                                    PackedOcclusionTree::BlockBytes(work.tree->NodeCount()));
  }
  if ((request->flags & OcclTreeRequest::kShadowTest) != 0) {
    // This is output 1 behind a tree and output 0 without one, which is why the index is counted
    // and not fixed.
    work.casters = static_cast<const PolytopeBlock*>(job_.GetOutput(output).data);
  }
  const bool viewMode = (request->flags & OcclTreeRequest::kQueryMode) == 0;
  // View mode needs V; a request without it reports nothing rather than read a missing tree.
  if (!viewMode || work.tree != nullptr) {
    const auto* groups = request->Table<OcclTreeGroup>(request->groupOffset);
    for (uint32_t g = 0; g < request->groupCount; ++g) {
      const OcclTreeGroup& group = groups[g];
      const int cls = ClassifyGroup(work, group);
      if (cls == kCullingApart) continue;
      // Indexed by the group's own number, so skipped groups do not shift the lists of later ones.
      auto* const* list = static_cast<SceneEntity* const*>(job_.GetInput(kFirstGroupInput + g).data);
      for (uint32_t i = 0; i < group.entityCount; ++i) {
        PrefetchCullDataAhead(list + group.firstPosition, i, group.entityCount);
        // The list may begin up to three entries before the run: for a run starting at entity 6 it
        // begins at 4, and firstPosition 2 leads to the right one.
        SceneEntity& entity = *list[group.firstPosition + i];
        // Both tests must pass; the volume test reads the entity in place and rejects most,
        // so the record for the distance filter is made only for what it keeps.
        if (cls != kCullingInside && !EntityPasses(work, entity.WorldBounds())) continue;
        const EntityCullData& data = entity.CullData();
        // Applies to groups taken whole as well, since the box test says nothing about an entity's
        // own distance limits.
        if (!work.PassesDistance(entity, data)) continue;
        // The index counts from the run's start and not the list's: 0x40300100 with i 5 gives
        // 0x40300105, entity 261 of bin 3.
        work.Append((group.firstResultIndex + i) | work.ShadowFlag(data));
      }
    }
    const uint32_t* keys = request->Table<uint32_t>(request->keyOffset);
    const auto* volumes = request->Table<const BasicCullingVolume*>(request->volumeOffset);
    for (uint32_t v = 0; v < request->looseCount; ++v) {
      if (LooseVolumePasses(work, *volumes[v])) work.Append(keys[v]);
    }
    if (viewMode) TestTreeVolumes(work);
  }
  // Reached on every path, also with a count of 0, so that a job that found nothing still reports
  // its completion.
  FinishCullingJob(completion, results, work.count);
}

}  // namespace zyn
