// The thinking section's steps that keep to the NPC's own fields: its proximity timer, its
// steering offset, its command tickets and its timed records.
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcMovementSteps.h"

namespace {

constexpr const char* kOrderAbortedText = "aborted";

}  // namespace

// Calling it again while the timer runs restarts the countdown from the new value; the remaining
// time is not added.
void NpcComponent::ArmProximityTimer(float seconds) {
  near = true;
  proximitySeconds = seconds;
}

// Once the countdown reaches zero the near flag drops and later calls return at once until
// ArmProximityTimer sets it again. With 0.1 seconds left and a dt of 0.25, the time ends at 0, not
// at -0.15.
void NpcComponent::UpdateProximityTimer(float dt) {
  if (!near) return;
  proximitySeconds -= dt;
  if (proximitySeconds > 0.0f) return;
  proximitySeconds = 0.0f;
  near = false;
}

void NpcComponent::SetSteeringOffset(const zyn::Vector3& offset, float seconds) {
  steeringOffset = offset;
  steeringSeconds = seconds;
}

// The offset keeps its full value until the time runs out and is then cleared in one step, without
// fading.
void NpcComponent::UpdateSteering(float dt) {
  if (steeringSeconds <= 0.0f) return;
  steeringSeconds -= dt;
  if (steeringSeconds > 0.0f) return;
  steeringSeconds = 0.0f;
  steeringOffset = {};
}

void NpcComponent::UpdateCommandTickets() {
  for (NpcRequestSlot& ticket : commandTickets) {
    if (!ticket.IsRunning()) continue;
    if (ticket.phase == kMoveCommand && GetNpcMovementSteps().HasArrived(*this))
      ticket.Report(NpcRequestSlot::kCompleted, kNpcCompletedText);
    else if (ticket.phase == kRequestIdCommand && orderState == kOrdersAborted)
      ticket.Report(NpcRequestSlot::kAborted, kOrderAbortedText);
  }
}

void NpcComponent::AbortCommands(int32_t id) {
  for (NpcRequestSlot& ticket : commandTickets) {
    if (!ticket.IsRunning()) continue;
    // An id of 0 aborts each running ticket; another id aborts just the running request-id tickets
    // that carry it, so move commands stay untouched.
    if (id != 0 && !(ticket.phase == kRequestIdCommand && ticket.requestId == id)) continue;
    ticket.Report(NpcRequestSlot::kAborted, kNpcForciblyAbortedText);
  }
}

