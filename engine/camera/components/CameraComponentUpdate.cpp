// The per-frame update of a camera component: its stacks, the visible controllers and their
// blend into the base and overlay states.
#include <cmath>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/camera/controllers/ICameraController.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// The hand-over of a layer-2 camera whose category was disabled.
constexpr float kDisabledCategoryPopTime = 0.5f;
// A fading layer entry with more left than this is cut short to it when the player moves.
constexpr float kFastFadeTime = 0.5f;
// The player "moves fast" between these speeds (units per second).
constexpr float kFastMoveLow = 150.0f;
constexpr float kFastMoveHigh = 1000.0f;

// The focus distance of a state that focuses on an instance.
void UpdateFocusDistance(CameraState& state) {
  // The instance is looked up again on each call, so when it no longer resolves the state simply
  // keeps the distance it last had.
  Instance* focus = GetInstance(state.depthOfField.instance);
  if (focus == nullptr) return;
  const Vector3 point = GetInstanceAttachPoint(focus, state.depthOfField.bone);
  const float dx = point.x - state.position.x;
  const float dy = point.y - state.position.y;
  const float dz = point.z - state.position.z;
  state.depthOfField.targetDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Reused per-frame list of the entries being blended (game thread only).
Array<CameraStackEntry*>& EntryScratch() {
  // One list serves both the overlay and the base pass. Each clears and refills it, so the two
  // passes must run one after the other, and the pointers must not be used once a layer's entries
  // change.
  static Array<CameraStackEntry*> scratch;
  return scratch;
}

}  // namespace

void CameraComponent::Update(float dt, float realDt) {
  const bool isPlayer = IsOwnerPlayer();
  // Both values are taken before this frame's blends overwrite them. With the overlay at full
  // weight the base layers are not blended, so `baseState.position` may be old, and the step it
  // makes on resuming must not count as movement.
  const Vector3 remembered = baseState.position;
  const bool moving = overlayWeight < 1.0f;
  bool fadeCandidate = false;
  // Runs ahead of the early return below, so a pending pop of layer 5 also happens for a component
  // that is shown in no view.
  if (handOverPending != 0) {
    PopLayer(5, 0, &pendingHandOver);
    handOverPending = 0;
  }
  // Not a player and shown in no view: the controllers freeze.
  if (!isPlayer && isViewSource == 0) return;

  shakePlayer->Step(dt, realDt);
  if (ownsControls != 0 && controls != nullptr) controls->Update();
  // Must precede both blends, which copy this ratio into every entry they evaluate.
  baseState.aspectRatio = CameraRenderServicesSlot().Get().GetAspectRatio(viewIndex);

  if (isPlayer) {
    for (int32_t n = 5; n >= kFirstOverlayLayer; --n) Layer(n).Update(dt);
    UpdateOverlayLayers(dt, realDt);
    overlayActive = overlayWeight > 0.0f ? 1 : 0;
    layer5Active = Layer(5).Top() != nullptr ? 1 : 0;
    const ICameraController* active = GetActiveController();
    overlayOnTop = (layer5Active != 0 || (active != nullptr && active->GetKind() == ICameraController::kCameraBoneKind)) ? 1 : 0;
    if (overlayOnTop == 0 && overlayActive != 0) {
      // A layer that has entries but no top holds only cameras on their way out; those are the
      // ones that may be cut short after the base blend.
      fadeCandidate = (Layer(5).Top() == nullptr && !Layer(5).IsEmpty()) ||
                      (Layer(4).Top() == nullptr && !Layer(4).IsEmpty());
    }
  }

  UpdateCameraRequests(dt);

  const CameraDataHeader* layer2Data =
      Layer(2).groupId > 0 ? FindCameraData(static_cast<uint32_t>(Layer(2).groupId)) : nullptr;
  if (layer2Data != nullptr && !CameraComponentArray::Get().GetCategory(layer2Data->category).a) {
    HandOverOptions options;
    options.time = kDisabledCategoryPopTime;
    PopLayer(2, 0, &options);
  }

  ICameraController* layer2Top = Layer(2).Top();
  if (layer2Top != nullptr && layer2Top->WantsCameraSwitch()) {
    // The group id is saved before the push below, which may replace what layer 2 holds.
    switchDataId = Layer(2).groupId;
    HandOverOptions options;
    int32_t dataId = 0;
    layer2Top->GetCameraSwitch(&dataId, &options);
    if (dataId != 0) PushLayer2CameraData(static_cast<uint32_t>(dataId), options, false, true, true);
  }

  Layer(1).Update(dt);
  Layer(2).Update(dt);
  if (isViewSource != 0) {
    // The overlay blend has already set this frame's weight, so a fully covering overlay spares
    // the whole base pass, and the base states keep their last values.
    if (overlayWeight < 1.0f) UpdateBaseLayers(dt, realDt);
    for (int i = 0; i < CameraState::kFrustumPlaneCount; ++i) frustumPlanes[i] = baseStateShaken.frustumPlanes[i];
  }
  // Comes last because it compares the new base position with the remembered one. The overlay was
  // blended earlier, so a shortened fade first shows in the next frame.
  if (fadeCandidate) FastFadeOuts(dt, remembered, moving);
}

