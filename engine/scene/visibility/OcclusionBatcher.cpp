/*
 * Collects a cell's items into fixed arrays and turns them into occlusion-tree jobs whenever the
 * room of the current batch or the slice table is used up. SetRemaining comes first, since it
 * gives the first batch its room; the Add and Skip calls then count the items down, and FlushLast
 * sends what is left. Flush copies the collected tables into a single frame arena block, adds a
 * result block large enough for every item to pass, queues the job and empties the arrays for the
 * next batch.
 */
#include "engine/scene/visibility/OcclusionBatcher.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/LightCellWalks.h"

namespace zyn {

namespace {

/// The stack-size word of an occlusion-tree job.
constexpr uint32_t kOcclTreeStackWord = 0x8000;
/// Entity pointer lists start at a multiple of four entries.
constexpr uint32_t kListAlignEntries = 4;

}  // namespace

// View mode: kHasTree is set without looking at the pointer, so the tree must be given, with its
// point set behind it and counted in the bytes. The job does not read the query volume in this
// mode.
OcclusionBatcher::OcclusionBatcher(Scene& scene, SceneCell* cell, const PackedOcclusionTree* tree,
                                   uint32_t treeAndPointBytes, bool classifyGroups)
    : scene_(scene), cell_(cell), tree_(tree), treeBytes_(treeAndPointBytes) {
  request_.queryVolume.kind = kVolumeUnbounded;
  request_.flags = static_cast<uint8_t>(OcclTreeRequest::kHasTree | (classifyGroups ? OcclTreeRequest::kClassifyGroups : 0));
}

OcclusionBatcher::OcclusionBatcher(Scene& scene, SceneCell* cell, SceneLight& light, const PackedOcclusionTree* tree,
                                   uint32_t treeBytes, const PolytopeBlock* casters, uint32_t casterBytes)
    : scene_(scene),
      cell_(cell),
      light_(&light),
      tree_(tree),
      treeBytes_(treeBytes),
      casters_(casters),
      casterBytes_(casterBytes) {
  request_.queryVolume = light.Volume();
  uint8_t flags = OcclTreeRequest::kQueryMode;
  // The flags must agree with the blocks Flush attaches, because the job works out from them which
  // output is the tree and which the casters.
  if (tree != nullptr) flags |= OcclTreeRequest::kHasTree;
  if (cell->HasBounds()) flags |= OcclTreeRequest::kClassifyGroups;
  if (casters != nullptr) flags |= OcclTreeRequest::kShadowTest;
  request_.flags = flags;
}

void OcclusionBatcher::SetRemaining(uint32_t items) {
  remaining_ = items;
  // 600 items give a room of 256; after that flush 344 remain, which is below 384, so the second
  // job takes them all. The room therefore stays at 383 or less, within the loose and tree volume
  // arrays.
  room_ = RoomFor(items);
}

void OcclusionBatcher::AddSlice(const SceneCellBin& bin, uint32_t binIndex, uint32_t first, uint32_t count) {
  // The list handed to the job starts at a multiple of four entries and the slice remembers the
  // gap: first 6 with count 5 gives aligned 4, firstPosition 2 and a list of 7 pointers.
  const uint32_t aligned = first & ~(kListAlignEntries - 1);
  OcclTreeGroup& slice = slices_[sliceCount_];
  slice.box = {bin.centre, bin.halfExtent};
  slice.spare = 0;
  slice.entityCount = count;
  // Bin 3 with first 256 gives 0x40300100: the tag sets the kBinEntity bit, the bin sits from bit
  // 20 up and the index below it. The job adds the position in the run, so a bin's indices must
  // stay within 20 bits.
  slice.firstResultIndex = ((binIndex | kBinTag) << kBinShift) | first;
  slice.firstPosition = first - aligned;
  lists_[sliceCount_] = bin.entities.data() + aligned;
  listBytes_[sliceCount_] = (slice.firstPosition + count) * static_cast<uint32_t>(sizeof(SceneEntity*));
  ++sliceCount_;
  entities_ += count;
  room_ -= count;
  remaining_ -= count;
  // A full slice table sends the job even with room left, and Flush then works out a new room from
  // the remaining items.
  if (room_ == 0 || sliceCount_ == kMaxSlices) Flush(remaining_ == 0);
}

void OcclusionBatcher::AddBins(const SceneCell& cell) {
  for (uint32_t b = 0; b < cell.GetBinCount(); ++b) {
    const SceneCellBin& bin = cell.GetBin(b);
    const auto size = static_cast<uint32_t>(bin.entities.size());
    for (uint32_t first = 0; first < size;) {
      // AddSlice may flush and change the room, so it is read again for each run. The remaining
      // count must cover all these entities; with no room the run would be 0 and the loop would
      // not advance.
      const uint32_t run = std::min(size - first, room_);
      AddSlice(bin, b, first, run);
      first += run;
    }
  }
}

void OcclusionBatcher::AddSharedTerrain(const SceneCell& cell) {
  const uint32_t frame = scene_.FrameCounter();
  for (uint32_t k = 0; k < cell.GetSharedInstanceCount(); ++k) {
    SharedTerrainInstance* shared = cell.GetSharedInstance(k);
    // Must come before visible is read, so that the test looks at this frame's state.
    shared->view.ResetFrameState(frame);
    if (shared->view.visible != 0) {
      // The instance was counted in the remaining items, so it has to be taken off although
      // nothing is queued for it.
      SkipItem();
      continue;
    }
    // Only the pointer is stored in the batch and in the request, so the box lives in the frame
    // arena and not on the stack.
    auto* box = TakeArenaBlock<BasicCullingVolume>(scene_.FrameArena());
    box->box = shared->record.worldBox;
    box->kind = kVolumeOrientedBox;
    AddLooseVolume(kSharedTerrain | k, box);
  }
}

void OcclusionBatcher::AddLooseVolume(uint32_t key, const BasicCullingVolume* volume) {
  looseKeys_[looseCount_] = key;
  looseVolumes_[looseCount_] = volume;
  ++looseCount_;
  TakeItem();
}

void OcclusionBatcher::AddTreeVolume(uint32_t key, const BasicCullingVolume* volume, const void* trees, uint32_t bytes,
                                     uint32_t count) {
  // Without trees the size is recorded as 0, so Flush reserves and copies nothing and the trees
  // pointer is not read.
  treeVolumes_[treeCount_++] = {key, volume, trees, count != 0 ? RoundUpToArenaStep(bytes) : 0u, count};
  TakeItem();
}

// The room stays as it was, so after a skip the remaining count can reach 0 with room left and no
// flush; FlushLast sends that batch.
void OcclusionBatcher::SkipItem() { --remaining_; }

// Called after the item is stored, since the flush it may start has to include that item.
void OcclusionBatcher::TakeItem() {
  --room_;
  --remaining_;
  if (room_ == 0) Flush(remaining_ == 0);
}

// Does nothing when the last item already caused a flush, so no empty job is queued.
void OcclusionBatcher::FlushLast() {
  if (sliceCount_ != 0 || looseCount_ != 0 || treeCount_ != 0) Flush(true);
}

void OcclusionBatcher::Flush(bool last) {
  LinearArena& arena = scene_.FrameArena();
  SceneViewState& state = scene_.ViewState();
  // The request, its slice records, then its volume tables and the tree volumes' trees,
  // in one block.
  const uint32_t volumes = looseCount_ + treeCount_;
  uint32_t treeBytes = 0;
  for (uint32_t t = 0; t < treeCount_; ++t) treeBytes += treeVolumes_[t].bytes;
  const uint32_t groupOffset = static_cast<uint32_t>(sizeof(OcclTreeRequest));
  const uint32_t keyOffset = groupOffset + sliceCount_ * static_cast<uint32_t>(sizeof(OcclTreeGroup));
  // Keys are four bytes each, so an odd number of them could leave the pointer table misaligned
  // without the rounding.
  const uint32_t volumeOffset = RoundUpToArenaStep(keyOffset + volumes * static_cast<uint32_t>(sizeof(uint32_t)));
  const uint32_t treeCountOffset = volumeOffset + volumes * static_cast<uint32_t>(sizeof(BasicCullingVolume*));
  const uint32_t treeOffset = RoundUpToArenaStep(treeCountOffset + treeCount_ * static_cast<uint32_t>(sizeof(uint32_t)));
  const uint32_t requestBytes = treeOffset + treeBytes;
  auto* request = TakeArenaBlock<OcclTreeRequest>(arena, requestBytes);
  *request = request_;
  request->groupCount = sliceCount_;
  request->looseCount = looseCount_;
  request->treeVolumeCount = treeCount_;
  request->groupOffset = groupOffset;
  request->keyOffset = keyOffset;
  request->volumeOffset = volumeOffset;
  request->treeCountOffset = treeCountOffset;
  request->treeOffset = treeOffset;
  auto* base = reinterpret_cast<unsigned char*>(request);
  std::memcpy(base + groupOffset, slices_, sliceCount_ * sizeof(OcclTreeGroup));
  auto* keys = reinterpret_cast<uint32_t*>(base + keyOffset);
  auto* volumePointers = reinterpret_cast<const BasicCullingVolume**>(base + volumeOffset);
  auto* treeCounts = reinterpret_cast<uint32_t*>(base + treeCountOffset);
  unsigned char* trees = base + treeOffset;
  for (uint32_t v = 0; v < looseCount_; ++v) {
    keys[v] = looseKeys_[v];
    volumePointers[v] = looseVolumes_[v];
  }
  for (uint32_t t = 0; t < treeCount_; ++t) {
    const TreeVolume& tree = treeVolumes_[t];
    // Tree volumes follow the loose ones in the key and pointer tables, but their counts have a
    // table of their own starting at 0.
    keys[looseCount_ + t] = tree.key;
    volumePointers[looseCount_ + t] = tree.volume;
    treeCounts[t] = tree.count;
    if (tree.count != 0) std::memcpy(trees, tree.trees, tree.bytes);  // the copy the job reads
    trees += tree.bytes;
  }
  // One word for each item plus one for the count at the head, so the job can append without a
  // bounds check.
  const uint32_t entryBytes = (entities_ + volumes + 1) * static_cast<uint32_t>(sizeof(uint32_t));
  auto* results = TakeArenaBlock<CullingResultBlock>(arena, entryBytes);
  results->count = 0;

  const CompletionCallback done = light_ != nullptr ? &LightOcclusionDone : &SceneCell::ApplyOcclusionResults;
  const OcclusionResultsBlock block{{done}, cell_, results, light_};
  Job job;
  CompletionRecord* record = state.queueA.BeginJob(arena, state.context, &job, &block, sizeof(block));
  job.run = &RunJobHarness<JobHarness_JobOcclTreeIntersections>;
  job.sizeHint = kOcclTreeStackWord;
  job.PushParam(0u, 0u);
  // The order is fixed by the job, which reads the request as input 1 and the list of slice s as
  // input 2 + s.
  job.AddInput(request, requestBytes);
  for (uint32_t s = 0; s < sliceCount_; ++s) job.AddInput(lists_[s], listBytes_[s]);
  // The tree goes before the casters; without a tree the casters become output 0. The job reads
  // both through const pointers.
  if (tree_ != nullptr) job.AddOutput(const_cast<PackedOcclusionTree*>(tree_), treeBytes_);
  if (casters_ != nullptr) job.AddOutput(const_cast<PolytopeBlock*>(casters_), casterBytes_);
  job.SetScratch(results, entryBytes);
  state.queueA.AddJob(job, record, entities_ + volumes);

  sliceCount_ = 0;
  entities_ = 0;
  looseCount_ = 0;
  treeCount_ = 0;
  // request_ is left alone, so the following batches reuse the same mode, flags and query volume.
  if (!last) room_ = RoomFor(remaining_);
}

}  // namespace zyn
