// An NPC lets go of the object it carries.
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcCarriedObjects.h"

namespace {

// Told to the dropped object (each piece of a composite one) once it hangs free.
constexpr zyn::EventId kDroppedFreeMessage = 0x293EC205u;
constexpr zyn::EventId kDroppedByNpcEvent = zyn::MakeEventId("ObjectDroppedByNpc");
constexpr uint32_t kMostPieces = 16;

}  // namespace

zyn::ServiceSlot<NpcCarriedObjects>& NpcCarriedObjectsSlot() {
  static LeastNpcCarriedObjects least;
  static zyn::ServiceSlot<NpcCarriedObjects> slot(least);
  return slot;
}

void NpcComponent::DropCarriedObject() {
  zyn::Instance* object = zyn::GetInstance(carriedObject);
  if (object == nullptr || instance == nullptr) return;
  const bool attached = carriesAttached;
  carriedObject = {0, 0};
  NpcCarriedObjects& carry = GetNpcCarriedObjects();
  carry.ReleaseCarryLink(*this, *object);  // the carry state ends while the hold is still known
  carriesAttached = false;
  if (attached) {
    carry.LetGo(*object, *instance);
    if (zyn::EventManager* events = zyn::GetEventManager()) {
      zyn::Instance* pieces[kMostPieces] = {};
      const uint32_t count = carry.Pieces(*object, pieces, kMostPieces);
      if (count == 0) events->SendMessage(object, kDroppedFreeMessage, 0);
      for (uint32_t i = 0; i < count; ++i) events->SendMessage(pieces[i], kDroppedFreeMessage, 0);
      events->SendMessage(object, kDroppedByNpcEvent, 0);
    }
  }
  carry.RecordDrop(*object, *instance);
}
