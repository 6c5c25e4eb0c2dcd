/*
 * Turns one light's cells into culling jobs and applies their results. QueueDynamicEntityJobs
 * picks the cells, AddCell cuts their unlit entities into runs, and Flush copies the pending runs
 * into the frame arena and hands them to queue A. When that queue is drained, LightEntitiesDone
 * decodes each entry back to an entity, links it with the light and lists it for the view. Entries
 * name entities by position, so the bins' arrays must keep their order until the drain.
 */
#include "engine/scene/visibility/DynamicEntityBatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneCellLightRecord.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/EntityViewPrefetch.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// The stack-size word of a dynamic-entity job.
constexpr uint32_t kDynamicEntityStackWord = 0x4000;
/// Entity pointer lists start at a multiple of four entries.
constexpr uint32_t kRunAlignEntries = 4;
/// A result entry names an entity when either flag is set.
constexpr uint32_t kFoundFlags = FindDynamicEntitiesRequest::kSeen | FindDynamicEntitiesRequest::kCastsShadow;

/// Entities of the bin that take no scene lights: those past its lit part.
uint32_t UnlitEntities(const SceneCellBin& bin) {
  return static_cast<uint32_t>(bin.entities.size()) - bin.litCount;
}

}  // namespace

// Copies the light's volume, masks and shadow flag once for all its jobs, so later changes to the
// light do not reach requests made by this batcher.
DynamicEntityBatcher::DynamicEntityBatcher(Scene& scene, SceneLight& light) : scene_(scene), light_(light) {
  request_.queryVolume = light.Volume();
  const bool shadows = (light.viewLightFlags & SceneLight::kViewCastsShadows) != 0;
  request_.shadowFlag = shadows ? 1 : 0;
  request_.viewCategoryMask = light.viewLightMask;
  request_.shadowCategoryMask = light.viewShadowMask;
  if (shadows) {
    casters_ = GetFlatShadowVolume(scene, light);
    casterBytes_ = light.viewShadowVolumeBytes;
  }
}

void DynamicEntityBatcher::AddCell(SceneCell& cell, const SceneCellLightRecord& record) {
  cell_ = &cell;
  // The job walks this many trees through the packed bytes, so packedTrees must hold one tree for
  // each view volume.
  request_.treeCount = static_cast<uint32_t>(record.viewVolumes.size());
  trees_ = record.packedTrees.empty() ? nullptr : record.packedTrees.data();
  treeBytes_ = static_cast<uint32_t>(record.packedTrees.size());
  uint32_t total = 0;
  for (const SceneCellBin* bin : record.fullBins) total += UnlitEntities(*bin);
  for (const SceneCellBin* bin : record.partialBins) total += UnlitEntities(*bin);
  if (total == 0) return;
  if ((light_.viewLightFlags & SceneLight::kViewReached) != 0) total += cell.view.frustums.count;
  remaining_ = total;
  room_ = RoomFor(total);
  const SceneCellBin* first = &cell.GetBin(0);
  for (const SceneCellBin* bin : record.fullBins) AddRuns(*bin, static_cast<uint32_t>(bin - first), false);
  for (const SceneCellBin* bin : record.partialBins) AddRuns(*bin, static_cast<uint32_t>(bin - first), true);
  // The last run normally uses up the room and is flushed in AddRuns. Runs are left here when the
  // frustum count raised the total above the real number of entities. They must go now, because
  // cell_ and the trees belong to this cell alone.
  if (runCount_ != 0) Flush();
}

void DynamicEntityBatcher::AddRuns(const SceneCellBin& bin, uint32_t binIndex, bool partly) {
  const auto size = static_cast<uint32_t>(bin.entities.size());
  for (uint32_t first = bin.litCount; first < size;) {
    // remaining_ never falls below the entities still to come, so room_ is not zero here; a count
    // of zero would keep this loop from advancing.
    const uint32_t count = std::min(size - first, room_);
    // The list starts at the multiple of four at or below first, and firstPosition skips the extra
    // entries: first = 6 with count = 10 gives a list from entry 4, firstPosition 2 and 12
    // pointers.
    const uint32_t aligned = first & ~(kRunAlignEntries - 1);
    DynamicEntityCell& run = runs_[runCount_];
    run.entityCount = count;
    // The job adds its loop index to this value, so a bin must hold fewer than 2^20 entities to
    // leave the bin bits alone. Bin 2 from entity 5 gives 0x200005.
    run.firstResultIndex = first | (binIndex << kBinShift);
    run.testFlag = partly ? DynamicEntityCell::kTest : 0;
    run.spare[0] = run.spare[1] = run.spare[2] = 0;
    run.firstPosition = first - aligned;
    lists_[runCount_] = bin.entities.data() + aligned;
    listBytes_[runCount_] = (run.firstPosition + count) * static_cast<uint32_t>(sizeof(SceneEntity*));
    ++runCount_;
    entities_ += count;
    room_ -= count;
    remaining_ -= count;
    first += count;
    if (room_ == 0 || runCount_ == kMaxRuns) {
      Flush();
      // A bin of 600 entities sends 256 first; the 344 left are below the split size and go
      // together in the next job.
      room_ = RoomFor(remaining_);
    }
  }
}

