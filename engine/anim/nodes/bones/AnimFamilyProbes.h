#pragma once
// The object-family probes the IK node runs each advance: a probe of the family record that
// an object (the hosted graph's source, else the animated object itself) holds, run for the
// animated object. A service: the family records belong to the game; without one no object
// has a family record and nothing runs.
//
//   zyn::GetAnimFamilyProbes().RunProbe(*source, probe, *owner);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AnimFamilyProbes {
 public:
  virtual ~AnimFamilyProbes() = default;
  /// Runs probe `probe` of `source`'s family record for `object`; false when `source` has no
  /// family record.
  virtual bool RunProbe(const Instance& source, uint16_t probe, Instance& object) = 0;
};

/// No object has a family record.
class NoAnimFamilyProbes final : public AnimFamilyProbes {
 public:
  bool RunProbe(const Instance&, uint16_t, Instance&) override { return false; }
};

ServiceSlot<AnimFamilyProbes>& AnimFamilyProbesSlot();
inline AnimFamilyProbes& GetAnimFamilyProbes() { return AnimFamilyProbesSlot().Get(); }

}  // namespace zyn
