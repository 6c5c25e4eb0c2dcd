// The motion the animation update and the physics write-back make is booked per motion source,
// so that the permission rule can hold an NPC still against it.
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"

void NpcComponent::AttributeStageMotion(uint32_t source, const char*) {
  // On a client the transform comes from replication: nothing is booked or taken back.
  if (!RunsNpcMovement()) return;
  NpcComponentStore& array = NpcComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != zyn::kNoLink; slot = array.NextUsedSlot(slot)) {
    NpcComponent* npc = array.Find(slot, array.OwnerOf(slot));
    if (npc == nullptr) continue;
    NpcCorrectionLog& log = npc->locomotion.corrections;
    zyn::Instance* body = npc->instance;
    const zyn::Vector3 before = body != nullptr ? body->position : zyn::Vector3{};
    const float yawBefore = body != nullptr ? body->rotation.z : 0.0f;
    const bool moved = log.SamplePosition(*npc, source);
    const bool turned = log.SampleRotation(*npc, source);
    const NpcMotionChange& change = log.Change(source);
    const bool booked = change.position.x != 0.0f || change.position.y != 0.0f || change.position.z != 0.0f ||
                        change.rotation.z != 0.0f;
    GoapKindCounts& counts = GetGoapKindCounts();
    if (body != nullptr && (body->position.x != before.x || body->position.y != before.y ||
                            body->position.z != before.z || body->rotation.z != yawBefore))
      ++counts.stageMotionTakenBack;
    else if (moved && turned && booked)
      ++(source == kNpcSourceTurn ? counts.animationMotionBooked : counts.physicsMotionBooked);
  }
}
