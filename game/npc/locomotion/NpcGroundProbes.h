#pragma once
// What the NPC's ground follow asks of the probes of its object family: the probe element the
// definition names, refreshed (at once when forced), and where it meets the ground. The
// object families keep no ground probes yet: the least probes never hit, so the ground follow
// leaves the body where it is.
//
//   NpcGroundHit hit;
//   if (GetNpcGroundProbes().Probe(*npc.instance, npcData.groundProbe, false, &hit)) ... hit.height

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// Where a ground probe met the ground: the point's height, the point and the surface normal.
struct NpcGroundHit {
  float height = 0.0f;
  zyn::Vector3 point = {};
  zyn::Vector3 normal = {};
};

class NpcGroundProbes {
 public:
  virtual ~NpcGroundProbes() = default;
  /// Refreshes the NPC's probe element `element` (at once when `force`); true when it hits,
  /// with the hit in `out`. False for an element past the instance's list.
  virtual bool Probe(zyn::Instance& npc, uint16_t element, bool force, NpcGroundHit* out) = 0;
  /// Whether the NPC's family has probe element `element` at all (hit or not).
  virtual bool HasElement(const zyn::Instance& npc, uint16_t element) = 0;
};

class LeastNpcGroundProbes final : public NpcGroundProbes {
 public:
  bool Probe(zyn::Instance&, uint16_t, bool, NpcGroundHit*) override { return false; }
  bool HasElement(const zyn::Instance&, uint16_t) override { return false; }
};

zyn::ServiceSlot<NpcGroundProbes>& NpcGroundProbesSlot();
/// The probes in force; never null.
inline NpcGroundProbes& GetNpcGroundProbes() { return NpcGroundProbesSlot().Get(); }
