// The NPC's head tracking: the yaw and pitch from its head to its look target, held to the
// definition's limits, for the animation's head look.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/NpcComponent.h"

namespace {

constexpr float kHeadRadiansPerDegree = 0.017453292f;
constexpr float kHeadDegreesPerRadian = 57.295776f;
/// The seconds since the last major yaw change read while nothing is tracked.
constexpr float kUntrackedSeconds = 10.0f;
/// The look target's segment index among the component's two look values (the other is its key).
constexpr uint32_t kLookSegmentIndex = 1;

// The matrix of the instance's segment `index`: its bone when it has that bone, else the body.
zyn::Matrix SegmentMatrix(const zyn::Instance& instance, int32_t index) {
  const zyn::TransformComponent* transform = zyn::TransformComponent::Of(&instance);
  if (transform != nullptr && index >= 0 && static_cast<uint32_t>(index) < transform->matrixCount)
    return transform->GetBoneMatrix(index);
  zyn::Matrix body;
  instance.GetWorldMatrix(body);
  return body;
}

}  // namespace

void NpcComponent::UpdateHeadTracking() {
  if (instance == nullptr || npcData == nullptr) return;
  NpcLocomotion& loco = locomotion;
  const NpcLocomotionTuning& tuning = npcData->locomotion;
  const zyn::InstanceHandle self = instance->handle;
  zyn::Instance* target = zyn::GetInstance(lookAtTarget);
  if (target == nullptr || tuning.headTracking == 0) {
    if ((loco.stepFlags2 & NpcLocomotion::kHeadTracking) == 0) return;
    loco.stepFlags2 = static_cast<uint8_t>(loco.stepFlags2 & ~NpcLocomotion::kHeadTracking);
    zyn::VariableRef(self, "npcheadtrack_hastarget").SetBool(0);
    zyn::VariableRef(self, "npcheadtrack_vertangletotarget").SetFloat(0.0f);
    zyn::VariableRef(self, "npcheadtrack_angletotarget").SetFloat(0.0f);
    zyn::VariableRef(self, "npcheadtrack_timesincemajoryawchange").SetFloat(kUntrackedSeconds);
    return;
  }
  loco.stepFlags2 = static_cast<uint8_t>(loco.stepFlags2 | NpcLocomotion::kHeadTracking);
  const int16_t segment = lookAtValues[kLookSegmentIndex];
  const zyn::Vector3 point = segment >= 0 ? SegmentMatrix(*target, segment).GetTranslation() : target->position;

  const zyn::Euler toward = zyn::EulerBetweenPoints(instance->position, point);
  zyn::Euler head;
  head.FromMatrix(SegmentMatrix(*instance, tuning.headSegment));
  const float mostYaw = tuning.maxHeadYaw * kHeadRadiansPerDegree;
  const float mostPitch = tuning.maxHeadPitch * kHeadRadiansPerDegree;
  const float yaw = std::fmin(std::fmax(zyn::WrapAnglePi(toward.z - head.z), -mostYaw), mostYaw);
  const float pitch = std::fmin(std::fmax(zyn::WrapAnglePi(toward.x - head.x), -mostPitch), mostPitch);

  const zyn::VariableRef angle(self, "npcheadtrack_angletotarget");
  const zyn::VariableRef sinceMajor(self, "npcheadtrack_timesincemajoryawchange");
  const float yawDegrees = yaw * kHeadDegreesPerRadian;
  const bool minor = std::fabs(yawDegrees - angle.GetFloat()) <= tuning.majorYawChange;
  sinceMajor.SetFloat(minor ? sinceMajor.GetFloat() + lastFrameTime : 0.0f);
  zyn::VariableRef(self, "npcheadtrack_hastarget").SetBool(1);
  zyn::VariableRef(self, "npcheadtrack_vertangletotarget").SetFloat(pitch * kHeadDegreesPerRadian);
  angle.SetFloat(yawDegrees);
}
