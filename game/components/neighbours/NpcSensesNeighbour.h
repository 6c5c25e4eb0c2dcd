#pragma once
// What objects NPCs can use ask of the NPC code above the gameplay components: the battle
// conductor's group membership and the two lists of the NPC senses that such objects join.
// The least knows no group and keeps no list.
//
//   zyn::NpcSensesNeighbour& senses = zyn::GetNpcSensesNeighbour();
//   if (senses.IsInGroup(npcId, group)) ...
//   senses.AddSensedObject(*bench, 1);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class NpcSensesNeighbour {
 public:
  virtual ~NpcSensesNeighbour() = default;
  /// True when the id (an NPC id, or a group id when negative) belongs to the group.
  virtual bool IsInGroup(int32_t id, int32_t group) = 0;
  /// Adds the instance to the list every NPC is made aware of (once).
  virtual void AddAwareness(Instance& instance) = 0;
  /// Appends {instance, flag} to the list of objects NPCs sense.
  virtual void AddSensedObject(Instance& instance, uint8_t flag) = 0;
  /// Drops the instance's entries of the sensed-object list, with the empty and stale ones.
  virtual void RemoveSensedObject(const Instance& instance) = 0;
};

class LeastNpcSensesNeighbour final : public NpcSensesNeighbour {
 public:
  bool IsInGroup(int32_t, int32_t) override { return false; }
  void AddAwareness(Instance&) override {}
  void AddSensedObject(Instance&, uint8_t) override {}
  void RemoveSensedObject(const Instance&) override {}
};

ServiceSlot<NpcSensesNeighbour>& NpcSensesNeighbourSlot();
inline NpcSensesNeighbour& GetNpcSensesNeighbour() { return NpcSensesNeighbourSlot().Get(); }

}  // namespace zyn
