/*
 * Places one marker in two stages: Place records where and asks for the object, then Update,
 * called repeatedly, births the instance once that object is resident. The instance is known only
 * by handle, so Update births it again if it vanishes while still placed. Release must come before
 * another Place can take effect.
 */
#include "game/ui/map/MapMarker.h"

#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {
namespace {

constexpr uint32_t kMarkerModel = 0;

}  // namespace

void MapMarker::Place(const float (&position)[4], uint16_t unit, uint32_t region) {
  if (placed_) return;
  for (int i = 0; i < 4; ++i) position_[i] = position[i];
  unit_ = unit;
  region_ = region;
  placed_ = true;
  if (markerObject_ != 0) LoadObject(markerObject_);
}

Instance* MapMarker::GetInstance() const { return zyn::GetInstance(instance_); }

void MapMarker::Update() {
  if (!placed_ || GetInstance() != nullptr || markerObject_ == 0) return;
  const ObjectRecord* record = IsObjectResident(markerObject_);
  if (record == nullptr || record->state != kObjectResident) return;
  const Vector3 at{position_[0], position_[1], position_[2], 0.0f};
  Instance* born = BirthObjectInstanceAt(unit_, at, Euler{}, nullptr, &record->facts, kMarkerModel, true, true, nullptr);
  if (born != nullptr) instance_ = HandleOf(born);
}

void MapMarker::Release() {
  if (Instance* live = GetInstance()) QueueInstanceRemoval(*live);
  // Pairs with the LoadObject in Place; an unplaced marker made no such request.
  if (placed_ && markerObject_ != 0) ReleaseObject(markerObject_);
  // The reset below clears every field, but the object id must outlive a placement.
  const uint32_t object = markerObject_;
  *this = MapMarker{};
  markerObject_ = object;
}

}  // namespace zyn
