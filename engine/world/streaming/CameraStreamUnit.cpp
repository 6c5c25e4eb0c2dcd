/*
 * Picks the stream unit for a camera by trying sources in order and then refining the answer by
 * position. The refinement goes through a replaceable locator, whose default finds nothing and so
 * leaves the first answer standing.
 */
#include "engine/world/streaming/CameraStreamUnit.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"

namespace zyn {

namespace {

class NoUnitCells final : public UnitCellLocator {
 public:
  StreamUnit* FindOtherUnitContaining(const StreamUnit&, const Vector3&) override { return nullptr; }
};

StreamUnit* TargetUnit(const Instance* target) {
  const StreamComponent* stream = target != nullptr ? GetStreamComponent(target) : nullptr;
  return stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
}

}  // namespace

ServiceSlot<UnitCellLocator>& UnitCellLocatorSlot() {
  static NoUnitCells least;
  static ServiceSlot<UnitCellLocator> slot(least);
  return slot;
}

StreamUnit* GetCameraStreamUnit(const CameraUnitView& camera) {
  StreamUnit* found = nullptr;
  // A cinematic whose unit cannot be found falls through to the target's unit.
  if (camera.cinematicActive && camera.cinematicUnitId != -1) found = FindStreamUnit(camera.cinematicUnitId);
  if (found == nullptr) found = TargetUnit(camera.target);
  // The current unit is returned as it is, without the cell lookup.
  if (found == nullptr) return FindStreamUnit(GetCurrentStreamUnitId());
  if (camera.target == nullptr) return found;
  // The target's position is used even when the unit came from the cinematic, so the target's
  // cells can override the cinematic's unit.
  StreamUnit* holder = UnitCellLocatorSlot().Get().FindOtherUnitContaining(*found, camera.target->position);
  return holder != nullptr ? holder : found;
}

}  // namespace zyn
