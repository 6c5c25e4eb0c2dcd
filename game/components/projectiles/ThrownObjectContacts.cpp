/*
 * Collects a frame's contacts on a thrown object into one record in its ProjectileObjectState,
 * then acts on that record once. ThrownObjectContact fills it, keeping the contact with the
 * longest vector; ThrownObjectAfterContacts has to run later, because it uses the record up by
 * moving the object, sending the report and clearing the fields. Both stop early once the object
 * has landed. ThrownObjectLifetime and ThrownObjectAttachmentTimer are countdowns on the same
 * state, and an expiry also cancels the attachment wait.
 */
#include "game/components/projectiles/ThrownObjectContacts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"
#include "game/components/projectiles/ProjectileObjectImpact.h"
#include "game/components/projectiles/ProjectileLaunchParts.h"

namespace zyn {
namespace thrown_contacts {

/// Contact kinds that a parent's touch does not count for, and the materials that make them
/// not count either.
constexpr uint8_t kParentKinds[] = {5, 1, 10};
constexpr uint8_t kWaterMaterial = 9;
constexpr uint8_t kSoftMaterial = 7;
/// The lifetime counts 30 Hz frames; the speed-up window is given in seconds.
constexpr float kFramesPerSecond = 30.0f;

bool AtRest(const ProjectileObjectState& state) { return state.stateHandler == &ProjectileLandedState; }

bool IsParentKind(uint8_t kind) {
  for (const uint8_t parentKind : kParentKinds)
    if (kind == parentKind) return true;
  return false;
}

void Weigh(ProjectileObjectState& state, const ThrownContact& contact, bool fromParent) {
  const bool waterish = contact.material == kWaterMaterial || contact.material == kSoftMaterial;
  // The listed kinds are dropped from the parent or on material 9 or 7: kind 5 on material 7 is
  // ignored whoever touches, while kind 2 counts even from the parent.
  if (IsParentKind(contact.kind) && (fromParent || waterish)) return;
  state.contactFlags |= ProjectileObjectState::kTouched;
  if (contact.material == kWaterMaterial && contact.waterPart) state.contactFlags |= ProjectileObjectState::kWaterTouch;
  // The touched bit is already set, so a contact with a zero vector still leads to a report. Only
  // a strictly longer vector replaces the kept one: squared lengths 4, 9, 9 keep the second
  // contact.
  if (!(contact.vector.LengthSquared() > state.contactVector.LengthSquared())) return;
  state.contactInstance = contact.toucher != nullptr ? contact.toucher->handle : InstanceHandle{0, 0};
  state.contactPoint = contact.point;
  state.contactByte = contact.byte;
  state.contactPointer = contact.pointer;
  state.contactVector = contact.vector;
  // This bit describes the kept contact alone, so a stronger contact without it clears what a
  // weaker one set; the touched and water bits accumulate.
  state.contactFlags = contact.tellToucher ? state.contactFlags | ProjectileObjectState::kTellToucher
                                           : state.contactFlags & ~ProjectileObjectState::kTellToucher;
}

void ClearContact(ProjectileObjectState& state) {
  state.contactFlags = 0;
  state.contactVector = {};
  state.contactInstance = {0, 0};
}

void ProbeGround(Instance& instance, ProjectileObjectState& state) {
  const ThrownObjectFamilyData& data = state.data;
  if (data.probeStart == data.probeEnd) return;
  const Vector3 from = {instance.position.x, instance.position.y, instance.position.z + data.probeStart, 0.0f};
  const Vector3 to = {instance.position.x, instance.position.y, instance.position.z + data.probeEnd, 0.0f};
  ProjectileRayHit hit;
  if (!GetProjectileLaunchParts().CastRay(from, to, kThrownGroundProbeMask, &instance, &hit)) return;
  instance.position.z = hit.point.z + static_cast<float>(data.groundOffset);
  state.velocity.z = 0.0f;
}

// Inside the last window seconds of its lifetime the animation speeds up toward the expiry
// speed; before that it plays at its own pace. Data without a window leaves the rate alone.
void PaceExpiry(Instance& instance, const ProjectileObjectState& state) {
  const float window = static_cast<float>(state.data.speedUpWindow) * kFramesPerSecond;
  if (!(window > 0.0f)) return;
  float rate = 1.0f;
  // With a window of 2 seconds (60 frames), 15 frames left and an expiry speed of 3, the rate is
  // 0.75 * 2 + 1 = 2.5. At 0 or below it is 1 again, which happens in the call that expires the
  // object.
  if (state.lifetime > 0.0f && state.lifetime < window)
    rate = (1.0f - state.lifetime / window) * (state.data.expirySpeed - 1.0f) + 1.0f;
  GetFamilyAnimPlayer().SetChannelRate(instance, 0, rate);
}

}  // namespace thrown_contacts

void ThrownObjectContact(Instance* instance, void* contact) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr || contact == nullptr || thrown_contacts::AtRest(*state)) return;
  const auto& touch = *static_cast<const ThrownContact*>(contact);
  if (touch.toucher == nullptr || (touch.toucherCollideFlags & ThrownContact::kToucherCollides) == 0) return;
  const bool fromParent = touch.toucher == HierarchyParentOf(instance);
  // Objects with this flag never reach Weigh here, so a touch neither pushes them nor sets the
  // touched bit; the parent is recorded but not messaged.
  if ((state->data.projectileFlags & ThrownObjectFamilyData::kReportTouches) != 0) {
    state->contactInstance = touch.toucher->handle;
    if (!fromParent) Instance::SendMessage(instance, projectile_message::kHit, touch.toucher);
    return;
  }
  thrown_contacts::Weigh(*state, touch, fromParent);
}

