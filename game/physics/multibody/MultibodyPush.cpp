/*
 * Packs a push into a message and delivers it to the target, returning 1 once sent and 0 when the
 * target is null or it or its parent is queued for removal.
 */
#include "engine/instance/Instance.h"
#include "game/physics/multibody/MultibodyClient.h"
#include "game/physics/effects/PhysicsPushMessage.h"

namespace zyn {

uintptr_t MultibodyClient::SendPhysicsPush(uint32_t word, Instance* target, Instance* source, const Vector3* point,
                                           const Vector3& impulse, const Vector3& force, const Vector3& torque) {
  if (target == nullptr || (target->flags & Instance::kQueuedForRemoval) != 0) return 0;
  if (target->parent != nullptr && (target->parent->flags & Instance::kQueuedForRemoval) != 0) return 0;
  static PhysicsPushMessage message;
  // With no point given, the source's position is used, or zero without a source.
  message.point = point != nullptr ? *point : (source != nullptr ? source->position : Vector3{});
  message.impulse = impulse;
  message.force = force;
  message.torque = torque;
  message.source = source;
  message.word = word;
  message.zero = 0;
  Instance::SendMessage(target, kPhysicsPushMessage, &message);
  return 1;
}

}  // namespace zyn