void CameraComponent::FastFadeOuts(float dt, const Vector3& rememberedPosition, bool moving) {
  const ICameraController* active = GetActiveController();
  const CameraStackEntry* activeEntry = FindEntry(active);
  const bool aimBlendingIn = active != nullptr && active->GetKind() == ICameraController::kAimKind && activeEntry->IsBlendingIn();
  const float dx = baseState.position.x - rememberedPosition.x;
  const float dy = baseState.position.y - rememberedPosition.y;
  const float dz = baseState.position.z - rememberedPosition.z;
  const float moved = dx * dx + dy * dy + dz * dz;
  const bool inputActive = controls != nullptr && controls->IsActive();
  CameraPlayer player;
  const bool lockedOn = IsOwnerPlayer() && FindCameraPlayer(instance, &player) && player.lockedOn &&
                        zyn::GetInstance(player.lockOnTarget) != nullptr;
  const float low = kFastMoveLow * dt;
  const float high = kFastMoveHigh * dt;
  // Distances are compared squared to avoid a root. At dt = 1/30 the limits are 5 and about 33.3
  // units, so a step of 10 passes (25 < 100 < 1111), while a larger jump, such as a cut, does not
  // count as movement.
  const bool movingFast =
      isViewSource != 0 && inputActive && !lockedOn && moving && low * low < moved && moved < high * high;
  if (!aimBlendingIn && !movingFast) return;

  auto cutShort = [](CameraStackEntry& entry) {
    // A fade with 2 s left is retargeted to end in 0.5 s along its own curve; one with 0.3 s left
    // is untouched, so the cut never lengthens a fade.
    if (entry.IsFadingOut() && entry.RemainingTime() > kFastFadeTime) {
      entry.weight.SetTarget(0.0f, kFastFadeTime, entry.weight.curve);
    }
  };
  // Layer 5 takes precedence: while it is fading out, layer 4 is left alone for this frame.
  if (Layer(5).Top() == nullptr && !Layer(5).IsEmpty()) {
    for (CameraStackEntry& entry : Layer(5)) cutShort(entry);
    return;
  }
  if (Layer(4).Top() == nullptr && !Layer(4).IsEmpty()) {
    for (CameraStackEntry& entry : Layer(4)) {
      // An aim camera blending in shortens every fade on this layer, but movement alone shortens
      // only those of camera-bone controllers.
      if (aimBlendingIn || (movingFast && entry.controller->GetKind() == ICameraController::kCameraBoneKind)) cutShort(entry);
    }
  }
}

