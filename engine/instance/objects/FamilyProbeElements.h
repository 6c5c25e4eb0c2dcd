#pragma once
// One probe element of an instance's object-family record, refreshed on demand: what ambient
// creature nodes read of the probe records the shell keeps. The shell installs the records'
// answer; the least answer has no record, so every element reports "no probe". It lives here,
// with the object data's probes, so that the shell reaching it links no node family.
//
//   zyn::ProbeElementReading ground;
//   if (zyn::GetFamilyProbeElements().Read(*bird, index, &ground) && ground.hit) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One element's latest result: whether it hit, its segment, and a height (the hit's, or
/// without a hit the lowest the element reaches, the fall-back a creature keeps to).
struct ProbeElementReading {
  bool hit = false;
  Vector3 start = {};
  Vector3 end = {};
  float hitDistance = 0.0f;
  float height = 0.0f;
};

class FamilyProbeElements {
 public:
  virtual ~FamilyProbeElements() = default;
  /// Refreshes element `index` of the instance's record into `out`; false (out untouched)
  /// without a record, for a negative index or one beyond the record's elements.
  virtual bool Read(Instance& instance, int32_t index, ProbeElementReading* out) = 0;
  /// Turns the record's elements to face the direction (nothing without a record).
  virtual void Face(Instance& instance, const Vector3& direction) = 0;
};

class LeastFamilyProbeElements final : public FamilyProbeElements {
 public:
  bool Read(Instance&, int32_t, ProbeElementReading*) override { return false; }
  void Face(Instance&, const Vector3&) override {}
};

ServiceSlot<FamilyProbeElements>& FamilyProbeElementsSlot();
inline FamilyProbeElements& GetFamilyProbeElements() { return FamilyProbeElementsSlot().Get(); }

}  // namespace zyn
