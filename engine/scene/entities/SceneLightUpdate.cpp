// How a light finds its cells: its volume, its home cell, registration in the cells its
// volume touches (static lights) or propagation from the home cell (dynamic ones), and the
// groups that arrive later.

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/entities/SceneLightPath.h"

namespace zyn {

namespace {

/// The sphere that finds the cells at a light's position.
constexpr float kPositionRadius = 1.0f;
/// The cells at a position: the light's and the one on the other side of a portal.
constexpr uint32_t kPositionCells = 2;

bool IsBuiltInGroup(const SceneCellGroup* group) { return group != nullptr && group->IsBuiltIn(); }

}  // namespace

// Links both sides, the light's list and the cell's. A cell that is already listed is skipped, so
// overlapping searches can't register the light twice.
void SceneLight::RegisterInCell(SceneCell* cell) {
  if (std::find(cells_.begin(), cells_.end(), cell) != cells_.end()) return;
  cells_.push_back(cell);
  cell->AddLight(this);
}

// Finds the home and second cell afresh, then registers the light in the cells its scope allows
// and tells whether there were any. An unbounded volume always ends with count 0 and false; such a
// light gets its cells from the fallback in UpdateLight or from AddToGroup.
bool SceneLight::RegisterInCells() {
  homeCell_ = secondCell_ = nullptr;
  SceneCell* found[kMaxCells];
  uint32_t count = 0;
  const bool bounded = volume_.kind != kVolumeUnbounded;
  SceneCellGroup* home = public_.homeGroup;
  if (scope_ == kScopeOwnGroup) {
    if (home != nullptr && home->HasBsp()) {
      homeCell_ = home->FindCell(Position(), true);
      if (homeCell_ != nullptr && bounded && IsStatic()) {
        count = std::min(home->GetCellsFromVolume(volume_, found, kMaxCells, true), kMaxCells);
      }
    }
  } else if (bounded) {
    BasicCullingVolume point;
    const Vector4 p = Position();
    point.sphere = {p.x, p.y, p.z, kPositionRadius};
    point.kind = kVolumeSphere;
    SceneCell* atPosition[kPositionCells];
    const uint32_t atCount = scene_->FindCells(point, atPosition, kPositionCells, true, GetName(), nullptr);
    // Of two cells at the position, the one in the home group becomes the home cell. If the search
    // gives a cell of group A and then one of home group B, B's cell is home and A's is second.
    if (atCount >= 2 && atPosition[0]->GetCellGroup() != home && atPosition[1]->GetCellGroup() == home) {
      std::swap(atPosition[0], atPosition[1]);
    }
    if (atCount >= 1) homeCell_ = atPosition[0];
    if (atCount >= 2) secondCell_ = atPosition[1];
    if (IsStatic() && scope_ != kScopeHomeCell) {
      count = scene_->FindCells(volume_, found, kMaxCells, false, GetName(), nullptr);
    } else {
      // A dynamic light starts with just the cells at its position; propagation carries it
      // further.
      count = atCount;
      std::copy_n(atPosition, atCount, found);
    }
  }
  if (scope_ == kScopeHomeCell && IsStatic() && bounded) {
    count = 0;
    if (homeCell_ != nullptr) found[count++] = homeCell_;
  } else if (scope_ == kScopeListedCells) {
    // Compacts the array in place: found ids 3, 5 and 9 with a list of 5 and 9 leave count at 2.
    // The home cell is not filtered.
    count = static_cast<uint32_t>(std::remove_if(found, found + count, [this](const SceneCell* cell) {
                                    return !ListsCellId(cell->GetId());
                                  }) -
                                  found);
  }
  for (uint32_t i = 0; i < count; ++i) RegisterInCell(found[i]);
  return count != 0;
}

// Rebuilds the volume, drops the old links, picks a home cell, and then either propagates from it
// (dynamic) or makes sure a static light has a cell.
void SceneLight::UpdateLight(bool forced) {
  if (!IsEnabled()) return;
  ComputeVolume();
  updateStamp_ = scene_->NextLightStamp();
  secondCell_ = nullptr;
  SceneCellGroup* home = public_.homeGroup;
  // Such a light takes its home cell from forcedCell_ or the group's cell 0, not from its
  // position, so moving it leaves its registration valid. Only a forced update renews it.
  const bool pinnedStatic = !forced && IsStatic() && IsBuiltInGroup(home);
  if (!pinnedStatic) {
    UnregisterFromAllCells();
    UnlinkAllLitEntities();
  }
  bool registrationRan = false, registered = false;
  if (forced && scope_ == kScopeHomeCell && forcedCell_ != nullptr) {
    homeCell_ = forcedCell_;
  } else if (!IsBuiltInGroup(home)) {
    registrationRan = true;
    registered = RegisterInCells();
    // A home group with a BSP gets no fallback here: homeCell_ stays as the search left it, and if
    // that is null the light ends up in no cell.
    if (!registered && forcedCell_ == nullptr) {
      if (home != nullptr && !home->HasBsp()) {
        homeCell_ = home->GetCell(0);
      } else if (home == nullptr) {
        SceneCellGroup* global = scene_->GetCellGroup(SceneCellGroup::kGlobalGroup);
        homeCell_ = global != nullptr ? global->GetCell(0) : nullptr;
      }
    }
    if (forcedCell_ != nullptr) homeCell_ = forcedCell_;
  } else {
    homeCell_ = forcedCell_ != nullptr ? forcedCell_ : home->GetCell(0);
  }
  if (!IsStatic() && homeCell_ != nullptr) {
    SceneLightPath path;
    homeCell_->PropagateLight(this, path, nullptr);
    if (linksObjects_) {
      // Masks may link entities, which never changes the cell list.
      for (SceneCell* cell : cells_) cell->ComputeLightMasks(this);
    }
  } else if (homeCell_ != nullptr && ((registrationRan && !registered) || (!registrationRan && forced))) {
    // Covers a search that found nothing and a forced update that made no search. An unbounded
    // static light without a home group comes here with cell 0 of the global group.
    RegisterInCell(homeCell_);
  }
}

void SceneLight::AddToGroup(SceneCellGroup& group) {
  if (!IsEnabled() || scope_ == kScopeOwnGroup || scope_ == kScopeHomeCell || !IsStatic()) return;
  if (volume_.kind != kVolumeUnbounded || !group.HasBsp()) return;
  BasicCullingVolume bounds;
  // A group that reports no bounds counts as touched.
  if (group.GetBoundsVolume(&bounds) && !VolumesOverlap(bounds, volume_)) return;
  if (SceneCell* found = group.FindCell(Position(), false)) {
    if (homeCell_ == nullptr) {
      homeCell_ = found;
    } else if (public_.homeGroup == &group) {
      // The group's own cell takes over as home. With home cell X and no second cell, finding Y in
      // the home group makes Y home and X second.
      if (secondCell_ == nullptr) secondCell_ = homeCell_;
      homeCell_ = found;
    } else if (secondCell_ == nullptr) {
      secondCell_ = found;
    }
  }
  // An unbounded volume touches every cell of the group; the BSP walks take no such volume.
  const uint32_t count = std::min(group.GetCellCount(), kMaxCells);
  // At most kMaxCells cells are joined: in a group of 100, those with index 0 to 79.
  for (uint32_t i = 0; i < count; ++i) {
    SceneCell* cell = group.GetCell(i);
    if (scope_ == kScopeListedCells && !ListsCellId(cell->GetId())) continue;
    RegisterInCell(cell);
  }
}

}  // namespace zyn
