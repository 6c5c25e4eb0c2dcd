#pragma once
// The map marker: one marker object placed in the world where the world map asks, born once
// the object is resident, and released when the marked item is picked up or another marker
// takes its place.
//
//   marker.Place(position, unit, region);   // asks for the marker object
//   per frame: marker.Update();             // births the marker once the object is there
//   marker.Release();                        // the instance goes, the object's use with it
//
// Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;

class MapMarker {
 public:
  static constexpr uint32_t kNoRegion = 0;
  static constexpr int32_t kNoItem = 0;

  /// The marker object to place (the global UI information's; 0: none).
  void SetMarkerObject(uint32_t objectId) { markerObject_ = objectId; }
  /// When not placed: keeps the position, unit and region, and asks for the marker object.
  void Place(const float (&position)[4], uint16_t unit, uint32_t region);
  /// When placed and its instance is gone: births the marker once its object is resident.
  void Update();
  /// Removes a live instance, drops the object's use when placed, and starts again.
  void Release();

  bool IsPlaced() const { return placed_; }
  /// The marker's instance; null before it is born and once it is gone.
  Instance* GetInstance() const;
  int32_t markedItemId = kNoItem;
  uint16_t requestedUnit = 0;
  bool useGivenUnit = false;
  const float* Position() const { return position_; }
  uint16_t Unit() const { return unit_; }
  uint32_t Region() const { return region_; }

 private:
  uint32_t markerObject_ = 0;
  InstanceHandle instance_{0, 0};
  float position_[4] = {};
  uint16_t unit_ = 0;
  uint32_t region_ = kNoRegion;
  bool placed_ = false;
};

}  // namespace zyn
