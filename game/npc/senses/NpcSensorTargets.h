#pragma once
// The instances of the active entries of the NPC component table, as the NPC sensors poll
// them: the NPC components of NpcComponentArray in its used order.
//
//   zyn::NpcSensorTargets& npcs = zyn::GetNpcSensorTargets();
//   for (uint32_t i = 0; i < npcs.Count(); ++i) if (zyn::Instance* npc = npcs.InstanceAt(i)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NpcSensorTargets {
 public:
  virtual ~NpcSensorTargets() = default;
  /// Active NPC entries.
  virtual uint32_t Count() = 0;
  /// The instance of entry `index`, or null.
  virtual Instance* InstanceAt(uint32_t index) = 0;
};

ServiceSlot<NpcSensorTargets>& NpcSensorTargetsSlot();
inline NpcSensorTargets& GetNpcSensorTargets() { return NpcSensorTargetsSlot().Get(); }

}  // namespace zyn
