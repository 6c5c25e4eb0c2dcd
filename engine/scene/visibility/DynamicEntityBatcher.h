#pragma once
// Packs a dynamic light's reach into dynamic-entity jobs: for each cell the light was carried
// into, the entities of the bins its record covers that take no scene lights, in runs of one
// bin's entity array (at most ten per job), tested against the light's volume and the view
// volumes of the cell's record. A cell below 384 such entities goes out in one job; a larger
// one in jobs of 256. A light that casts no shadows into the view skips the cells the view
// did not visit: they hold nothing the view sees.
//
//   zyn::QueueDynamicEntityJobs(scene, lamp);        // only for a lamp that reaches the view
//   state.queueA.Drain(&drain);                      // LightEntitiesDone lists what passed
//
// The scene's thread only; the requests and tables go to the frame arena.

#include <cstdint>

#include "engine/scene/visibility/CompletionQueue.h"
#include "engine/scene/visibility/DynamicEntitiesJob.h"

namespace zyn {

class Scene;
class SceneCell;
class SceneEntity;
class SceneLight;
struct PolytopeBlock;
struct SceneCellBin;
struct SceneCellLightRecord;

/// What a dynamic-entity job's completion hands back.
struct DynamicEntityResultsBlock {
  CompletionCallbackBlock head;
  SceneCell* cell;
  CullingResultBlock* results;
  SceneLight* light;
};

class DynamicEntityBatcher {
 public:
  /// Runs one job takes, and the entities: a cell below the split size goes whole.
  static constexpr uint32_t kMaxRuns = 10;
  static constexpr uint32_t kSplitEntities = 384;
  static constexpr uint32_t kBatchEntities = 256;
  /// Where a run's bin sits in its result entries.
  static constexpr uint32_t kBinShift = 20;
  static constexpr uint32_t kBinMask = 0x1FFu;
  static constexpr uint32_t kIndexMask = 0xFFFFFu;

  DynamicEntityBatcher(Scene& scene, SceneLight& light);
  /// Batches the cell's entities that the record's bins cover.
  void AddCell(SceneCell& cell, const SceneCellLightRecord& record);

 private:
  static uint32_t RoomFor(uint32_t remaining) { return remaining >= kSplitEntities ? kBatchEntities : remaining; }
  void AddRuns(const SceneCellBin& bin, uint32_t binIndex, bool partly);
  void Flush();

  Scene& scene_;
  SceneLight& light_;
  FindDynamicEntitiesRequest request_{};
  const PolytopeBlock* casters_ = nullptr;
  uint32_t casterBytes_ = 0;
  SceneCell* cell_ = nullptr;
  const void* trees_ = nullptr;
  uint32_t treeBytes_ = 0;
  DynamicEntityCell runs_[kMaxRuns];
  SceneEntity* const* lists_[kMaxRuns];
  uint32_t listBytes_[kMaxRuns];
  uint32_t runCount_ = 0;
  uint32_t entities_ = 0;
  uint32_t room_ = 0;
  uint32_t remaining_ = 0;
};

/// The light's dynamic-entity jobs over its registered cells, on queue A.
void QueueDynamicEntityJobs(Scene& scene, SceneLight& light);
/// A dynamic-entity job's results: each entity it found is linked with the light and listed.
void LightEntitiesDone(void* owner, void* block, void* argument);

}  // namespace zyn
