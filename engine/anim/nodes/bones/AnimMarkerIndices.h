#pragma once
// The animated object's marker table as the IK node reads it: a marker id to the index of the
// bone it sits on. A service: the marker tables belong to the instance's collision models,
// which lie outside the graph; without one no object has markers.
//
//   int32_t bone = zyn::GetAnimMarkerIndices().FindMarkerIndex(*owner, markerId);   // -1: none

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AnimMarkerIndices {
 public:
  virtual ~AnimMarkerIndices() = default;
  /// The index the object's marker table gives for the id; -1 when it has no such marker.
  virtual int32_t FindMarkerIndex(const Instance& object, int32_t markerId) = 0;
};

/// No object has markers.
class NoAnimMarkerIndices final : public AnimMarkerIndices {
 public:
  int32_t FindMarkerIndex(const Instance&, int32_t) override { return -1; }
};

ServiceSlot<AnimMarkerIndices>& AnimMarkerIndicesSlot();
inline AnimMarkerIndices& GetAnimMarkerIndices() { return AnimMarkerIndicesSlot().Get(); }

}  // namespace zyn
