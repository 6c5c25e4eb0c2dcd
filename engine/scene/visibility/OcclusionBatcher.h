#pragma once
// Packs one cell's items into occlusion-tree jobs: runs of a bin's entities (at most ten per
// job) with their bin's box, then loose volumes, each job holding at most `Room` items. A
// cell with fewer than 384 items goes out in one job; a larger one in jobs of 256. The view
// tests them against the cell's volume, a light against its own volume.
//
//   OcclusionBatcher batcher(scene, cell, tree, treeBytes, cellHasBounds);
//   batcher.SetRemaining(items);
//   batcher.AddSlice(bin, index, first, std::min(left, batcher.Room()));
//   batcher.FlushLast();
//
// The scene's thread only; the requests and tables go to the frame arena.

#include <cstdint>

#include "engine/scene/visibility/CompletionQueue.h"
#include "engine/scene/visibility/OcclusionTreeJob.h"

namespace zyn {

class Scene;
class SceneCell;
class SceneLight;
struct PackedOcclusionTree;
struct PolytopeBlock;
struct SceneCellBin;

/// What an occlusion-tree job's completion hands back; `light` is the light whose volume a
/// light's batch was tested against (null for the view's own gathering).
struct OcclusionResultsBlock {
  CompletionCallbackBlock head;
  SceneCell* cell;
  CullingResultBlock* results;
  SceneLight* light;
};

class OcclusionBatcher {
 public:
  /// Result entries: the top bits say what an entry names.
  static constexpr uint32_t kKindMask = 0xE0000000u;
  static constexpr uint32_t kCellLight = 0x00000000u;
  static constexpr uint32_t kLightRecord = 0x20000000u;
  static constexpr uint32_t kBinEntity = 0x40000000u;
  static constexpr uint32_t kSharedTerrain = 0x80000000u;
  static constexpr uint32_t kBinShift = 20;
  static constexpr uint32_t kBinMask = 0x1FFu;
  static constexpr uint32_t kIndexMask = 0xFFFFFu;
  /// The bin tag of an entity's item id, shifted by kBinShift.
  static constexpr uint32_t kBinTag = 0x400u;
  /// Slices one job takes, and the items: a cell below the split size goes whole.
  static constexpr uint32_t kMaxSlices = 10;
  static constexpr uint32_t kSplitItems = 384;
  static constexpr uint32_t kBatchItems = 256;

  OcclusionBatcher(Scene& scene, SceneCell* cell, const PackedOcclusionTree* tree, uint32_t treeAndPointBytes,
                   bool classifyGroups);
  /// A light's batches of the cell: query mode against the light's volume, also through
  /// `tree` (no point set behind it) when given, and with the shadow test against `casters`
  /// when given; the results go to LightOcclusionDone.
  OcclusionBatcher(Scene& scene, SceneCell* cell, SceneLight& light, const PackedOcclusionTree* tree,
                   uint32_t treeBytes, const PolytopeBlock* casters, uint32_t casterBytes);
  /// The items still to batch; the room of the first batch follows from it.
  void SetRemaining(uint32_t items);
  uint32_t Room() const { return room_; }
  /// `count` entities of the bin from `first` (count at most Room, not 0).
  void AddSlice(const SceneCellBin& bin, uint32_t binIndex, uint32_t first, uint32_t count);
  /// Every bin's entities of the cell, in slices that fit the room.
  void AddBins(const SceneCell& cell);
  /// Each shared terrain instance of the cell not seen in the view yet, as its world box
  /// (bounds records in the frame arena); one seen already needs no test.
  void AddSharedTerrain(const SceneCell& cell);
  /// A volume whose key is reported when the cell's volume lets it through.
  void AddLooseVolume(uint32_t key, const BasicCullingVolume* volume);
  /// A volume with its own packed trees (`count` of them, `bytes` in all, copied into the
  /// job's request, so they must stay until the batch goes out): its key
  /// is reported when the cell's volume lets it through and one of its trees sees a corner of
  /// the cell's frustum (or it has no trees).
  void AddTreeVolume(uint32_t key, const BasicCullingVolume* volume, const void* trees, uint32_t bytes, uint32_t count);
  /// An item counted in the remaining ones that needs no test after all.
  void SkipItem();
  /// Sends what is left as the last job.
  void FlushLast();

 private:
  void Flush(bool last);
  static uint32_t RoomFor(uint32_t remaining) { return remaining >= kSplitItems ? kBatchItems : remaining; }
  /// One item of the room used: flushes when the room is used up.
  void TakeItem();

  struct TreeVolume {
    uint32_t key;
    const BasicCullingVolume* volume;
    const void* trees;
    uint32_t bytes;
    uint32_t count;
  };

  Scene& scene_;
  SceneCell* cell_;
  SceneLight* light_ = nullptr;
  const PackedOcclusionTree* tree_;
  uint32_t treeBytes_;
  const PolytopeBlock* casters_ = nullptr;
  uint32_t casterBytes_ = 0;
  OcclTreeRequest request_{};
  OcclTreeGroup slices_[kMaxSlices];
  SceneEntity* const* lists_[kMaxSlices];
  uint32_t listBytes_[kMaxSlices];
  uint32_t sliceCount_ = 0;
  uint32_t looseKeys_[kSplitItems];
  const BasicCullingVolume* looseVolumes_[kSplitItems];
  uint32_t looseCount_ = 0;
  TreeVolume treeVolumes_[kSplitItems];
  uint32_t treeCount_ = 0;
  uint32_t entities_ = 0;
  uint32_t room_ = 0;
  uint32_t remaining_ = 0;
};

}  // namespace zyn
