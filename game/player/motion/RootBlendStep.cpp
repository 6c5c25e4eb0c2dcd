// Her root blend as the callback of its bone controller: what the step reads of the bone,
// her frame and her limb locks, and what the matrix build does with its answer.
#include "engine/anim/ik/LimbLockController.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/RootBlend.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace root_blend_step {
// The goal point of one of her first two limb locks, or null for one missing or not enabled.
const Vector3* SideGoal(const Player& player, uint32_t index) {
  if (player.limbLocks == nullptr || index >= player.limbLockCount) return nullptr;
  const GenericLimbLockController* lock = player.limbLocks[index];
  return lock != nullptr && lock->IsEnabled() ? &lock->TargetPosition() : nullptr;
}
}  // namespace root_blend_step

uint32_t RootBlendBoneStep(BoneController*, AnimBoneTransform* pose, Matrix* matrix, const Matrix* parent, void* owner) {
  Player* player = Player::Of(static_cast<Instance*>(owner));
  if (player == nullptr || pose == nullptr || matrix == nullptr || parent == nullptr) return kResultAll;
  RootBlend& blend = player->rootBlend;
  ShellNeighbour& shell = GetShellNeighbour();
  const uint32_t now = shell.FrameCounter();
  const bool again = blend.stepped != 0 && blend.stepFrame == now;
  if (again) {
    blend.weight = blend.frameTurn;
  } else {
    blend.frameTurn = blend.weight;
  }
  blend.stepped = 1;
  blend.stepFrame = now;
  RootBlendFrame frame;
  frame.frameTime = again ? 0.0f : shell.FrameTime();
  frame.bonePosition = parent->GetTranslation();
  frame.inRotation.FromRotationVector({pose->rotation.x, pose->rotation.y, pose->rotation.z, 0.0f});
  frame.offset = TransformVector({pose->translation.x, pose->translation.y, pose->translation.z, 0.0f}, *parent);
  frame.parent = *parent;
  const float yaw = player->instance->rotation.z;
  frame.sideAxis = {Cos(yaw), Sin(yaw), 0.0f, 0.0f};
  frame.sideGoals[0] = root_blend_step::SideGoal(*player, 0);
  frame.sideGoals[1] = root_blend_step::SideGoal(*player, 1);
  if (blend.Apply(frame, matrix) != RootBlend::kWritten) return kResultAll;
  if (!again) ++GetPlayerFrameCounts().rootBlendSteps;
  return 0;  // the step built the whole matrix
}

}  // namespace zyn
