// Enabling and disabling an instance, handing it to a cinematic and back, and where it is.

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/BaseQuery.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamMembership.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemovalUnitParts.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

constexpr EventId kActionReactivate = MakeEventId("evActionReactivate");
constexpr EventId kActionDeactivate = MakeEventId("evActionDeactivate");

// With these parts FindCollideFlags is always false, so Enable and Disable return before their
// collision steps, IsHidden is always false and IsPhysicallyActive always true.
class LeastInstanceActivationParts final : public InstanceActivationParts {
 public:
  bool HasCollideComponents() override { return false; }
  void StopAnimationGraph(Instance&) override {}
  void TellAnimation(Instance&, const char*) override {}
  void SetFlammableActive(Instance&, bool) override {}
  bool FindCollideFlags(Instance&, uint32_t&) override { return false; }
  void SetCollideFlags(Instance&, uint32_t) override {}
  void SwitchCollision(Instance&, bool) override {}
  void ResetCollideState(Instance&) override {}
  void PlayLayeredAnimation(Instance&, const AnimPlayRequest&) override {}
  void HideDrawable(Instance&) override {}
  bool IsDrawableHidden(Instance&) override { return false; }
};

}  // namespace

// `least` is declared before the slot that refers to it, so it is built first and destroyed last.
ServiceSlot<InstanceActivationParts>& InstanceActivationPartsSlot() {
  static LeastInstanceActivationParts least;
  static ServiceSlot<InstanceActivationParts> slot(least);
  return slot;
}

// Undoes Disable; an instance that is not disabled is left alone, so a repeated call sends no
// second event. The disabled bit is cleared before the event goes out, so handlers already see an
// enabled instance.
void Instance::Enable(bool withEvent) {
  if ((flags & kDisabled) == 0) return;
  flags &= static_cast<uint16_t>(~kDisabled);
  if (withEvent) {
    if (EventManager* events = GetEventManager()) events->Send(kActionReactivate, this, sizeof(handle), &handle, 0);
    SendMessage(this, kActionReactivate, nullptr);
  }
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  parts.SetFlammableActive(*this, true);
  uint32_t collide = 0;
  if (!parts.FindCollideFlags(*this, collide)) return;
  // Disable left this bit as a note that collision was already off. Flags 0xA become 0x8 here and
  // collision stays off; flags 0x0 take the other branch and collision comes back on.
  if ((collide & InstanceActivationParts::kCollideWasOff) != 0) {
    parts.SetCollideFlags(*this, collide & ~InstanceActivationParts::kCollideWasOff);
    parts.SwitchCollision(*this, false);  // it was off before the instance was disabled
  } else {
    parts.SwitchCollision(*this, true);
  }
}

// The early return matters for the collide flags: a second pass would find collision switched off
// by the first and could note it as off beforehand, and Enable would then leave it off.
void Instance::Disable(bool withEvent) {
  if ((flags & kDisabled) != 0) return;
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  parts.StopAnimationGraph(*this);
  if (withEvent) {
    // Sent before the disabled bit is set, so handlers still see the instance as enabled.
    if (EventManager* events = GetEventManager()) events->Send(kActionDeactivate, this, 0, nullptr, 0);
  }
  flags |= kDisabled;
  parts.SetFlammableActive(*this, false);
  uint32_t collide = 0;
  if (!parts.FindCollideFlags(*this, collide)) return;
  if ((collide & InstanceActivationParts::kCollideOff) != 0) {
    // Only the note is added, as collision needs no switching: flags 0x8 become 0xA. In the other
    // branch a stale note is cleared first, so that Enable turns collision on again.
    parts.SetCollideFlags(*this, collide | InstanceActivationParts::kCollideWasOff);
  } else {
    parts.SetCollideFlags(*this, collide & ~InstanceActivationParts::kCollideWasOff);
    parts.SwitchCollision(*this, false);
  }
  parts.ResetCollideState(*this);
}

