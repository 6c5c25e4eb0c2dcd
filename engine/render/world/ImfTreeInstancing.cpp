#include "engine/render/world/ImfTreeInstancing.h"

#include <algorithm>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/world/ImfLodTree.h"
#include "engine/render/world/ImfRecord.h"
#include "engine/render/world/ImfTree.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfRecords.h"
#include "engine/world/imf/ImfSceneEntities.h"

namespace zyn {
namespace {

/// A level entry whose fade-out ends here never fades.
constexpr float kNeverFaded = 3.4028235e38f;

}  // namespace

IMFLevelDesc ImfLevelOfRecord(const UnitImfRecord& record, const ImfModelResourceEntry* entry, int32_t parent) {
  IMFLevelDesc level;
  level.parent = parent;
  level.firstLevel = record.lodOwn;
  level.lastLevel = record.lodFar;
  level.multiplier = record.scale;
  level.offset = record.offset;
  if (entry == nullptr) return level;
  for (int axis = 0; axis < 3; ++axis) level.centre[axis] = entry->centre[axis];
  level.distanceFlags = entry->lodMode;
  float farthest = 0.0f;
  for (uint32_t pair = 0; pair < IMFLevelDesc::kMaxThresholds; ++pair) {
    const ImfLodEntry& lod = entry->lods[pair];
    // An empty range or one that never ends is no change of level.
    if (!(lod.fadeOutEnd > lod.fadeOutStart) || !(lod.fadeOutEnd < kNeverFaded)) continue;
    level.thresholds[pair][0] = lod.fadeOutStart;
    level.thresholds[pair][1] = lod.fadeOutEnd;
    level.thresholdMask |= static_cast<uint8_t>(1u << pair);
    farthest = std::max(farthest, lod.fadeOutEnd);
  }
  // Past its last level's fade-out nothing of the object is shown.
  if (level.thresholdMask != 0) level.maxDistance = farthest;
  return level;
}

/// A group's tree as the scene holds it: its object block registered as built terrain and
/// placed in one cell. The unit's tree links own it.
class ImfTreeInstancing::PlacedTree final : public ImfTreeLinkReceiver {
 public:
  PlacedTree(ImfTreeInstancing& owner, PendingTree&& pending, SceneCellGroup* group)
      : owner_(owner), tree_(pending.tree), records_(std::move(pending.records)) {
    for (const UnitImfRecord* record : records_) owner_.placed_.insert(record);
    RegisterBuiltSceneTerrain(&object_, tree_);
    cell_ = FindCell(group);
    if (cell_ == nullptr) return;
    SceneCellPlacement entry{};
    entry.object = &object_;
    cell_->AddPlacement(entry, nullptr, group);
  }
  ~PlacedTree() override {
    if (cell_ != nullptr) cell_->RemovePlacement(&object_);
    UnregisterBuiltSceneTerrain(&object_);
    for (const UnitImfRecord* record : records_) owner_.placed_.erase(record);
    tree_->Release();
  }
  PlacedTree(const PlacedTree&) = delete;
  PlacedTree& operator=(const PlacedTree&) = delete;

  /// The part's activation: an inactive part's tree draws nothing.
  void SetValue(uint32_t value) override { tree_->SetEnabled(value != 0); }

 private:
  // The cell that holds the tree's centre, else the group's first cell.
  SceneCell* FindCell(SceneCellGroup* group) const {
    if (group == nullptr) return nullptr;
    IMFBounds bounds;
    if (tree_->GetBounds(&bounds)) {
      const Vector4 centre = {(bounds.minimum[0] + bounds.maximum[0]) * 0.5f,
                              (bounds.minimum[1] + bounds.maximum[1]) * 0.5f,
                              (bounds.minimum[2] + bounds.maximum[2]) * 0.5f, 1.0f};
      SceneCell* found = nullptr;
      if (group->GetCellsInSphere(&found, 1, centre, 0.0f, true) != 0 && found != nullptr) return found;
    }
    return group->GetCell(0);
  }

