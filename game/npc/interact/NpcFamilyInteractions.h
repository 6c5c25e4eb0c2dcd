#pragma once
// How an object without an interact component answers an NPC's interaction questions: through
// its object family's interaction callbacks. No family answers them yet, so the least answer
// is the one of an object that offers nothing: no entry, no users, nothing to take.
//
//   if (!FindInteractComponent(object)) return GetNpcFamilyInteractions().CanUse(object, id, primary, npc);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct InteractionRecord;
}  // namespace zyn

class NpcFamilyInteractions {
 public:
  virtual ~NpcFamilyInteractions() = default;
  /// The family's entry for the NPC's class and interaction id (0: the first), or null.
  virtual const zyn::InteractionRecord* FindEntry(zyn::Instance& object, int32_t classId, int32_t id) = 0;
  /// The entry's flag byte; 1 without the entry.
  virtual uint8_t Flag(zyn::Instance& object, int32_t classId, int32_t id) = 0;
  virtual bool IsUser(zyn::Instance& object, int32_t classId, int32_t id, const zyn::Instance& npc) = 0;
  virtual uint32_t UserCount(zyn::Instance& object, int32_t classId, int32_t id, bool onlyActive) = 0;
  /// The NPC's place among the entry's users, -1 when absent.
  virtual int32_t SlotOf(zyn::Instance& object, int32_t classId, int32_t id, const zyn::Instance& npc) = 0;
  /// The family's use test, with the users its record allows for the id and whether the NPC
  /// uses the object as its primary one.
  virtual bool CanUse(zyn::Instance& object, int32_t classId, int32_t id, bool primary, const zyn::Instance& npc) = 0;
  /// Takes (`reserve`) or gives back a user slot with the key; whether one is held after a take.
  virtual bool Reserve(bool reserve, zyn::Instance& object, int32_t classId, int32_t id, int32_t slotKey,
                       zyn::Instance& npc) = 0;
  virtual void Notify(zyn::Instance& object, zyn::Instance* other, int32_t code) = 0;
  virtual void SetCooldown(zyn::Instance& object, float seconds) = 0;
};

class LeastNpcFamilyInteractions final : public NpcFamilyInteractions {
 public:
  const zyn::InteractionRecord* FindEntry(zyn::Instance&, int32_t, int32_t) override { return nullptr; }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 1; }
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return false; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return 0; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return -1; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return false; }
  bool Reserve(bool, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override { return false; }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t) override {}
  void SetCooldown(zyn::Instance&, float) override {}
};

zyn::ServiceSlot<NpcFamilyInteractions>& NpcFamilyInteractionsSlot();
inline NpcFamilyInteractions& GetNpcFamilyInteractions() { return NpcFamilyInteractionsSlot().Get(); }
