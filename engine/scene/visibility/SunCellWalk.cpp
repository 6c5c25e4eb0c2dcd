// The sun's walk over cells. From each cell the view saw, the walk goes back through the
// cells linked into it and through the portals that lead into it, as long as the sun can
// shine that way, until it meets the sun's home cell: every cell on the way there is lit.
// Its volume is the view frustum's outline seen along the sun, narrowed by each portal it
// crosses while the sun casts shadows, and carved by the occluders of the cells it enters.

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/CellPortalTraversalJob.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/visibility/LightCellWalks.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

class SunCellWalk {
 public:
  SunCellWalk(Scene& scene, SceneLight& light, ArenaList<SceneCell*>& litCells)
      : scene_(scene), light_(light), litCells_(litCells), shadows_((light.viewLightFlags & SceneLight::kViewCastsShadows) != 0) {}

  void Run(const ArenaList<SceneCell*>& visited) {
    ViewVolume* sun = NewFrameViewVolume(scene_);
    const Vector4 d = light_.Direction();
    sun->InitFromSilhouette(scene_.ViewState().viewFrustum, {d.x, d.y, d.z, 0.0f}, false);
    for (uint32_t i = 0; i < visited.count; ++i) {
      SceneCell& cell = *visited.data[i];
      if (!cell.IsActive() || cell.GetQueryMark() != 0 || cell.BarsDirectionalLights()) continue;
      if (!light_.IsStatic() && !light_.HasCell(&cell)) continue;
      VisitForLight(cell, sun, &collected_);
    }
    if (foundHome_ && walk_.count != 0) GatherWalk();
    // The visits above only collected their cells: the walk on from each starts here.
    for (uint32_t i = 0; i < collected_.count; ++i) LightThroughPortals(*collected_.data[i].cell, collected_.data[i].volume);
    if (shadows_) {
      for (uint32_t i = 0; i < collected_.count; ++i) collected_.data[i].cell->LowerOccluderVisits();
    }
    for (uint32_t i = 0; i < marked_.count; ++i) marked_.data[i]->SetQueryMark(0);
  }

 private:
  /// Enters the cell with `volume`: notes it on the walk, and at the home cell lights the
  /// walk; else walks back through the cells linked into it. `group` collects the cells for
  /// a caller that walks on from them itself (null: this visit walks on).
  void VisitForLight(SceneCell& cell, ViewVolume* volume, ArenaList<TraversalEntry>* group) {
    LinearArena& arena = scene_.FrameArena();
    if (cell.HasBounds()) {
      Vector4 centre;
      Vector4 extent;
      cell.GetBounds(&centre, &extent);
      if (volume->root == nullptr || !volume->ReachesBox(CentreExtentBox{centre, extent}, false)) return;
    }
    if (cell.GetQueryMark() != 0) {
      // Met before in this walk: what led here is lit as that cell is.
      GatherWalk();
      return;
    }
    cell.SetQueryMark(1);
    marked_.Append(arena, &cell);
    cell.view.ResetFrameState(scene_.FrameCounter());
    if (shadows_) volume = cell.AddOccludersToViewVolume(volume, kSunOccluderKey, light_, &scene_);
    if (group != nullptr) group->Append(arena, {&cell, volume});
    const uint32_t walkAtEntry = walk_.count;
    walk_.Append(arena, {&cell, volume});

    ArenaList<TraversalEntry> started;
    ArenaList<TraversalEntry>* links = group;
    if (&cell == light_.HomeCell()) {
      foundHome_ = true;
      light_.viewLightFlags |= SceneLight::kViewReached;
    } else if (cell.GetIncomingLinkCount() != 0) {
      if (links == nullptr) links = &started;
      for (uint32_t i = 0; i < cell.GetIncomingLinkCount(); ++i) {
        SceneCell* other = cell.GetIncomingLink(i);
        if (other != nullptr && cell.CanLightEnter(light_, *other, true)) VisitForLight(*other, volume, links);
      }
    }
    if (group != nullptr) return;

    if (foundHome_) {
      GatherWalk();
      foundHome_ = false;
    }
    LightThroughPortals(cell, volume);
    for (uint32_t i = 0; i < started.count; ++i) LightThroughPortals(*started.data[i].cell, started.data[i].volume);
    if (shadows_) {
      cell.LowerOccluderVisits();
      for (uint32_t i = 0; i < started.count; ++i) started.data[i].cell->LowerOccluderVisits();
    }
    if (walk_.count > walkAtEntry) walk_.count = walkAtEntry;
    for (uint32_t i = 0; i < started.count; ++i) started.data[i].cell->SetQueryMark(0);
  }

