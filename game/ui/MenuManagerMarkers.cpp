// The marker movie's objective and waypoint markers, placed from the HUD frame's points.

#include <cstdint>

#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/HudIndicatorMath.h"
#include "platform/flash/KitValue.h"

namespace zyn {

namespace {

// The marker's size the movie is handed with every placement.
constexpr double kMarkerSize = 120.00000476837158;

}  // namespace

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
