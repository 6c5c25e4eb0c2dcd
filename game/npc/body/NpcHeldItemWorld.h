#pragma once
// What an NPC's held items ask of the world beyond the inventory, weapon and hierarchy
// components: the model segment of a bone, switching a group of an item's collision
// primitives on, the instance a replicated object mirrors, birthing an object resource on
// the NPC, and whether a section can be held. The least world knows none of it: bones are
// their own segments, nothing is switched, no replicated object resolves, nothing is born
// and no section can be held.
//
//   zyn::Instance* made = GetNpcHeldItemWorld().BirthAttached(*npc.instance, resourceId);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcHeldItemWorld {
 public:
  /// Every kind of primitive of a group.
  static constexpr int32_t kAnyPrimitiveKind = -1;

  virtual ~NpcHeldItemWorld() = default;
  /// The NPC's model segment of `bone`.
  virtual int32_t SegmentOfBone(const zyn::Instance& npc, int32_t bone) = 0;
  /// Switches the item's collision primitives of the group (of one kind, or any) on.
  virtual void EnableCollisionGroup(zyn::Instance& item, int32_t group, int32_t kind) = 0;
  /// The instance the replicated object mirrors, or null.
  virtual zyn::Instance* InstanceOfNetObject(uint32_t netHandle) = 0;
  /// Births the object of an object resource (kind 2) attached to the NPC; null when the
  /// resource names no such object or the birth fails.
  virtual zyn::Instance* BirthAttached(zyn::Instance& npc, uint32_t resourceId) = 0;
  /// Whether the section can be held as an item.
  virtual bool UsableAsHeldItem(const zyn::Instance& section) = 0;
};

class LeastNpcHeldItemWorld final : public NpcHeldItemWorld {
 public:
  int32_t SegmentOfBone(const zyn::Instance&, int32_t bone) override { return bone; }
  void EnableCollisionGroup(zyn::Instance&, int32_t, int32_t) override {}
  zyn::Instance* InstanceOfNetObject(uint32_t) override { return nullptr; }
  zyn::Instance* BirthAttached(zyn::Instance&, uint32_t) override { return nullptr; }
  bool UsableAsHeldItem(const zyn::Instance&) override { return false; }
};

zyn::ServiceSlot<NpcHeldItemWorld>& NpcHeldItemWorldSlot();
inline NpcHeldItemWorld& GetNpcHeldItemWorld() { return NpcHeldItemWorldSlot().Get(); }