  /// Walks back through each open portal of a neighbour that leads into the cell and that
  /// the sun shines through (or, at the home cell, through the portal the sun stands in).
  void LightThroughPortals(SceneCell& cell, ViewVolume* volume) {
    if (!cell.IsActive()) return;
    const Vector4 d = light_.Direction();
    for (uint32_t i = 0; i < cell.GetIncomingPortalCount(); ++i) {
      ScenePortal& portal = *cell.GetIncomingPortal(i);
      SceneCell* owner = portal.ownerCell;
      if (portal.visiting != 0 || portal.open == 0 || portal.targetCell != &cell) continue;
      if (owner == nullptr || !cell.CanLightEnter(light_, *owner, true)) continue;
      if (owner->GetQueryMark() != 0 && owner != light_.HomeCell()) continue;
      portal.visiting = 1;
      const Plane& plane = portal.plane;
      if (plane.nx * d.x + plane.ny * d.y + plane.nz * d.z >= 0.0f) {
        if (&cell == light_.HomeCell() && owner == light_.SecondCell()) VisitForLight(*owner, volume, nullptr);
      } else if (ClassifyBoxAgainstVolume(light_.Volume(), CentreExtentBox{portal.boxCentre, portal.boxHalfExtent}) !=
                 kCullingApart) {
        if (shadows_) {
          ViewVolume* through = NewFrameViewVolume(scene_);
          const ScenePortal* one[] = {&portal};
          if (through->BuildFromPortals(*volume, one, 1, nullptr)) VisitForLight(*owner, through, nullptr);
        } else if (owner->GetQueryMark() == 0) {
          VisitForLight(*owner, volume, nullptr);
        }
      }
      portal.visiting = 0;
    }
  }

  /// Lights every cell on the walk and empties it.
  void GatherWalk() {
    for (uint32_t i = 0; i < walk_.count; ++i) GatherForLightLinked(*walk_.data[i].cell, walk_.data[i].volume);
    walk_.count = 0;
  }

  void GatherForLightLinked(SceneCell& cell, const ViewVolume* volume) {
    NoteLightOnCell(scene_, litCells_, cell, light_);
    if ((light_.viewLightFlags & SceneLight::kViewReached) == 0 && volume->root != nullptr) {
      for (uint32_t f = 0; f < cell.view.frustums.count; ++f) {
        const Frustum& frustum = cell.view.frustums.data[f];
        if (volume->FrustumWithinLimits(frustum, false) && volume->TreeMeetsFrustum(volume->root, frustum)) {
          light_.viewLightFlags |= SceneLight::kViewReached;
          break;
        }
      }
    }
    if (light_.LinksObjects()) BatchCellForLight(scene_, cell, light_, volume);
  }

  /// The sun's occluders skip those marked as not blocking lights.
  static constexpr uint32_t kSunOccluderKey = 1;

  Scene& scene_;
  SceneLight& light_;
  ArenaList<SceneCell*>& litCells_;
  const bool shadows_;
  ArenaList<TraversalEntry> walk_;
  bool foundHome_ = false;
  /// The cells the visits from the visited cells reached, each with its volume.
  ArenaList<TraversalEntry> collected_;
  /// Every cell marked by the walk, unmarked when it ends.
  ArenaList<SceneCell*> marked_;
};

}  // namespace

void GatherSunCells(Scene& scene, SceneLight& light, const ArenaList<SceneCell*>& visited,
                    ArenaList<SceneCell*>& litCells) {
  SunCellWalk walk(scene, light, litCells);
  walk.Run(visited);
}

}  // namespace zyn
