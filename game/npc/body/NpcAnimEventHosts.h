#pragma once
// What an NPC's animation events ask of the animation, character and effect layers: the
// generic and the character instruction handlers, effect spawning, the synchronisation and
// source of an item's animated component, the event object's notification, the locomotion's
// animation state and answers, and the call for help. The least hosts handle nothing: the
// generic handler answers the event's data, the character handler takes no instruction, and
// nothing is spawned, synchronised, notified or called.
//
//   const int32_t answer = GetNpcAnimEventHosts().GenericInstruction(*npc.instance, event, data);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

struct NpcAnimEvent;

class NpcAnimEventHosts {
 public:
  virtual ~NpcAnimEventHosts() = default;
  /// The generic instruction handler's answer.
  virtual int32_t GenericInstruction(zyn::Instance& npc, const NpcAnimEvent& event, int32_t data) = 0;
  /// The character instruction handler shared with the player: true (with its answer) when
  /// it takes the instruction.
  virtual bool CharacterInstruction(zyn::Instance& npc, const NpcAnimEvent& event, int32_t data, int32_t* answer) = 0;
  /// The character instruction of a mode, a flag and an argument.
  virtual void CharacterModeInstruction(zyn::Instance& npc, int32_t mode, int32_t flag, int32_t argument) = 0;
  /// Spawns the instruction's effect on the NPC (its attachment and flag byte, no target).
  virtual void SpawnEffect(zyn::Instance& npc, const NpcAnimEvent& event) = 0;
  /// Synchronises the item's animated component with the NPC's; the result.
  virtual int32_t SynchroniseAnimated(zyn::Instance& npc, zyn::Instance& item) = 0;
  /// Makes the NPC the source of the item's animated component.
  virtual void SetAnimatedSource(zyn::Instance& item, zyn::Instance& npc) = 0;
  /// The event's object gets its notification, with on or off.
  virtual void NotifyEventObject(void* object, bool on) = 0;
  /// The locomotion takes the event's animation state; its answer to a query.
  virtual void SetLocomotionState(zyn::Instance& npc, int32_t state) = 0;
  virtual int32_t LocomotionAnswer(zyn::Instance& npc, int32_t data) = 0;
  /// The NPC calls its friends for help against the target.
  virtual void CallForHelp(zyn::Instance& npc, zyn::Instance& target) = 0;
};

class LeastNpcAnimEventHosts final : public NpcAnimEventHosts {
 public:
  int32_t GenericInstruction(zyn::Instance&, const NpcAnimEvent&, int32_t data) override { return data; }
  bool CharacterInstruction(zyn::Instance&, const NpcAnimEvent&, int32_t, int32_t*) override { return false; }
  void CharacterModeInstruction(zyn::Instance&, int32_t, int32_t, int32_t) override {}
  void SpawnEffect(zyn::Instance&, const NpcAnimEvent&) override {}
  int32_t SynchroniseAnimated(zyn::Instance&, zyn::Instance&) override { return 0; }
  void SetAnimatedSource(zyn::Instance&, zyn::Instance&) override {}
  void NotifyEventObject(void*, bool) override {}
  void SetLocomotionState(zyn::Instance&, int32_t) override {}
  int32_t LocomotionAnswer(zyn::Instance&, int32_t data) override { return data; }
  void CallForHelp(zyn::Instance&, zyn::Instance&) override {}
};

zyn::ServiceSlot<NpcAnimEventHosts>& NpcAnimEventHostsSlot();
inline NpcAnimEventHosts& GetNpcAnimEventHosts() { return NpcAnimEventHostsSlot().Get(); }
