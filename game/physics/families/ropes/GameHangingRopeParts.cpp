/*
 * Puts the attach instance and its rigid body at the authored placement while a rope is set up,
 * then puts both back. PoseForSetup hands out the body's pose from before the move and RestorePose
 * takes that same value, so the two calls belong in pairs around the set-up. Marker lookups go
 * straight to the holder's collision sets.
 */
#include "game/physics/families/ropes/GameHangingRopeParts.h"

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

RememberedBodyPose GameHangingRopeParts::PoseForSetup(Instance& attach) {
  RememberedBodyPose pose;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&attach);
  if (rigid == nullptr || rigid->body == nullptr) return pose;
  pose.body = rigid->body;
  pose.position = rigid->body->position;
  pose.orientation = rigid->body->orientation;
  const Instance& placed = attach.parent != nullptr ? *attach.parent : attach;
  const IntroComponent* intro = GetIntroComponent(&placed);
  // Without a placement record the instance keeps its transform, but its body is still moved to
  // the instance's centre below.
  if (const IntroRecord* record = intro != nullptr ? intro->placementRecord : nullptr) {
    attach.position = {record->position[0], record->position[1], record->position[2], 0.0f};
    attach.SetRotation(Euler{record->rotation[0], record->rotation[1], record->rotation[2], kEulerOrderDefault});
  }
  GetMultibodyClient().PlaceBodyAtInstanceCentre(pose.body, attach);
  return pose;
}

void GameHangingRopeParts::RestorePose(Instance& attach, const RememberedBodyPose& pose) {
  if (pose.body == nullptr) return;
  // The body goes first, because the instance's transform is then derived from the body.
  pose.body->SetPosition(pose.position);
  pose.body->SetOrientation(pose.orientation);
  GetMultibodyClient().UpdateInstanceFromBody(attach, pose.body);
}

bool GameHangingRopeParts::FindMarker(Instance& holder, uint16_t id, Vector3* point) {
  return FindMarkerPositionInSets(&holder, id, point);
}

void InstallGameHangingRopeParts() {
  static GameHangingRopeParts parts;
  HangingRopePartsSlot().Install(parts);
}

}  // namespace zyn
