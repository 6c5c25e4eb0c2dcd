// Where the scene puts an entity: the bins of every loaded group its world bounds reach,
// with the safe radius it may move without a new search, and the flagged list.

#include <algorithm>
#include <cfloat>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

namespace {

/// Whether the world bounds may touch the group; without bounds a group touches all.
bool TouchesGroup(const BasicCullingVolume& bounds, const BasicCullingVolume* groupBounds) {
  return groupBounds == nullptr || VolumesOverlap(*groupBounds, bounds);
}

float DistanceSquared(const Vector4& a, const Vector4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Puts the entity at the head of a list threaded through the entities themselves. It must not be
// linked already, or its old neighbours would keep pointing at it.
void Scene::LinkFlagged(SceneEntity* entity) {
  entity->flaggedPrevious = nullptr;
  entity->flaggedNext = flaggedHead_;
  if (flaggedHead_ != nullptr) flaggedHead_->flaggedPrevious = entity;
  flaggedHead_ = entity;
}

// An entity that is not in the list has null links and is not the head, so the call changes
// nothing. Clearing both links at the end keeps a repeated call harmless.
void Scene::UnlinkFlagged(SceneEntity* entity) {
  if (entity->flaggedPrevious != nullptr) {
    entity->flaggedPrevious->flaggedNext = entity->flaggedNext;
  } else if (flaggedHead_ == entity) {
    flaggedHead_ = entity->flaggedNext;
  }
  if (entity->flaggedNext != nullptr) entity->flaggedNext->flaggedPrevious = entity->flaggedPrevious;
  entity->flaggedPrevious = entity->flaggedNext = nullptr;
}

bool Scene::PlaceEntity(SceneEntity* entity) {
  const BasicCullingVolume& bounds = entity->WorldBounds();
  const Vector4 centre = bounds.GetCenter();
  std::vector<SceneCellBin*>& bins = entity->Bins();
  // With a squared safe radius of 25, a move of 3 from the last search (9) keeps the bins, while a
  // move of 5 (25) searches again. A radius of 0 never passes, so it always leads to a search.
  if (entity->SafeRadiusSquared() > DistanceSquared(centre, entity->LastPlacementCentre())) {
    // The bins still hold, but the bounds may have moved against the lights.
    entity->RelinkLights();
    NoteEntityBins(entity);
    return !bins.empty();
  }
  SceneCellBin* found[SceneEntity::kMaxBins];
  uint32_t count = 0;
  float nearest = FLT_MAX;
  bool examined = false;
  for (uint32_t g = SceneCellGroup::kFirstLoadedGroup; g < cellGroups_.size(); ++g) {
    SceneCellGroup* group = cellGroups_[g];
    if (!group->HasBsp() || group->GetParentCell() != nullptr) continue;
    examined = true;
    BasicCullingVolume groupBounds;
    const bool bounded = group->GetBoundsVolume(&groupBounds);
    if (TouchesGroup(bounds, bounded ? &groupBounds : nullptr)) {
      group->GetBinsFromVolume(bounds, found, &count, SceneEntity::kMaxBins, &nearest, false);
    } else {
      // An untouched group still limits the safe radius, or the entity could move into it without
      // a search.
      nearest = std::min(nearest, BasicCullingVolume::Distance(groupBounds, bounds));
    }
  }
  // A nearest distance of 4 is stored as 16. If no group was examined or no distance was found, 0
  // makes the next call search again.
  entity->SetPlacement(centre, examined && nearest < FLT_MAX ? nearest * nearest : 0.0f);
  count = std::min(count, SceneEntity::kMaxBins);
  // The merge below needs both lists in the same pointer order; the old list was sorted when it
  // was stored.
  std::sort(found, found + count);
  if (count == 0) {
    SceneCellGroup* home = entity->GetHomeGroup();
    if (home == nullptr) {
      // An entity without a home group falls back to the global group's first bin. One whose home
      // group has a BSP gets no fallback and may end with no bins.
      found[count++] = &cellGroups_[SceneCellGroup::kGlobalGroup]->GetCell(0)->GetBin(0);
    } else if (!home->HasBsp() && home->GetCellCount() != 0) {
      found[count++] = &home->GetCell(0)->GetBin(0);
    }
  }
  // One pass over both sorted lists: bins only in the old list lose the entity, bins only
  // in the new one gain it, bins in both relink its lights.
  std::vector<SceneCellBin*> placed(found, found + count);
  const std::vector<SceneCellBin*> old = std::move(bins);
  bins = placed;
  size_t i = 0, j = 0;
  while (i < old.size() || j < placed.size()) {
    // With old bins {A, C} and new bins {B, C}, in that pointer order, A loses the entity, B gains
    // it and C relinks its lights.
    if (j == placed.size() || (i < old.size() && old[i] < placed[j])) {
      old[i++]->RemoveEntity(entity);
    } else if (i == old.size() || placed[j] < old[i]) {
      placed[j++]->AddEntity(entity);
    } else {
      if (entity->IsLit()) placed[j]->owner->LinkEntityLights(entity, placed[j]);
      ++i;
      ++j;
    }
  }
  NoteEntityBins(entity);
  return !bins.empty();
}

// Adds the bins of one more group to those the entity has, without a full search. Entities at home
// in a built-in group stay where they are.
void Scene::AddEntityToGroup(SceneEntity* entity, SceneCellGroup* group) {
  const SceneCellGroup* home = entity->GetHomeGroup();
  if ((home != nullptr && home->IsBuiltIn()) || !group->HasBsp()) return;
  const BasicCullingVolume& bounds = entity->WorldBounds();
  BasicCullingVolume groupBounds;
  const bool bounded = group->GetBoundsVolume(&groupBounds);
  if (!TouchesGroup(bounds, bounded ? &groupBounds : nullptr)) {
    const float d = BasicCullingVolume::Distance(groupBounds, bounds);
    // The entity is 'd' away from the new group, so it may no longer move further than that
    // without a search.
    entity->LowerSafeRadius(d * d);
    return;
  }
  SceneCellBin* found[SceneEntity::kMaxGroupBins];
  uint32_t count = 0;
  float nearest = FLT_MAX;
  group->GetBinsFromVolume(bounds, found, &count, SceneEntity::kMaxGroupBins, &nearest, false);
  count = std::min(count, SceneEntity::kMaxGroupBins);
  if (count == 0) return;
  if (nearest < FLT_MAX) entity->LowerSafeRadius(nearest * nearest);
  std::vector<SceneCellBin*>& bins = entity->Bins();
  for (uint32_t b = 0; b < count; ++b) {
    if (std::find(bins.begin(), bins.end(), found[b]) != bins.end()) continue;
    found[b]->AddEntity(entity);
    bins.push_back(found[b]);
  }
  // PlaceEntity merges against this list and relies on its order, which push_back has broken.
  std::sort(bins.begin(), bins.end());
  NoteEntityBins(entity);
}

// Keeps unbinned_ equal to the entities without bins. unbinnedIndex is the entity's position
// there, or negative when it is not listed, so a repeated call adds no duplicate.
void Scene::NoteEntityBins(SceneEntity* entity) {
  const bool without = entity->Bins().empty();
  if (without && entity->unbinnedIndex < 0) {
    entity->unbinnedIndex = static_cast<int32_t>(unbinned_.size());
    unbinned_.push_back(entity);
  } else if (!without && entity->unbinnedIndex >= 0) {
    ForgetEntityBins(entity);
  }
}

// The last entry moves into the gap: removing A from {A, B, C} leaves {C, B}, with C's index now
// 0. The entity's own index is reset last because it may itself be the last entry, whose index was
// just written.
void Scene::ForgetEntityBins(SceneEntity* entity) {
  const int32_t index = entity->unbinnedIndex;
  if (index < 0) return;
  SceneEntity* last = unbinned_.back();
  unbinned_[static_cast<size_t>(index)] = last;
  last->unbinnedIndex = index;
  unbinned_.pop_back();
  entity->unbinnedIndex = -1;
}

}  // namespace zyn
