#pragma once
// What level logic reads of an NPC's component (incapacitated, alarmed and aware, and how far
// it hears) and the alert it can give one NPC about an instance, answered from the NPC
// components.
//
//   zyn::NpcState state;
//   if (zyn::GetNpcStates().FromInstance(speaker, &state) && state.incapacitated) ...
//   zyn::GetNpcStates().Alert(guard, speaker, first, second, flag);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The flags and the hearing range of an NPC's component.
struct NpcState {
  bool incapacitated = false;
  bool alarmed = false;
  bool aware = false;
  float hearingRange = 0.0f;
};

class NpcStates {
 public:
  virtual ~NpcStates() = default;
  /// The state of the instance's NPC component (or of the NPC it is attached to) into `out`;
  /// false when it has none.
  virtual bool FromInstance(const Instance& instance, NpcState* out) = 0;
  /// Alerts the NPC about an instance: a stimulus of kind 4 with the two values and the flag.
  virtual void Alert(Instance& npc, Instance& about, float first, float second, bool flag) = 0;
};

ServiceSlot<NpcStates>& NpcStatesSlot();
inline NpcStates& GetNpcStates() { return NpcStatesSlot().Get(); }

}  // namespace zyn