// Moves the instance to the given stream unit in every case. With `keep` it then goes on running;
// without it the instance is marked relocated, disabled without an event, and its action graphs
// are dropped.
void Instance::DetachFromUnit(IntroRecord* record, uint16_t unitId, bool keep) {
  SetInstanceStreamUnit(*this, unitId);
  const IntroComponent* intro = GetIntroComponent(this);
  const ObjectComponent* object = GetObjectComponent(this);
  const bool keepsState = object != nullptr && (object->stateFlags & ObjectComponent::kKeepsState) != 0;
  // The position is written back only to the instance's own placement record, and not for objects
  // whose state flags say they keep their state. A null record or a missing intro component also
  // skips it.
  if (record != nullptr && intro != nullptr && intro->placementRecord == record && !keepsState) {
    StoreAlternativePosition(*record, position);
  }
  if (keep) return;
  flags |= kUnitRelocated;
  Disable(false);
  UnitPartUnloadStepsSlot().Get().DropActionGraphs(*this);
}

// The instance acted on is the one named in the request; a null one, or an object whose header
// refuses animation requests, makes this do nothing.
void Instance::PlayAnimRequest(const AnimPlayRequest& request) {
  Instance* instance = request.instance;
  if (instance == nullptr) return;
  if (instance->objectData != nullptr && (instance->objectData->headerFlags & kHeaderNoAnimRequests) != 0) return;
  InstanceActivationPartsSlot().Get().PlayLayeredAnimation(*instance, request);
}

// The flag is set before the notice here and cleared after it in EndCinematic, so the instance
// counts as in a cinematic during both notices. Unpaired calls send nothing.
void Instance::BeginCinematic(bool blend) {
  if ((flags & kInCinematic) != 0) return;
  flags |= kInCinematic;
  InstanceActivationPartsSlot().Get().TellAnimation(
      *this, blend ? "Instance_OnCinematicStarted_Blend" : "Instance_OnCinematicStarted");
}

void Instance::EndCinematic(bool blend) {
  if ((flags & kInCinematic) == 0) return;
  InstanceActivationPartsSlot().Get().TellAnimation(
      *this, blend ? "Instance_OnCinematicEnded_Blend" : "Instance_OnCinematicEnded");
  flags &= static_cast<uint16_t>(~kInCinematic);
}

// Prefers the translation row of the matrix the instance answers the query with, and falls back to
// the stored position when it answers none.
void Instance::GetFocusPosition(Vector3& out) {
  const auto* matrix = reinterpret_cast<const Matrix*>(Query(this, kQueryTransformMatrix));
  out = matrix != nullptr ? Vector3{matrix->m[3][0], matrix->m[3][1], matrix->m[3][2], 0.0f} : position;
}

// Walks up the whole parent chain, so an object held by something the player carries counts too.
// The walk starts at the parent, so a player object without a player above it gives false.
bool Instance::IsCarriedByPlayer() const {
  for (const Instance* above = parent; above != nullptr; above = above->parent) {
    if (above->objectData != nullptr && (above->objectData->flagWord & ObjectData::kPlayerObject) != 0) return true;
  }
  return false;
}

// A hidden drawable alone is not enough: collision must be off as well, and either the object data
// carries the instance-object flag or collision was already off when the instance was disabled.
// Without a collide component the answer is false.
bool Instance::IsHidden() {
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  uint32_t collide = 0;
  if (!parts.IsDrawableHidden(*this) || !parts.FindCollideFlags(*this, collide)) return false;
  if ((collide & InstanceActivationParts::kCollideOff) == 0) return false;
  const bool shownAtStart = objectData != nullptr && (objectData->flagWord & ObjectData::kInstanceObjectFlag) != 0;
  return shownAtStart || (collide & InstanceActivationParts::kCollideWasOff) != 0;
}

// Not the inverse of IsHidden: a visible instance without a collide component is active, while one
// with collision off is not, whatever its drawable shows.
bool Instance::IsPhysicallyActive() {
  InstanceActivationParts& parts = InstanceActivationPartsSlot().Get();
  if (parts.IsDrawableHidden(*this)) return false;
  uint32_t collide = 0;
  return !parts.FindCollideFlags(*this, collide) || (collide & InstanceActivationParts::kCollideOff) == 0;
}

// Element [3][3] is read before FromEuler overwrites the matrix and put back at the end, so `out`
// must hold a meaningful value there on entry.
void Instance::GetWorldMatrix(Matrix& out) const {
  const float w = out.m[3][3];
  out.FromEuler(rotation);
  out.m[3][0] = position.x;
  out.m[3][1] = position.y;
  out.m[3][2] = position.z;
  out.m[3][3] = w;
}

}  // namespace zyn
