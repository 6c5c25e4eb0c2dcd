// The marker movie's objective and waypoint markers: the current objective's running
// sub-objectives and the map marker, projected into the HUD frame and placed.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/hud/HudIndicatorMath.h"
#include "platform/flash/KitValue.h"

namespace zyn {

namespace {

// The marker's size the movie is handed with every placement.
constexpr double kMarkerSize = 120.00000476837158;

void InvokeWithCount(IScaleformMovieInstance& movie, const char* name, int32_t count) {
  const flashkit::Value arg(static_cast<double>(count));
  movie.Invoke(name, nullptr, &arg, 1, "");
}

}  // namespace

void MenuManagerImpl::OnMarkerMovieCallback(ScaleformMovieInstance* movie, uint32_t) {
  if (movie != nullptr) GetMenuManagerImpl().UpdateMarkers(*movie);
}

void MenuManagerImpl::UpdateMarkers(IScaleformMovieInstance& movie) {
  HudPlayerRecord& record = records_[0];
  if (Peek(record.markers) != &movie) return;
  const HudIndicatorView view = PlayerView(record.player);
  MissionObjectiveManager& objectives = GetMissionObjectiveManager();
  if (objectives.HasCurrentObjective() &&
      objectives.CurrentObjectiveState() == MissionObjectiveManager::kObjectiveRunning) {
    const uint32_t subObjectives = objectives.SubObjectiveCount();
    uint32_t count = 0;
    for (uint32_t j = 0; j < subObjectives; ++j) {
      Instance* focus = GetFocusInstance();
      if (focus == nullptr || objectives.SubObjectiveState(j) != MissionObjectiveManager::kObjectiveRunning) continue;
      ++count;
      const bool active = GetAimWorld().IsPhysicallyActive(*focus);
      if (record.displayedMarkers < static_cast<int32_t>(count) && !active) {
        InvokeWithCount(movie, "_root.UIDisplayMarker", record.displayedMarkers);
        ++record.displayedMarkers;
      }
      const Vector3 offset = objectives.SubObjectiveWorldPosition(j);
      const Vector3 point = {focus->position.x + offset.x, focus->position.y + offset.y, focus->position.z + offset.z, 1.0f};
      const HudFramePoint place = ProjectToHudFrame(view, point);
      OffsetObjectiveMarker(record, place.x, place.y, false, count);
      if (record.displayedMarkers > 0 && active) {
        --record.displayedMarkers;
        InvokeWithCount(movie, "_root.UIHideMarker", record.displayedMarkers);
      }
    }
  }
  if (const Instance* marker = GetMapMarkerInstance(record.playerInstanceId)) {
    const Vector3 point = {marker->position.x, marker->position.y, marker->position.z, 1.0f};
    const HudFramePoint place = ProjectToHudFrame(view, point);
    OffsetObjectiveMarker(record, place.x, place.y, true, 0);
  }
}

void MenuManagerImpl::OffsetObjectiveMarker(HudPlayerRecord& record, float hudX, float hudY, bool waypoint,
                                            uint32_t index) {
  IScaleformMovieInstance* movie = Live(record.markers);
  if (movie == nullptr || (!waypoint && index == 0)) return;
  const float* margins = record.markerMargins;
  const float marginY = margins[waypoint ? HudPlayerRecord::kWaypointMarginY : HudPlayerRecord::kObjectiveMarginY];
  const float marginX = margins[waypoint ? HudPlayerRecord::kWaypointMarginX : HudPlayerRecord::kObjectiveMarginX];
  const MarkerPlacement place = PlaceMarker(hudX, hudY, GetUiGameServices().SafeFrame(), marginX, marginY);
  const flashkit::Value args[] = {flashkit::Value(static_cast<double>(index - 1)),
                                  flashkit::Value(static_cast<double>(place.x)),
                                  flashkit::Value(static_cast<double>(place.y)), flashkit::Value(kMarkerSize),
                                  flashkit::Value(static_cast<double>(place.edge))};
  if (waypoint)
    movie->Invoke("_root.OffsetWaypointMarker", nullptr, args + 1, 4, "");
  else
    movie->Invoke("_root.OffsetObjectiveMarker", nullptr, args, 5, "");
}

}  // namespace zyn
