// A camera component's choice among the camera requests filed for its instance.
#include <cstddef>

#include "engine/camera/framing/CameraCandidates.h"
#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/shake/CameraShakeEnvelope.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/variables/VariableRef.h"

namespace zyn {

namespace {

// The flag bits an exit flag byte replaces: keepYaw, keepPitch, defaultYaw, defaultPitch, switchC.
constexpr uint8_t kExitFlagBits[CameraRequest::kExitFlagCount] = {
    CameraRequest::kKeepYaw, CameraRequest::kKeepPitch, CameraRequest::kDefaultYaw, CameraRequest::kDefaultPitch,
    CameraRequest::kSwitchC};

// The five tests must follow the parameter order of MakeHandOverOptions; they are all bools, so a
// swapped pair would still compile. The switch bits are not covered here, and callers pass them
// separately.
HandOverOptions OptionsOfFlags(float time, int32_t curve, uint8_t flags) {
  return MakeHandOverOptions(time, curve, (flags & CameraRequest::kKeepYaw) != 0,
                             (flags & CameraRequest::kKeepPitch) != 0, (flags & CameraRequest::kReseedOverrides) != 0,
                             (flags & CameraRequest::kDefaultYaw) != 0, (flags & CameraRequest::kDefaultPitch) != 0);
}

// The camera a markup search picks among the candidates its parameters name (camera data
// ids): the first one, or the one nearest the camera's position; the request's own id when
// the parameters name none.
int32_t SearchMarkupCamera(const CameraRequest& request, Instance* instance, const Vector3& from) {
  CameraCandidate candidates[CameraCandidate::kBuildCount];
  uint32_t ids[CameraCandidate::kBuildCount];
  for (uint32_t i = 0; i < CameraCandidate::kBuildCount; ++i) ids[i] = static_cast<uint32_t>(request.markupParameters[i]);
  const uint32_t n = BuildCameraCandidatesFromData(candidates, ids, instance);
  if (n == 0) return request.cameraDataId;
  // Sorting brings the nearest candidate to index 0; without it, index 0 is the first one built.
  if (request.markupSearchFirst == 0) SortCameraCandidatesByDistance(from, candidates, n);
  return static_cast<int32_t>(candidates[0].cameraData);
}

}  // namespace

void CameraComponent::ApplyCameraRequest(int32_t dataId, HandOverOptions options, bool switchC, bool switchA,
                                         bool switchB) {
  if (dataId != 0) {
    if (const CameraDataHeader* data = FindCameraData(static_cast<uint32_t>(dataId))) {
      const CameraCategoryFlags category = CameraComponentArray::Get().GetCategory(data->category);
      // A category with flag b off turns a kept yaw into the camera's own angle and leaves other
      // yaw modes alone; flag c does the same for pitch. An id without loaded data skips this step
      // but is still pushed below.
      if (!category.b && options.yawMode == HandOverOptions::kKeepOutgoing) options.yawMode = HandOverOptions::kOwnAngle;
      if (!category.c && options.pitchMode == HandOverOptions::kKeepOutgoing) {
        options.pitchMode = HandOverOptions::kOwnAngle;
      }
    }
    if (PushLayer2CameraData(static_cast<uint32_t>(dataId), options, switchC, switchA, switchB)) {
      ++CameraComponentArray::Get().statistics.requestsApplied;
    }
  } else {
    // Id 0 asks for no camera. Group 0 makes PopLayer accept whatever group layer 2 holds, and an
    // empty layer is left as it is.
    PopLayer(2, 0, &options, false);
  }
  // The pending request is cleared even when the push failed, so a caller that still needs its
  // values must copy them first.
  pendingRequest = {};
  switchDataId = 0;
}

void CameraComponent::UpdateCameraRequests(float dt) {
  CameraRequestsOfInstance* requests = GetCameraRequestTable().Find(instance);
  // Without filed requests nothing moves: a pending delay does not count down and a shake started
  // by a request is not stopped here.
  if (requests == nullptr) return;
  CameraRequest* primary = nullptr;
  CameraRequest* secondary = nullptr;
  for (auto& node : *requests) {
    if ((node.value.state & CameraRequest::kSecondary) == 0) {
      primary = &node.value;
    } else {
      secondary = &node.value;
    }
  }
  CameraRequest* camera = nullptr;
  CameraRequest* shake = nullptr;
  // A dominant request takes both roles, the primary being asked first. Otherwise the roles are
  // filled separately: a primary with camera 0 and shake 12 beside a secondary with camera 40
  // gives the secondary's camera and the primary's shake.
  if (primary != nullptr && (primary->state & CameraRequest::kDominant) != 0) {
    camera = shake = primary;
  } else if (secondary != nullptr && (secondary->state & CameraRequest::kDominant) != 0) {
    camera = shake = secondary;
  } else if (primary == nullptr || primary->cameraDataId == 0) {
    camera = secondary;
    shake = primary != nullptr && primary->shakeId != 0 ? primary : secondary;
  } else {
    camera = primary;
    shake = primary->shakeId != 0 ? primary : secondary;
  }
  // Each role goes on without the other: a camera request without a shake still switches,
  // and a shake request without a camera still shakes (a missing shake request stops the
  // shake a request started).
  if (camera != nullptr) ChooseRequestCamera(camera, dt);
  UpdateRequestShake(shake);
}

// The pointer leads into the request table, so the changes made here to id, blend time, curve and
// flags stay in the filed request for later frames.
void CameraComponent::ChooseRequestCamera(CameraRequest* camera, float dt) {
  if (camera->markupSearch != 0 || camera->markupSearchFirst != 0)
    camera->cameraDataId = SearchMarkupCamera(*camera, GetInstance(), OutputState().position);
  // The chosen id has replaced cameraDataId, so clearing both marks makes the search run once and
  // keeps the choice from changing as the camera moves.
  camera->markupSearch = 0;
  camera->markupSearchFirst = 0;

  // PopLayer sets the group of layer 2 to 0, so a request for camera 0 counts as shown once that
  // layer has been popped.
  const bool shown = camera->cameraDataId == Layer(2).groupId ||
                     (switchDataId != 0 && switchDataId == camera->cameraDataId);
  if (shown) {
    pendingRequest.pending = 0;
  } else {
    // The request being left decides how the next one blends in.
    if (currentRequest.exitBlendTime >= 0.0f) camera->blendTime = currentRequest.exitBlendTime;
    // Negative exit values mean not set, so curve 0 is a real override. For the flags, unset
    // leaves the bit alone, 0 clears it and any other value sets it; index i must match
    // kExitFlagBits.
    if (currentRequest.exitCurve >= 0) camera->curve = currentRequest.exitCurve;
    for (int32_t i = 0; i < CameraRequest::kExitFlagCount; ++i) {
      const uint8_t exit = currentRequest.exitFlags[i];
      if (exit == CameraRequest::kExitFlagUnset) continue;
      camera->flags = static_cast<uint8_t>(exit != 0 ? camera->flags | kExitFlagBits[i] : camera->flags & ~kExitFlagBits[i]);
    }
    const bool pendingSame = pendingRequest.pending != 0 && pendingRequest.dataId == camera->cameraDataId;
    if (!pendingSame) {
      // A switch takes two calls with the same id. For camera 40 the first call copies the request
      // and sets requestFrames to 1, and the second applies that copy or starts its delay. A
      // different id in between starts the count again. If the push fails, the pair of calls
      // repeats.
      if (camera->cameraDataId != currentRequest.cameraDataId) requestFrames = 0;
      if (requestFrames == 0) {
        currentRequest = *camera;
        requestFrames = 1;
      } else {
        requestFrames = 0;
        const uint8_t flags = currentRequest.flags;
        if (currentRequest.delay > 0.0f) {
          pendingRequest = {currentRequest.delay, 1, currentRequest.cameraDataId, currentRequest.blendTime,
                            currentRequest.curve, flags};
        } else {
          switchDataId = 0;
          ApplyCameraRequest(currentRequest.cameraDataId,
                             OptionsOfFlags(currentRequest.blendTime, currentRequest.curve, flags),
                             (flags & CameraRequest::kSwitchC) != 0, (flags & CameraRequest::kSwitchA) != 0,
                             (flags & CameraRequest::kSwitchB) != 0);
        }
      }
    }
    if (pendingRequest.pending != 0) {
      // The countdown begins in the call that set the delay: with delay 0.5 and dt 0.25 that call
      // leaves 0.25, and the next reaches 0 and applies the switch.
      pendingRequest.delay -= dt;
      if (pendingRequest.delay <= 0.0f) {
        // A copy is needed because ApplyCameraRequest resets pendingRequest.
        const PendingRequest due = pendingRequest;
        ApplyCameraRequest(due.dataId, OptionsOfFlags(due.blendTime, due.curve, due.flags),
                           (due.flags & CameraRequest::kSwitchC) != 0, (due.flags & CameraRequest::kSwitchA) != 0,
                           (due.flags & CameraRequest::kSwitchB) != 0);
      }
    }
  }
}

void CameraComponent::UpdateRequestShake(const CameraRequest* shake) {
  const int32_t shakeId = shake != nullptr ? shake->shakeId : 0;
  // An unchanged id does nothing, so a shake that has already ended is not started again while its
  // request stays filed.
  if (shakeId == requestShakeId) return;
  if (requestShakeId != 0 && requestShakeSlot >= 0) {
    const CameraShakeSlot& slot = shakePlayer->GetSlot(requestShakeSlot);
    // The slot may have passed to another shake since, so it is stopped only if it still plays
    // this id, is active and would not end by itself.
    if (shakePlayer->FindSlotById(static_cast<uint32_t>(requestShakeId)) == requestShakeSlot && slot.IsActive() &&
        (slot.flags & CameraShakeSlot::kEndsByItself) == 0) {
      shakePlayer->StopSlot(requestShakeSlot);
    }
  }
  requestShakeSlot = -1;
  requestShakeId = 0;
  if (shakeId != 0) {
    const int32_t slot = shakePlayer->StartById(static_cast<uint32_t>(shakeId), 1.0f);
    if (slot >= 0) {
      shakePlayer->GetSlot(slot).flags |= CameraShakeSlot::kFromCameraRequest;
      ++CameraComponentArray::Get().statistics.shakesStarted;
      // A delay of -1 or less means none was given; 0 is passed on.
      if (shake->shakeDelay > -1.0f) shakePlayer->SetSlotDelay(slot, shake->shakeDelay);
      if (shake->shakeKind == CameraRequest::kShakeFixed) {
        shakePlayer->SetSlotScale(slot, shake->shakeValueA);
      } else if (shake->shakeKind == CameraRequest::kShakeByPlayerSpeed) {
        shakePlayer->GetSlot(slot).SetVelocityEnvelope(instance, shake->shakeValueA, shake->shakeValueB);
      } else if (instance.IsSet()) {
        const float limit = VariableRef(instance, "speedlimitmult").GetFloat();
        // The variable scales the shake only between 0 and 1: 0.6 gives 0.6, 1.5 gives 1, and 0 or
        // a negative value gives full strength.
        shakePlayer->SetSlotScale(slot, limit > 0.0f ? (limit < 1.0f ? limit : 1.0f) : 1.0f);
      }
    }
    requestShakeSlot = static_cast<int16_t>(slot);
  }
  // The id is stored even when no slot was obtained, so a failed start is not repeated every
  // frame; the negative slot number keeps the stop step above from using it.
  requestShakeId = shakeId;
}

}  // namespace zyn
