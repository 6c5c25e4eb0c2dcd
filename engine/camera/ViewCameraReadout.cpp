#include "engine/camera/ViewCameraReadout.h"

#include "engine/camera/CameraComponent.h"
#include "engine/camera/CameraComponentArray.h"
#include "engine/camera/ExplorationCameraController.h"

namespace zyn {

ViewCameraReadout ReadViewCamera(uint32_t viewKey) {
  ViewCameraReadout readout;
  const CameraComponent* shown = CameraComponentArray::Get().GetViewSourceComponent(viewKey);
  const ICameraController* active = shown != nullptr ? shown->GetActiveController() : nullptr;
  if (active == nullptr) return readout;
  readout.kind = active->GetKind();
  if (readout.kind == ICameraController::kExplorationKind) {
    const auto* follow = static_cast<const ExplorationCameraController*>(active);
    readout.boom = follow->GetDistance();
    readout.pulledFrames = follow->Collision().collisionFrames;
  }
  return readout;
}

}  // namespace zyn