// Blends entries ordered oldest to newest and returns the share of the view they leave uncovered.
// `count` must be at least 1, since the scan starts at `count - 1`; the base list has the default
// entry and the overlay pass returns early when empty. With weights 1, 1, 0.4 the scan stops at
// the second entry, and the first is neither updated nor blended.
float CameraComponent::BlendEntries(CameraStackEntry** entries, uint32_t count, bool overlay, float dt,
                                    float realDt, CameraState* out, CameraState* outShaken) {
  for (uint32_t i = 0; i < count; ++i) entries[i]->contributed = 0;
  // The newest entry at full weight covers every older one (the base scan ends at the
  // default entry, the overlay scan at the oldest entry).
  uint32_t first = count - 1;
  while (first > 0 && entries[first]->weight.GetValue() < 1.0f) --first;
  for (uint32_t i = first; i < count; ++i) {
    CameraStackEntry& entry = *entries[i];
    entry.state.aspectRatio = baseState.aspectRatio;
    if (entry.updateEnabled != 0 && entry.controller != nullptr) {
      ICameraController& controller = *entry.controller;
      controller.SetInputWeight(entry.weight.GetValue() * viewWeight);
      // The controller's factor picks its clock: 0 gives game time, 1 real time. With dt 0.01,
      // realDt 0.03 and a factor of 0.5 it advances by 0.02.
      controller.Update(dt + (realDt - dt) * controller.realTimeFactor, nullptr);
    }
    UpdateFocusDistance(entry.state);
  }
  // The first entry goes in whole, whatever its weight; a weight below 1 shows only in
  // `remaining`, for the caller to apply.
  CameraState result = entries[first]->state;
  entries[first]->contributed = 1;
  float remaining = 1.0f - entries[first]->weight.GetValue();
  for (uint32_t j = first + 1; j < count; ++j) {
    const float w = entries[j]->weight.GetValue();
    if (!overlay && w > 0.0f) entries[j]->contributed = 1;
    CameraState::Blend(&result, entries[j]->state, result, w, 1.0f - w);
    if (w >= 1.0f) {
      for (uint32_t k = first; k < j; ++k) entries[k]->contributed = 0;
    }
    // Two overlay entries at 0.5 each leave 0.5 * 0.5 = 0.25 uncovered, which the overlay pass
    // turns into a weight of 0.75.
    remaining *= 1.0f - w;
  }
  *out = result;
  out->Finalize(nullptr);
  *outShaken = result;
  // Both outputs are finalized from the same blend, so the shake stays out of `out` and the
  // movement test on `baseState` does not react to it.
  outShaken->Finalize(shakePlayer.get());
  return remaining;
}

void CameraComponent::UpdateBaseLayers(float dt, float realDt) {
  previousBaseState = baseState;
  Array<CameraStackEntry*>& list = EntryScratch();
  list.Clear();
  // Being the oldest, the default entry is what shows wherever the layers above do not reach full
  // weight.
  list.PushBack(&defaultEntry);
  for (int32_t n = 1; n < kFirstOverlayLayer; ++n) {
    for (CameraStackEntry& entry : Layer(n)) list.PushBack(&entry);
  }
  BlendEntries(list.Data(), list.Count(), false, dt, realDt, &baseState, &baseStateShaken);
}

void CameraComponent::UpdateOverlayLayers(float dt, float realDt) {
  previousOverlayState = overlayState;
  Array<CameraStackEntry*>& list = EntryScratch();
  list.Clear();
  for (int32_t n = kFirstOverlayLayer; n <= kLayerCount; ++n) {
    for (CameraStackEntry& entry : Layer(n)) list.PushBack(&entry);
  }
  if (list.IsEmpty()) {
    // Only the weight is reset; the overlay states keep their last blend, so readers must check
    // the weight first.
    overlayWeight = 0.0f;
    return;
  }
  overlayWeight = 1.0f - BlendEntries(list.Data(), list.Count(), true, dt, realDt, &overlayState, &overlayStateShaken);
}

}  // namespace zyn
