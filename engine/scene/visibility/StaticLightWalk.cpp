// A static light's walk over cells. From its home cell the light goes through linked cells
// (a linked group is entered as a whole before any of it walks on) and through the open
// portals it shines through, into cells not yet on the walk. Each cell it enters is lit for
// the view, and the light reaches the view once its volume meets a frustum through which
// the view saw one of them. A light near enough for its shadows carries a view volume, cut
// by every portal it crosses and carved by the occluders of the cells it enters.

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/visibility/LightCellWalks.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

class StaticLightWalk {
 public:
  StaticLightWalk(Scene& scene, SceneLight& light, ArenaList<SceneCell*>& litCells)
      : scene_(scene), light_(light), litCells_(litCells), near_((light.viewLightFlags & SceneLight::kViewNear) != 0) {
    SceneCellGroup* exterior = scene.GetCellGroup(SceneCellGroup::kExteriorGroup);
    exteriorCell_ = exterior != nullptr ? exterior->GetCell(0) : nullptr;
  }

  void GatherForLight(SceneCell& cell, ViewVolume* volume) {
    cell.view.ResetFrameState(scene_.FrameCounter());
    NoteLightOnCell(scene_, litCells_, cell, light_);
    if (near_) volume = cell.AddOccludersToViewVolume(volume, kStaticOccluderKey, light_, &scene_);
    const uint32_t entry = list_.entries.count;
    list_.entries.Append(scene_.FrameArena(), {&cell, volume});
    if (light_.LinksObjects()) BatchCellForLight(scene_, cell, light_, volume);
    if ((light_.viewLightFlags & SceneLight::kViewReached) == 0 && ReachesViewThrough(cell, volume))
      light_.viewLightFlags |= SceneLight::kViewReached;

    const bool goesOn = cell.IsActive() && light_.Scope() != SceneLight::kScopeHomeCell &&
                        (&cell == light_.HomeCell() || &cell != exteriorCell_);
    if (goesOn) {
      bool opened = false;
      if (cell.HasLinks()) {
        if (list_.groupStart == TraversalList::kNoGroup) {
          list_.groupStart = static_cast<int32_t>(entry);
          opened = true;
        }
        for (uint32_t i = 0; i < cell.GetLinkedCellCount(); ++i) EnterLinked(cell, cell.GetLinkedCell(i), volume);
        for (uint32_t i = 0; i < cell.GetOutgoingLinkCount(); ++i) EnterLinked(cell, cell.GetOutgoingLink(i), volume);
      }
      if (opened) {
        // The whole group is on the list now: each of its cells walks on, with the group
        // closed so that the cells beyond walk on in turn.
        list_.groupStart = TraversalList::kNoGroup;
        const uint32_t end = list_.entries.count;
        for (uint32_t i = entry; i < end; ++i) {
          const TraversalEntry member = list_.entries.data[i];
          LightPortalWalk(*member.cell, member.volume);
        }
        list_.entries.count = entry + 1;
      } else if (list_.groupStart == TraversalList::kNoGroup) {
        LightPortalWalk(cell, volume);
      }
    }
    // A cell of an open group stays on the list for the group's opener.
    if (list_.groupStart == TraversalList::kNoGroup) list_.entries.count = entry;
    if (near_) cell.LowerOccluderVisits();
  }

 private:
  /// Whether the light meets a frustum through which the view saw the cell, within the
  /// view volume it carries there.
  bool ReachesViewThrough(const SceneCell& cell, const ViewVolume* volume) const {
    for (uint32_t f = 0; f < cell.view.frustums.count; ++f) {
      const Frustum& frustum = cell.view.frustums.data[f];
      if (!light_.Volume().IntersectsFrustum(frustum)) continue;
      if (volume == nullptr) return true;
      if (volume->root != nullptr && volume->FrustumWithinLimits(frustum, false) &&
          volume->TreeMeetsFrustum(volume->root, frustum))
        return true;
    }
    return false;
  }

  void EnterLinked(SceneCell& from, SceneCell* other, ViewVolume* volume) {
    if (other == nullptr || list_.Lists(other) || !from.CanLightEnter(light_, *other, false)) return;
    GatherForLight(*other, volume);
  }

  void LightPortalWalk(SceneCell& cell, ViewVolume* volume) {
    if (near_ && volume == nullptr) volume = light_.MakeViewVolume(&scene_);
    for (uint32_t i = 0; i < cell.GetStaticPortalCount(); ++i) CrossPortal(cell, cell.GetStaticPortal(i), volume);
    for (uint32_t i = 0; i < cell.GetDynamicPortalCount(); ++i)
      CrossPortal(cell, cell.GetDynamicPortal(i)->GetRecord(), volume);
  }

  void CrossPortal(SceneCell& cell, ScenePortal& portal, ViewVolume* volume) {
    SceneCell* target = portal.targetCell;
    if (portal.visiting != 0 || portal.open == 0 || target == nullptr) return;
    if (list_.Lists(target) || !cell.CanLightEnter(light_, *target, false)) return;
    portal.visiting = 1;
    if (FacesAway(portal.plane)) {
      // A light standing in the portal lights the cells on both sides.
      if (&cell == light_.HomeCell() && target == light_.SecondCell()) GatherForLight(*target, volume);
    } else if (ClassifyBoxAgainstVolume(light_.Volume(), CentreExtentBox{portal.boxCentre, portal.boxHalfExtent}) !=
               kCullingApart) {
      if (near_) {
        ViewVolume* through = NewFrameViewVolume(scene_);
        const ScenePortal* one[] = {&portal};
        if (through->BuildFromPortals(*volume, one, 1, nullptr)) GatherForLight(*target, through);
      } else {
        GatherForLight(*target, volume);
      }
    }
    portal.visiting = 0;
  }

  bool FacesAway(const Plane& plane) const {
    if (light_.Kind() == SceneLight::kDirectional || light_.Kind() == SceneLight::kDirectionalSphere) {
      const Vector4 d = light_.Direction();
      return plane.nx * d.x + plane.ny * d.y + plane.nz * d.z >= 0.0f;
    }
    const Vector4 p = light_.Position();
    return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.w <= 0.0f;
  }

  /// A static light's occluders are all that block the view.
  static constexpr uint32_t kStaticOccluderKey = 0;

  Scene& scene_;
  SceneLight& light_;
  ArenaList<SceneCell*>& litCells_;
  const bool near_;
  SceneCell* exteriorCell_;
  TraversalList list_;
};

}  // namespace

void GatherStaticLightCells(Scene& scene, SceneLight& light, ArenaList<SceneCell*>& litCells) {
  SceneCell* home = light.HomeCell();
  if (home == nullptr) return;
  StaticLightWalk walk(scene, light, litCells);
  walk.GatherForLight(*home, nullptr);
}

}  // namespace zyn
