#pragma once
// What dropping an NPC's carried object asks of the subsystems that own tossing, attachment,
// the physics hold and the objects' drop bookkeeping. The least steps do nothing: an NPC under
// them lets go of its object only in its own record and in the messages it sends.
//
//   GetNpcCarriedObjects().ReleaseCarryLink(npc, *object);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

class NpcCarriedObjects {
 public:
  virtual ~NpcCarriedObjects() = default;
  /// Ends the toss state's link between the NPC and the object it carries.
  virtual void ReleaseCarryLink(NpcComponent& npc, zyn::Instance& object) = 0;
  /// Detaches the object from the NPC and removes its hold constraint from the physics world.
  virtual void LetGo(zyn::Instance& object, zyn::Instance& npc) = 0;
  /// The pieces of a composite object into `out` (at most `capacity`); 0 for a plain object.
  virtual uint32_t Pieces(zyn::Instance& object, zyn::Instance** out, uint32_t capacity) = 0;
  /// The object's drop bookkeeping: who dropped it.
  virtual void RecordDrop(zyn::Instance& object, zyn::Instance& npc) = 0;
};

class LeastNpcCarriedObjects final : public NpcCarriedObjects {
 public:
  void ReleaseCarryLink(NpcComponent&, zyn::Instance&) override {}
  void LetGo(zyn::Instance&, zyn::Instance&) override {}
  uint32_t Pieces(zyn::Instance&, zyn::Instance**, uint32_t) override { return 0; }
  void RecordDrop(zyn::Instance&, zyn::Instance&) override {}
};

zyn::ServiceSlot<NpcCarriedObjects>& NpcCarriedObjectsSlot();
inline NpcCarriedObjects& GetNpcCarriedObjects() { return NpcCarriedObjectsSlot().Get(); }