void DynamicEntityBatcher::Flush() {
  LinearArena& arena = scene_.FrameArena();
  SceneViewState& state = scene_.ViewState();
  const auto requestBytes =
      static_cast<uint32_t>(sizeof(FindDynamicEntitiesRequest) + runCount_ * sizeof(DynamicEntityCell));
  auto* request = TakeArenaBlock<FindDynamicEntitiesRequest>(arena, requestBytes);
  *request = request_;
  request->cellCount = runCount_;
  request->cellOffset = static_cast<uint32_t>(sizeof(FindDynamicEntitiesRequest));
  std::memcpy(reinterpret_cast<unsigned char*>(request) + request->cellOffset, runs_,
              runCount_ * sizeof(DynamicEntityCell));
  // Sized for the worst case, in which every entity is reported: one word each and one for the
  // count, so 256 entities take 1028 bytes.
  const uint32_t resultBytes = (entities_ + 1) * static_cast<uint32_t>(sizeof(uint32_t));
  auto* results = TakeArenaBlock<CullingResultBlock>(arena, resultBytes);
  results->count = 0;

  const DynamicEntityResultsBlock block{{&LightEntitiesDone}, cell_, results, &light_};
  Job job;
  // Must come before the job is filled in, since it resets the job and adds the completion as
  // input 0. The inputs below follow in the order Run reads them: request, trees, lists.
  CompletionRecord* record = state.queueA.BeginJob(arena, state.context, &job, &block, sizeof(block));
  job.run = &RunJobHarness<JobHarness_JobFindDynamicEntities>;
  job.sizeHint = kDynamicEntityStackWord;
  job.AddInput(request, requestBytes);
  job.AddInput(trees_, treeBytes_);
  for (uint32_t r = 0; r < runCount_; ++r) job.AddInput(lists_[r], listBytes_[r]);
  if (casters_ != nullptr) job.AddOutput(const_cast<PolytopeBlock*>(casters_), casterBytes_);
  job.SetScratch(results, resultBytes);
  // Below 128 entities the job runs inside this call, yet its callback still waits for the drain.
  state.queueA.AddJob(job, record, entities_);
  runCount_ = 0;
  entities_ = 0;
}

void QueueDynamicEntityJobs(Scene& scene, SceneLight& light) {
  DynamicEntityBatcher batcher(scene, light);
  const bool shadows = (light.viewLightFlags & SceneLight::kViewCastsShadows) != 0;
  for (SceneCell* cell : light.Cells()) {
    if (cell == nullptr) continue;
    // Without shadows the light only lights what the view sees, and every entity the view
    // sees lies in a cell it visited: a cell it did not visit gives links that draw nothing.
    if (!shadows && cell->view.lastVisitFrame != scene.FrameCounter()) continue;
    if (shadows && cell->HasBounds()) {
      // A cell wholly outside the region that shadows the view holds nothing for this light.
      BasicCullingVolume box{};
      Vector4 centre;
      Vector4 extent;
      cell->GetBounds(&centre, &extent);
      OrientedBox::SetFromAabb(&box.box, centre, extent);
      box.kind = kVolumeOrientedBox;
      // The light's volume is not tested here, only whether the cell's box can shadow the view.
      if (!ShadowVolumeTest(box, *GetFlatShadowVolume(scene, light))) continue;
    }
    const int32_t at = cell->FindLightRecord(&light);
    if (at < 0) continue;
    batcher.AddCell(*cell, cell->GetLightRecords()[static_cast<uint32_t>(at)]);
  }
}

namespace {

/// Fetches the view state and culling flags of the entity a found entry names.
void PrefetchLitEntity(const SceneCell& cell, uint32_t entry) {
  if ((entry & kFoundFlags) == 0) return;
  const uint32_t bin = (entry >> DynamicEntityBatcher::kBinShift) & DynamicEntityBatcher::kBinMask;
  PrefetchViewParts(*cell.GetBin(bin).entities[entry & DynamicEntityBatcher::kIndexMask]);
}

}  // namespace

void LightEntitiesDone(void*, void* block, void* argument) {
  const auto& done = *static_cast<const DynamicEntityResultsBlock*>(block);
  Scene& scene = *static_cast<TraversalDrain*>(argument)->scene;
  const uint32_t count = done.results->count;
  const auto* entries = reinterpret_cast<const uint32_t*>(done.results + 1);
  for (uint32_t i = 0; i < count; ++i) {
    if (i + kViewPartsPrefetchAhead < count) PrefetchLitEntity(*done.cell, entries[i + kViewPartsPrefetchAhead]);
    const uint32_t entry = entries[i];
    if ((entry & kFoundFlags) == 0) continue;
    const uint32_t bin = (entry >> DynamicEntityBatcher::kBinShift) & DynamicEntityBatcher::kBinMask;
    SceneEntity& entity = *done.cell->GetBin(bin).entities[entry & DynamicEntityBatcher::kIndexMask];
    // Seen entities and mere shadow casters are treated alike from here on: both are linked and
    // listed.
    LinkEntityToLight(scene, entity, *done.light).state |= EntityLightLink::kReaches;
    ListForView(scene, entity);
  }
}

}  // namespace zyn