void ThrownObjectAfterContacts(Instance* instance, void*) {
  ProjectileObjectState* state = FindProjectileObjectState(instance);
  if (state == nullptr || !state->hasData || thrown_contacts::AtRest(*state) || instance->IsDying()) return;
  if ((state->contactFlags & ProjectileObjectState::kTouched) != 0) {
    if ((state->data.projectileFlags & ThrownObjectFamilyData::kDropPlacement) == 0)
      instance->position += state->contactVector;
    // A contact already marked as sent loses only its report, and the mark lasts for one pass.
    if (!state->contactSent) {
      const ThrownContactReport report = {instance,           state->contactInstance, state->contactPoint,
                                          state->contactByte, state->contactPointer,  state->contactVector};
      Instance::SendMessage(instance, projectile_message::kCollisionReport, &report);
    }
    thrown_contacts::ClearContact(*state);
  }
  state->contactSent = false;
  // Dying is checked again because the report may have set off the instance's death.
  if (!instance->IsDying()) thrown_contacts::ProbeGround(*instance, *state);
}

bool ThrownObjectLifetime(Instance& instance, float frames) {
  ProjectileObjectState* state = FindProjectileObjectState(&instance);
  if (state == nullptr || !state->data.HasLifetime() || !state->lifetimeRunning ||
      state->stateHandler == &ProjectileExpiringState)
    return false;
  state->lifetime -= frames;
  thrown_contacts::PaceExpiry(instance, *state);
  if (state->lifetime > 0.0f) return false;
  state->lifetime = 0.0f;
  state->lifetimeRunning = false;
  state->attachmentWait = 0.0f;
  if ((state->data.projectileFlags & ThrownObjectFamilyData::kStoppedNotInFlight) != 0) {
    state->velocity = {};
    state->acceleration = {};
  }
  SetStateHandler(instance, &ProjectileExpiringState, 0);
  return true;
}

void ThrownObjectAttachmentTimer(Instance& instance, float frames) {
  ProjectileObjectState* state = FindProjectileObjectState(&instance);
  if (state == nullptr) return;
  if (state->attachmentSegment == ProjectileObjectState::kNoSegment) {
    if (state->attachmentTimer > 0.0f) state->attachmentTimer -= frames;
    // The wait runs only after the timer has run out and while the object has a parent. With timer
    // 3, wait 2 and 1 frame per call, the third call ends the timer and already takes 1 off the
    // wait, and the fourth stops the object.
    if (state->attachmentTimer > 0.0f || HierarchyParentOf(&instance) == nullptr || !(state->attachmentWait > 0.0f))
      return;
    state->attachmentWait -= frames;
    if (state->attachmentWait > 0.0f) return;
    state->velocity = {};
    state->acceleration = {};
    state->attachmentWait = 0.0f;
    return;
  }
  Instance* parent = GetInstance(state->attachmentParent);
  if (parent == nullptr) return;
  // Detaches only from the recorded parent, so a link made to another instance in the meantime
  // survives.
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance); links != nullptr && links->parent == parent)
    links->Detach();
  state->attachmentSegment = ProjectileObjectState::kNoSegment;
  state->attachmentParent = {0, 0};
}

}  // namespace zyn