  ImfTreeInstancing& owner_;
  IMFTree* tree_;
  std::vector<const UnitImfRecord*> records_;
  SceneCell* cell_ = nullptr;
  /// The placement's object: known to the scene by its address alone.
  SceneTerrainPlacementObject object_{};
};

ImfTreeInstancing::~ImfTreeInstancing() {
  for (auto& [work, pending] : pending_) DropPending(pending);
  for (auto& [unitRecord, hold] : held_) {
    hold.record->ReleaseRender();
    hold.record->ReleaseOwner();
  }
}

void ImfTreeInstancing::MakeRenderObject(UnitImfRecord& record, StreamUnit& unit) {
  if ((record.flags & UnitImfRecord::kInactive) != 0 || placed_.count(&record) != 0) return;
  const auto held = held_.find(&record);
  if (held != held_.end()) {
    held->second.record->world = ImfRecordMatrix(record);
    return;
  }
  const ImfModelResourceEntry* resource = ImfModelResource(record);
  if (resource == nullptr || resource->model.Get() == nullptr || device_ == nullptr) return;
  auto* model = const_cast<RenderResource*>(static_cast<const RenderResource*>(resource->model.Get()));
  // Only a render model of this device makes an instance the tree can draw.
  RenderModelInstance* made = device_->CreateRenderModelInstance(model);
  auto* instance = dynamic_cast<CommonRenderModelInstance*>(made);
  if (instance == nullptr) {
    if (made != nullptr) made->Release();
    return;
  }
  auto* render = new IMFRecord;
  // Every record's slot is attached; only records that keep the drawable flag cast shadows.
  // Unit space: the tree's placement moves it by its cell group's origin, as other terrain.
  render->Init(nullptr, nullptr, instance, ImfRecordMatrix(record), true,
               (record.flags & UnitImfRecord::kKeepsDrawableFlag) != 0);
  render->AddRefs();
  held_.emplace(&record, Hold{render, &unit});
}

uint32_t ImfTreeInstancing::QueryOverlaps(const UnitImfRecord& record, uint16_t (&keys)[kMaxOverlaps]) {
  if (held_.count(&record) == 0) return 0;
  keys[0] = (record.flags & UnitImfRecord::kGlobalCellGroup) != 0 ? kGlobalGroupKey : kUnitGroupKey;
  return 1;
}

void ImfTreeInstancing::DropAbandoned() {
  // An aborted job's work records are free again while their tree waits here.
  for (auto at = pending_.begin(); at != pending_.end();) {
    if (at->first->state != ImfWorkRecord::kFree) {
      ++at;
      continue;
    }
    DropPending(at->second);
    at = pending_.erase(at);
  }
  // Records held for a job no unfinished job stands for any more.
  const ImfJobs& jobs = GetImfJobs();
  for (auto at = held_.begin(); at != held_.end();) {
    bool used = false;
    for (uint32_t i = 0; i < ImfJobs::kRing && !used; ++i) used = jobs.Job(i).UsesUnit(at->second.unit);
    if (used) {
      ++at;
      continue;
    }
    at->second.record->ReleaseRender();
    at->second.record->ReleaseOwner();
    at = held_.erase(at);
  }
}

bool ImfTreeInstancing::StepGroupTree(ImfWorkRecord& work) {
  if (work.state == ImfWorkRecord::kStarted) DropAbandoned();
  PendingTree& pending = pending_[&work];
  if (work.state == ImfWorkRecord::kStarted) {
    DropPending(pending);
    if (BuildGroupTree(work, pending)) return false;
  } else if (pending.tree != nullptr) {
    PlaceGroupTree(work, pending);
  }
  pending_.erase(&work);
  return true;
}

bool ImfTreeInstancing::BuildGroupTree(const ImfWorkRecord& work, PendingTree& pending) {
  std::vector<IMFPlacement> placements;
  for (uint32_t i = work.start; i < work.start + work.bitCount && work.bits != nullptr; ++i) {
    if (!TestImfRecordBit(*work.bits, i - work.start)) continue;
    const UnitImfRecord* record = work.records[i].Get();
    const auto held = record != nullptr ? held_.find(record) : held_.end();
    if (held == held_.end()) continue;
    IMFPlacement& placement = placements.emplace_back();
    placement.world = held->second.record->world;
    placement.record = held->second.record;
    pending.records.push_back(record);
  }
  // Parents by their placement; a parent outside the group leaves its child a top object.
  std::unordered_map<const UnitImfRecord*, int32_t> placementOf;
  for (uint32_t i = 0; i < pending.records.size(); ++i) placementOf.emplace(pending.records[i], static_cast<int32_t>(i));
  for (uint32_t i = 0; i < placements.size(); ++i) {
    const UnitImfRecord& record = *pending.records[i];
    const auto parent = placementOf.find(record.parent.Get());
    placements[i].level = ImfLevelOfRecord(record, ImfModelResource(record),
                                           parent != placementOf.end() ? parent->second : IMFLevelDesc::kNoParent);
  }
  std::vector<uint32_t> selected(placements.size());
  for (uint32_t i = 0; i < selected.size(); ++i) selected[i] = i;
  const auto count = static_cast<uint32_t>(selected.size());
  auto* tree = new IMFTree(nullptr, nullptr);
  if (placements.empty() || !tree->Build(placements.data(), count, selected.data(), count)) {
    tree->Release();
    pending.records.clear();
    return false;
  }
  tree->SetLodTree(IMFLodTree::Build(placements.data(), count, selected.data(), count));
  pending.tree = tree;
  return true;
}

void ImfTreeInstancing::PlaceGroupTree(const ImfWorkRecord& work, PendingTree& pending) {
  StreamUnit* unit = work.unit;
  void* group = work.groupKey == kGlobalGroupKey ? ImfSceneEntitiesSlot().Get().GlobalCellGroup()
                                                 : (unit != nullptr ? unit->cellGroup : nullptr);
  const auto* job = static_cast<const ImfJob*>(work.owner);
  const uint32_t key = job != nullptr ? static_cast<uint32_t>(job->part) : 0;
  auto* placed = new PlacedTree(*this, std::move(pending), static_cast<SceneCellGroup*>(group));
  pending.tree = nullptr;
  // The link owns the placed tree from here on (it is destroyed at once when refused).
  GetImfTreeProcessListener()->AddTreeLink(unit, key, work.secondUnit, this, placed, 1);
}

void ImfTreeInstancing::DropPending(PendingTree& pending) {
  if (pending.tree != nullptr) pending.tree->Release();
  pending.tree = nullptr;
  pending.records.clear();
}

void ImfTreeInstancing::RefreshRecord(UnitImfRecord& record, StreamUnit&) {
  const auto held = held_.find(&record);
  if (held == held_.end()) return;
  held->second.record->ReleaseRender();
  held->second.record->ReleaseOwner();
  held_.erase(held);
}

}  // namespace zyn
