// The animation's root motion moving the NPC's body in the animation stage of the frame.

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcMotionState.h"

namespace {

/// Shorter offsets (squared) leave the body where it is.
constexpr float kLeastRootMotionSquared = 0.01f;

}  // namespace

void NpcMotionState::ApplyRootMotion() {
  if (owner == nullptr || owner->instance == nullptr) return;
  rootMotion.airborne = (flightFlags & kRootMotionBit) != 0;
  zyn::Instance& body = *owner->instance;
  const zyn::RootMotionSample sample = rootMotion.Sample(body, owner->RootMotionOn(), owner->lastFrameTime);
  zyn::Vector3 offset = sample.offset;
  offset.z += sample.vertical;
  if (!(offset.LengthSquared() > kLeastRootMotionSquared)) return;
  body.position = {body.position.x + offset.x, body.position.y + offset.y, body.position.z + offset.z,
                   body.position.w};
}
