#pragma once
// What the sensible component needs of the player's sense manager and the NPC targeting it
// serves, built later: registering perceivable instances, resolving a point's anchor word to
// a world position, and the ground-reach test of a querier. The least parts register
// nothing, resolve no anchor and reach every point where it stands.
//
//   zyn::SensingParts& sensing = zyn::SensingPartsSlot().Get();
//   if (sensing.ResolveAnchor(npc, point.anchor, &where)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class SensingParts {
 public:
  virtual ~SensingParts() = default;
  virtual void Register(Instance& instance) = 0;
  virtual void Unregister(Instance& instance) = 0;
  /// The instance in control of this one (a rider's mount, a held object's holder), or null.
  virtual Instance* ControllingInstance(Instance& instance) = 0;
  /// The world position of an anchor word for the querier; false when it does not resolve.
  virtual bool ResolveAnchor(Instance* querier, uint32_t anchor, Vector3* out) = 0;
  /// Whether the querier can reach `point` on the ground within `radius`; the reached point.
  virtual bool GroundReach(Instance* querier, const Vector3& point, float radius, Vector3* reached) = 0;
};

class LeastSensingParts final : public SensingParts {
 public:
  void Register(Instance&) override {}
  void Unregister(Instance&) override {}
  Instance* ControllingInstance(Instance&) override { return nullptr; }
  bool ResolveAnchor(Instance*, uint32_t, Vector3*) override { return false; }
  bool GroundReach(Instance*, const Vector3& point, float, Vector3* reached) override {
    *reached = point;
    return true;
  }
};

ServiceSlot<SensingParts>& SensingPartsSlot();

}  // namespace zyn
