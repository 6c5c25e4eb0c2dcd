// The terrain a cell group holds beyond single cells: the container of its data's shared
// placements, the containers of its terrain groups, and the cells that list their instances.

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/terrain/IMFRefSharedTerrainData.h"
#include "engine/scene/terrain/SceneTerrainResource.h"
#include "engine/scene/terrain/SharedTerrainContainer.h"

namespace zyn {

namespace {

/// Cells of one group that a shared instance is listed in when its terrain group is placed,
/// and when its own group is hung beneath a cell.
constexpr uint32_t kMaxListingCellsPerGroup = 64;
constexpr uint32_t kMaxListingCellsUnderParent = 128;
/// Parts of a terrain resource before those whose instance placements cells hold.
constexpr uint32_t kFirstCellPart = 2;

// Listing goes by the record's world box, so the record must be placed before this is called.
BasicCullingVolume BoxOf(const SharedTerrainInstance& instance) {
  BasicCullingVolume volume;
  volume.box = instance.record.worldBox;
  volume.kind = kVolumeOrientedBox;
  return volume;
}

// `most` is both the room for the answer and the limit of the listing: with 64, a box that meets
// 70 cells is not listed in all of them.
void ListInCellsOf(SceneCellGroup* group, SharedTerrainInstance& instance, uint32_t most) {
  std::vector<SceneCell*> cells(most);
  const uint32_t count = group->GetCellsFromVolume(BoxOf(instance), cells.data(), most, true);
  for (uint32_t c = 0; c < count; ++c) cells[c]->AddSharedInstance(&instance);
}

}  // namespace

// Places the instances without an extra transform and lists them in no cell;
// ListSharedInstancesUnder does that for a group hung beneath a cell.
void SceneCellGroup::SetUpSharedTerrain() {
  const uint32_t* list = data_->sharedTerrainPlacements.Get();
  if (list == nullptr) return;
  sharedTerrain_ = std::make_unique<SharedTerrainContainer>(scene_);
  // The container gets its full size before any instance's address is handed out, because cells
  // are later given pointers to the instances.
  sharedTerrain_->Resize(*list, SharedTerrainInstance{});
  const SceneCellPlacement* entries = PlacementListEntries(list);
  for (uint32_t i = 0; i < *list; ++i) {
    SharedTerrainInstance& instance = sharedTerrain_->Instance(i);
    instance.container = sharedTerrain_.get();
    instance.record.Place(entries[i], this, nullptr);
  }
}

// Builds a container for each terrain group in the group's data whose resource is found, has the
// shared kind and holds shared placements. Other entries are passed over without ending the loop.
// Unlike AttachTerrainGroup, it does not place the parts' cell placements.
void SceneCellGroup::CreateSharedTerrainData() {
  const SceneTerrainGroupList* list = data_->terrainGroups.Get();
  if (list == nullptr) return;
  for (uint32_t g = 0; g < list->count; ++g) {
    SceneTerrainGroupEntry* entry = list->entries.Get()[g].Get();
    const SceneTerrainResource* resource = FindTerrainResource(entry->resourceId);
    if (resource == nullptr || resource->kind != SceneTerrainResource::kSharedTerrainKind || resource->reserved12 != 0) {
      continue;
    }
    const SceneTerrainPartTable& parts = *resource->parts;
    if (parts.partCount < kFirstCellPart || parts.sharedPlacementCount == 0) continue;
    // The list owns these raw pointers: DetachTerrainGroup deletes a single one,
    // DestroySharedTerrain the rest.
    terrainGroups_.push_back(new IMFRefSharedTerrainData(scene_, entry, this));
    PlaceSharedInstances(terrainGroups_.back());
  }
}

// Works in two passes: all instances are placed, given their node blocks and render values, and
// only then listed in cells.
void SceneCellGroup::PlaceSharedInstances(IMFRefSharedTerrainData* data) {
  const SceneTerrainGroupEntry& terrainGroup = *data->GetEntry();
  const SceneTerrainResource* resource = FindTerrainResource(terrainGroup.resourceId);
  if (resource == nullptr) return;
  const SceneTerrainPartTable& parts = *resource->parts;
  data->Resize(parts.sharedPlacementCount, SharedTerrainInstance{});
  const ScenePlacementTransform transform = ScenePlacementTransform::FromTerrainGroupEntry(terrainGroup);
  for (uint32_t i = 0; i < parts.sharedPlacementCount; ++i) {
    SharedTerrainInstance& instance = data->Instance(i);
    instance.container = data;
    instance.record.Place(parts.sharedPlacements.Get()[i], this, &transform);
    instance.record.BuildNodeBlocks(*scene_);
    data->ApplyToInstance(instance);
  }
  for (uint32_t i = 0; i < parts.sharedPlacementCount; ++i) {
    SharedTerrainInstance& instance = data->Instance(i);
    // An exterior-only group skips the search by box; without an exterior cell its instances are
    // listed nowhere.
    if ((terrainGroup.flags & SceneTerrainGroupEntry::kExteriorOnly) != 0) {
      if (SceneCell* exterior = ExteriorCell()) exterior->AddSharedInstance(&instance);
      continue;
    }
    // The search covers the whole scene's top-level groups with a BSP, not just this group, so an
    // instance can be listed in cells of several groups. It starts at 2 because the first two
    // groups hold no loaded cells.
    for (uint32_t g = 2; g < scene_->GetCellGroupCount(); ++g) {
      SceneCellGroup* group = scene_->GetCellGroup(g);
      if (group->GetData() != nullptr && group->HasBsp() && group->GetParentCell() == nullptr) {
        ListInCellsOf(group, instance, kMaxListingCellsPerGroup);
      }
    }
    // The loop above passes over a group without a BSP, so here its first cell takes the instance
    // wherever its box lies.
    if (!HasBsp() && !cells_.empty()) cells_[0]->AddSharedInstance(&instance);
  }
}

// The loop ends only because RemoveSharedInstance also takes the cell off the instance's own list.
// It must run before the container is freed, or cells would keep pointers to dead instances.
void SceneCellGroup::UnlinkSharedInstances(SharedTerrainContainer* container) {
  for (uint32_t i = 0; i < container->GetCount(); ++i) {
    SharedTerrainInstance& instance = container->Instance(i);
    while (!instance.cells.empty()) instance.cells.back()->RemoveSharedInstance(&instance);
  }
}

// The instances go to whichever cells of the parent's group their boxes meet, not to the parent
// alone. Only the group's own shared placements are covered, not its terrain groups.
void SceneCellGroup::ListSharedInstancesUnder(SceneCell* parent) {
  if (sharedTerrain_ == nullptr) return;
  for (uint32_t i = 0; i < sharedTerrain_->GetCount(); ++i) {
    ListInCellsOf(parent->GetCellGroup(), sharedTerrain_->Instance(i), kMaxListingCellsUnderParent);
  }
}

// Moves only the box centres and keeps their w: a centre of (5, 0, 2, 1) shifted by (10, 0, -2)
// becomes (15, 0, 0, 1). The cells' listings stay as they were.
void SceneCellGroup::ShiftSharedInstances(const Vector4& delta) {
  const auto shift = [&delta](SharedTerrainContainer& container) {
    for (uint32_t i = 0; i < container.GetCount(); ++i) {
      Vector4& centre = container.Instance(i).record.worldBox.centre;
      centre = {centre.x + delta.x, centre.y + delta.y, centre.z + delta.z, centre.w};
    }
  };
  if (sharedTerrain_ != nullptr) shift(*sharedTerrain_);
  for (IMFRefSharedTerrainData* data : terrainGroups_) shift(*data);
}

void SceneCellGroup::DestroySharedTerrain() {
  if (sharedTerrain_ != nullptr) UnlinkSharedInstances(sharedTerrain_.get());
  sharedTerrain_.reset();
  for (IMFRefSharedTerrainData* data : terrainGroups_) {
    UnlinkSharedInstances(data);
    delete data;
  }
  terrainGroups_.clear();
}

// A resource with fewer than two parts changes nothing. Without shared placements no container is
// made, but the cell placements are still added.
void SceneCellGroup::AttachTerrainGroup(SceneTerrainGroupEntry* terrainGroup) {
  const SceneTerrainResource* resource = FindTerrainResource(terrainGroup->resourceId);
  if (resource == nullptr || resource->parts->partCount < kFirstCellPart) return;
  if (resource->parts->sharedPlacementCount != 0) {
    terrainGroups_.push_back(new IMFRefSharedTerrainData(scene_, terrainGroup, this));
    PlaceSharedInstances(terrainGroups_.back());
  }
  PlaceTerrainGroupCells(terrainGroup, resource->parts->partCount, true);
}

void SceneCellGroup::DetachTerrainGroup(SceneTerrainGroupEntry* terrainGroup) {
  const SceneTerrainResource* resource = FindTerrainResource(terrainGroup->resourceId);
  if (resource == nullptr || resource->parts->partCount < kFirstCellPart) return;
  const auto it = std::find_if(terrainGroups_.begin(), terrainGroups_.end(),
                               [terrainGroup](const IMFRefSharedTerrainData* data) { return data->GetEntry() == terrainGroup; });
  if (it != terrainGroups_.end()) {
    IMFRefSharedTerrainData* data = *it;
    // Unlinking comes before the delete, and the entry must still be alive at the delete because
    // the container's destructor reads it.
    UnlinkSharedInstances(data);
    *it = terrainGroups_.back();
    // The last container has taken the freed place, so the list's order is not kept.
    terrainGroups_.pop_back();
    delete data;
  }
  PlaceTerrainGroupCells(terrainGroup, resource->parts->partCount, false);
}

// Parts are matched to cells by order alone: only the number of parts from 2 up counts. With
// partCount 4 and the group's cells at 5 and 8, part 2 takes cell 5 and part 3 cell 8. Were 5 the
// only cell, the search for part 3 would come round to it again and stop.
void SceneCellGroup::PlaceTerrainGroupCells(const SceneTerrainGroupEntry* terrainGroup, uint32_t partCount, bool add) {
  const ScenePlacementTransform transform = ScenePlacementTransform::FromTerrainGroupEntry(*terrainGroup);
  std::vector<bool> done(cells_.size(), false);
  size_t next = 0;
  for (uint32_t part = kFirstCellPart; part < partCount; ++part) {
    // Circularly from where the last search stopped, once round at most: a part with no
    // cell of its own, or one that finds a cell taken already, ends the placing.
    size_t found = cells_.size();
    for (size_t step = 0; step < cells_.size(); ++step) {
      const size_t c = (next + step) % cells_.size();
      const SceneCellData* data = cells_[c]->GetData();
      if (data != nullptr && data->header->terrainGroupEntry.Get() == terrainGroup) {
        found = c;
        break;
      }
    }
    if (found == cells_.size() || done[found]) return;
    done[found] = true;
    // This may equal the cell count; the remainder in the search wraps it to 0.
    next = found + 1;
    SceneCell* cell = cells_[found];
    const SceneInstancePlacements* list = cell->GetData()->header->instancePlacements.Get();
    for (uint32_t p = 0; list != nullptr && p < list->count; ++p) {
      const SceneCellPlacement& entry = list->entries.Get()[p];
      if (entry.object.Get() == nullptr) continue;
      if (add) {
        cell->AddPlacement(entry, &transform, this);
      } else {
        // Removal goes by the object's address, so the cell's data must still hold the same
        // entries as when they were added.
        cell->RemovePlacement(entry.object.Get());
      }
    }
  }
}

}  // namespace zyn
