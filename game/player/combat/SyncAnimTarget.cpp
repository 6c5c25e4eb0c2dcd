// A synchronised animation: the player's first layer runs the message's command, catches up
// on a late start, and either heads for the message's placement by the target time or, once
// that time has passed, is put there at once.
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/SyncAnimMessage.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

namespace sync_anim_target {

constexpr uint32_t kFirstLayer = 0;
// Milliseconds left to the target become the layer's target time at this scale, and that
// time the animated component's "animtarget_time" at the same scale again.
constexpr float kTargetTimeScale = 0.01f;

}  // namespace sync_anim_target

void PlayerCombat::TakeSyncAnimTarget(const SyncAnimMessage& m) {
  namespace sat = sync_anim_target;
  if (instance == nullptr) return;
  StateAnimLayer* layer = GetStateControlOwner().Layer(*instance, sat::kFirstLayer);
  if (layer == nullptr) return;
  const float now = static_cast<float>(GetShellNeighbour().GameClockMs());
  layer->ExecuteCommand(m.commandKind, m.commandArgument, m.animationRecord);
  const float t = (m.targetTime - now) * sat::kTargetTimeScale;
  const float late = now - m.startTime;
  if (late > 0.0f) layer->AdvanceBy(late);
  if (t > 0.0f) {
    Quaternion rotation;
    rotation.FromEuler(Euler{m.rotation.x, m.rotation.y, m.rotation.z, kEulerOrderDefault});
    layer->SetMotionTarget(m.position, rotation, t);
    AttachAnimTarget::PublishInputs(*instance, t * sat::kTargetTimeScale, m.position, rotation);
    return;
  }
  // The target time has passed: she is put there now.
  const Vector3 move = {m.position.x - instance->position.x, m.position.y - instance->position.y,
                        m.position.z - instance->position.z, 0.0f};
  player.AddSourceVector(move, kSourceForces);
  player.MoveBy(move, kSourceForces);
  const Euler& at = instance->rotation;
  player.RotateBy(Euler{m.rotation.x - at.x, m.rotation.y - at.y, m.rotation.z - at.z, at.order}, kSourceForces);
}

}  // namespace zyn
