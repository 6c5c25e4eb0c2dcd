/*
 * Re-aims a player's anchored cameras at an instance found by intro id; the tutorial node repeats
 * the call on each update while a page follows its target.
 */
#include "game/actiongraph/nodes/objectives/TutorialCameraFollow.h"

#include "engine/camera/CameraData.h"
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn::nodes {

bool FollowTutorialTarget(const Instance& player, uint32_t targetIntroId, const Vector3& offset) {
  CameraComponent* camera = CameraComponentArray::Get().FindOrCreate(player.handle, false);
  const Instance* target = targetIntroId != 0 ? FindInstanceByIntroID(targetIntroId) : nullptr;
  // Both lookups are tested before any controller is touched. An id of 0 counts as no target and
  // is not searched for.
  if (camera == nullptr || target == nullptr) return false;
  camera->ForEachController([&](ICameraController& controller) {
    if (controller.GetKind() != static_cast<int32_t>(kCameraKindAnchored)) return;
    controller.SetAnchorInstance(target->handle);
    controller.SetAnchorOffset(&offset, 0.0f, 0);
  });
  return true;
}

}  // namespace zyn::nodes
