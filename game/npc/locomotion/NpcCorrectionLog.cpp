/*
 * Gates, applies and records changes to an NPC instance's transform. Writes, and samples after the
 * first, ask Allows; a permitted one stores the difference in the source's record and brings the
 * sampled pose up to the instance. Both paths share that sampled pose, so a stage's sample books
 * just the motion since the last write or sample. A refused write leaves the instance alone, while
 * a refused sample puts it back.
 */
#include "game/npc/locomotion/NpcCorrectionLog.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcAnimationModes.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"

namespace {

// The angles in `order` (the instance's): the two orders the engine keeps convert into each
// other; any other is taken as it stands.
zyn::Euler InOrder(const zyn::Euler& angles, int32_t order) {
  if (angles.order == order) return angles;
  zyn::Euler out = angles;
  if (order == zyn::kEulerOrderDefault && angles.order == zyn::kEulerOrderXYZr) zyn::EulerFromXYZr(&out, angles);
  if (order == zyn::kEulerOrderXYZr && angles.order == zyn::kEulerOrderDefault) zyn::EulerToXYZr(&out, angles);
  out.order = order;
  return out;
}

}  // namespace

bool NpcCorrectionLog::Allows(const NpcComponent& npc, uint32_t source, bool rotation) {
  if (source >= kNpcSourceActionGraph && source <= kNpcSourcePlannerClamp) return true;
  // With root motion on, the mover is not refused outright: it falls through to the animation mode
  // below.
  if (source == kNpcSourceMover && !npc.RootMotionOn()) return true;
  // This comes before the mode switch, so a running mover blocks the turn source even in
  // kTurnSourceOnly mode.
  if (source == kNpcSourceTurn && ((npc.moveAllowed && npc.moverRunning) || npc_locomotion_entries::ReadFlag(npc, npc_locomotion_entries::kRefuseTurnSource))) return false;
  if (npc.instance == nullptr) return true;
  NpcAnimationModes& modes = GetNpcAnimationModes();
  switch (rotation ? modes.RotationMode(*npc.instance) : modes.PositionMode(*npc.instance)) {
    case NpcAnimationModes::kNoTurnSource:
      return source != kNpcSourceTurn;
    case NpcAnimationModes::kGroundSources:
      return source == kNpcSourceTurn || source == kNpcSourcePerception || source == kNpcSourceProxy ||
             source == kNpcSourceGroundFollow || source >= kNpcSourceShared;
    case NpcAnimationModes::kTurnSourceOnly:
      return source == kNpcSourceTurn;
    default:
      return true;
  }
}

bool NpcCorrectionLog::WritePosition(NpcComponent& npc, uint32_t source, const zyn::Vector3& position,
                                     const char* label) {
  zyn::Instance* instance = npc.instance;
  if (instance == nullptr || !Allows(npc, source, false)) return false;
  NpcMotionChange& change = changes_[RecordOf(source)];
  // The difference has to be taken before the instance is overwritten. Moving from x 10 to x 12
  // records 2.
  change.position = {position.x - instance->position.x, position.y - instance->position.y,
                     position.z - instance->position.z, 0.0f};
  change.label = label;
  instance->position = {position.x, position.y, position.z, instance->position.w};
  // Moving the sample along keeps this write from being booked twice: after a write to x 12, an
  // animation that reaches 12.5 is sampled as 0.5.
  sampledPosition_ = instance->position;
  positionSampled_ = true;
  return true;
}

bool NpcCorrectionLog::WriteRotation(NpcComponent& npc, uint32_t source, const zyn::Euler& rotation,
                                     const char* label) {
  zyn::Instance* instance = npc.instance;
  if (instance == nullptr || !Allows(npc, source, true)) return false;
  const zyn::Euler before = instance->rotation;
  // Both angle sets must share one order, or the per-axis subtraction below would mix different
  // axes.
  const zyn::Euler after = InOrder(rotation, before.order);
  NpcMotionChange& change = changes_[RecordOf(source)];
  change.rotation = {after.x - before.x, after.y - before.y, after.z - before.z, before.order};
  change.label = label;
  instance->SetRotation(after);
  sampledRotation_ = instance->rotation;
  rotationSampled_ = true;
  return true;
}

bool NpcCorrectionLog::SamplePosition(NpcComponent& npc, uint32_t source) {
  zyn::Instance* instance = npc.instance;
  if (instance == nullptr) return true;
  // With no earlier pose to measure from or return to, the first sample succeeds without asking
  // Allows and records no change.
  if (!positionSampled_) {
    sampledPosition_ = instance->position;
    positionSampled_ = true;
    return true;
  }
  if (!Allows(npc, source, false)) {
    // The sampled position stays as it was, so a source refused frame after frame is held at the
    // same spot.
    instance->position = {sampledPosition_.x, sampledPosition_.y, sampledPosition_.z, instance->position.w};
    return false;
  }
  NpcMotionChange& change = changes_[RecordOf(source)];
  change.position = {instance->position.x - sampledPosition_.x, instance->position.y - sampledPosition_.y,
                     instance->position.z - sampledPosition_.z, 0.0f};
  sampledPosition_ = instance->position;
  return true;
}

bool NpcCorrectionLog::SampleRotation(NpcComponent& npc, uint32_t source) {
  zyn::Instance* instance = npc.instance;
  if (instance == nullptr) return true;
  if (!rotationSampled_) {
    sampledRotation_ = instance->rotation;
    rotationSampled_ = true;
    return true;
  }
  if (!Allows(npc, source, true)) {
    const zyn::Euler back = InOrder(sampledRotation_, instance->rotation.order);
    const zyn::Euler& now = instance->rotation;
    // SetRotation is skipped when the stage did not turn the body.
    if (back.x != now.x || back.y != now.y || back.z != now.z) instance->SetRotation(back);
    return false;
  }
  const zyn::Euler now = instance->rotation;
  const zyn::Euler before = InOrder(sampledRotation_, now.order);
  NpcMotionChange& change = changes_[RecordOf(source)];
  change.rotation = {now.x - before.x, now.y - before.y, now.z - before.z, now.order};
  sampledRotation_ = now;
  return true;
}
