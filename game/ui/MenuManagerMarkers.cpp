// The instinct vision's HUD: the marker movie's objective and waypoint markers (the current
// objective's running sub-objectives and the map marker, projected into the HUD frame and
// placed), and the instinct message over the object she looks at.

#include <cstdint>

#include <limits>

#include "engine/camera/CameraState.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/hud/HudInstinctVision.h"
#include "platform/processor/PortableMath.h"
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

// The count is sent as a double, the number type the movie's values carry.
void InvokeWithCount(IScaleformMovieInstance& movie, const char* name, int32_t count) {
  const flashkit::Value arg(static_cast<double>(count));
  movie.Invoke(name, nullptr, &arg, 1, "");
}


// Converts to radians first, so 60 degrees gives about 0.5. A wider angle gives a smaller cosine.
float CosOfDegrees(float degrees) { return zyn::Cos(degrees * 3.14159265f / 180.0f); }

}  // namespace

// Picks the best aligned object in clear view, then changes the highlight and the message movie
// only if the winner differs from the recorded target. With the vision off or no player instance
// there is no winner, which takes down whatever was shown.
void MenuManagerImpl::UpdateInstinctMessage(HudPlayerRecord& record) {
  HudInstinctVision& vision = GetHudInstinctVision();
  const GlobalUiHudTuning& tuning = GlobalUiInfo::Current().HudTuning();
  const float horizontalCos = CosOfDegrees(tuning.instinctAngles[0]);
  const float verticalCos = CosOfDegrees(tuning.instinctAngles[1]);
  // Starts at the lowest float, so the first object that passes the tests wins whatever its score,
  // negative ones included.
  float best = std::numeric_limits<float>::lowest();
  Instance* winner = nullptr;
  uint16_t keys[2] = {};
  const Instance* self = record.player != nullptr ? record.player->instance : nullptr;
  if (vision.IsInstinctVisionOn() && self != nullptr) {
    CameraState state;
    GetInstanceCameraState(&state, self);
    const CameraAxes camera = CameraAxesOf(state.transform);
    for (uint32_t i = 0; i < vision.ObjectCount(); ++i) {
      Instance* object = vision.ObjectAt(i);
      uint16_t objectKeys[2];
      float score = 0.0f;
      if (object == nullptr || !vision.InstinctMessage(*object, objectKeys)) continue;
      // Only a lower score is rejected, so of two equal scores the later object wins. This test
      // comes before the ray cast, which is then spent only on objects that could still win.
      if (!InstinctAlignment(camera, object->position, horizontalCos, verticalCos, &score) || score < best) continue;
      SimpleRayHit hit;
      if (RayCastGameWorld(kIndicatorSightMask, camera.position, object->position, &hit, object)) continue;
      best = score;
      winner = object;
      keys[0] = objectKeys[0];
      keys[1] = objectKeys[1];
    }
  }
  // No winner is expressed as the zero handle, so losing the target goes through the same
  // comparison as changing it.
  const InstanceHandle target = winner != nullptr ? winner->handle : InstanceHandle{0, 0};
  // The same target keeps its movie and highlight; without this return the movie would be released
  // and loaded again on every call.
  if (target == record.instinctTarget) return;
  Release(record.instinct);
  // The old target is looked up by handle because it may be gone by now, in which case there is no
  // highlight to clear.
  if (Instance* old = GetInstance(record.instinctTarget)) vision.SetHighlight(*old, false);
  // Recorded before the movie is loaded, so a load that fails is not repeated while the same
  // object keeps winning.
  record.instinctTarget = target;
  if (winner == nullptr) return;
  vision.SetHighlight(*winner, true);
  IScaleformMovieInstance* movie = LoadPlayerMovie(kHudMovieInstinct, record.player, winner->uniqueId);
  if (movie == nullptr) return;
  record.instinct = movie->Id();
  flashkit::Value texts[2];
  texts[0].SetString(GetLocalizedStringByKey(keys[0]));
  texts[1].SetString(GetLocalizedStringByKey(keys[1]));
  movie->Invoke("_root.setInstinctMessage", nullptr, texts, 2, "");
}

void MenuManagerImpl::OnMarkerMovieCallback(ScaleformMovieInstance* movie, uint32_t) {
  if (movie != nullptr) GetMenuManagerImpl().UpdateMarkers(*movie);
}

void MenuManagerImpl::UpdateMarkers(IScaleformMovieInstance& movie) {
  HudPlayerRecord& record = records_[0];
  // Markers are kept for the first player record alone, and a callback from a movie that is not
  // its current marker movie is ignored.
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
      // Counts running sub-objectives from 1, apart from their index j. If 0 and 2 are running
      // they get counts 1 and 2, which reach the movie as markers 0 and 1.
      ++count;
      const bool active = GetAimWorld().IsPhysicallyActive(*focus);
      // displayedMarkers is both the number shown and the index of the next one to show. With 1
      // shown and the count at 2, marker 1 is displayed and the number becomes 2.
      if (record.displayedMarkers < static_cast<int32_t>(count) && !active) {
        InvokeWithCount(movie, "_root.UIDisplayMarker", record.displayedMarkers);
        ++record.displayedMarkers;
      }
      const Vector3 offset = objectives.SubObjectiveWorldPosition(j);
      // The sub-objective's position is used as an offset from the focus instance, and the fourth
      // component is set to 1 to make the sum a point.
      const Vector3 point = {focus->position.x + offset.x, focus->position.y + offset.y, focus->position.z + offset.z, 1.0f};
      const HudFramePoint place = ProjectToHudFrame(view, point);
      OffsetObjectiveMarker(record, place.x, place.y, false, count);
      if (record.displayedMarkers > 0 && active) {
        // Lowered before the call, since the last shown marker has the index one below the number
        // shown: with 2 shown, marker 1 is hidden.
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
  // Objective markers count from 1, so an index of 0 names none and would wrap when 1 is taken off
  // below.
  if (movie == nullptr || (!waypoint && index == 0)) return;
  const float* margins = record.markerMargins;
  const float marginY = margins[waypoint ? HudPlayerRecord::kWaypointMarginY : HudPlayerRecord::kObjectiveMarginY];
  const float marginX = margins[waypoint ? HudPlayerRecord::kWaypointMarginX : HudPlayerRecord::kObjectiveMarginX];
  const MarkerPlacement place = PlaceMarker(hudX, hudY, GetUiGameServices().SafeFrame(), marginX, marginY);
  // The first argument is the zero-based marker index. For the waypoint, index 0 wraps here to
  // 4294967295, but that call starts at args + 1 and sends just the four values after it.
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
