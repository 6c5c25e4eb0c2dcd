#pragma once
// Where the facing states turn an NPC for the facing kinds whose records later NPC code keeps:
// away from the direction its last hit came from (the health record's hit direction), along
// the two points of a family element, and along the turret it uses (the object-use record).
// Until those land, the least sources give no direction, so those states hold the facing.
//
//   zyn::Vector3 dir;
//   if (GetNpcFacingSources().Direction(npc, kind, &dir)) ...   // flat, from the NPC

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcFacingSources {
 public:
  virtual ~NpcFacingSources() = default;
  /// The direction (from the NPC, any length) that facing kind 2, 3 or 4 turns it to; false
  /// when there is none.
  virtual bool Direction(NpcComponent& npc, int32_t kind, zyn::Vector3* out) = 0;
};

class LeastNpcFacingSources final : public NpcFacingSources {
 public:
  bool Direction(NpcComponent&, int32_t, zyn::Vector3*) override { return false; }
};

zyn::ServiceSlot<NpcFacingSources>& NpcFacingSourcesSlot();
/// The sources in force; never null.
inline NpcFacingSources& GetNpcFacingSources() { return NpcFacingSourcesSlot().Get(); }
