// The mover state the NPC's state control sets (entry 260): whether the move is allowed,
// whether the mover runs or is held, and the suspended move order taken up again.

#include "game/npc/NpcComponent.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

enum MoverMode : int32_t { kMoveFree = 0, kMoveHeld = 1, kMoverDrives = 2, kAllHeld = 3, kStopped = 4 };

}  // namespace

// Each call runs its mode's steps again, even if the mode is already set.
void NpcComponent::SetMoverState(int32_t mode) {
  zyn::NavMover* mover = locomotion.mover.get();
  const auto hold = [mover](bool on) {
    if (mover != nullptr) mover->SetHold(on);
  };
  switch (mode) {
    case kMoveFree:
      // This mode is the one that clears kLinkStop. It touches neither the mover's hold nor
      // moverRunning here, so a hold set by an earlier mode is not lifted by this case.
      locomotion.stepFlags2 = static_cast<uint8_t>(locomotion.stepFlags2 & ~NpcLocomotion::kLinkStop);
      SetMoveAllowed(true);
      break;
    case kMoveHeld:
      SetMoveAllowed(true);
      hold(true);
      moverRunning = false;
      break;
    case kMoverDrives:
      SetMoveAllowed(false);
      hold(false);
      // Must come before moverRunning is set: the order is taken up again only on the change from
      // not running to running, and with the flag already true it would stay suspended.
      if (!moverRunning && moveRequests[0].state == NpcMoveRequest::kSuspended)
        moveRequests[0].state = NpcMoveRequest::kActive;
      moverRunning = true;
      break;
    case kAllHeld:
      SetMoveAllowed(false);
      hold(true);
      moverRunning = false;
      break;
    case kStopped:
      SetMoveAllowed(false);
      hold(true);
      moverRunning = false;
      // The stop is requested on top of the hold, which is what sets this mode apart from
      // kAllHeld.
      if (mover != nullptr) mover->RequestStop(0);
      break;
    default:
      break;
  }
  // A mode outside the enum is stored too, though it changes nothing else.
  moverState = mode;
}

namespace npc_locomotion_handlers {

void MoverState_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = GetInstanceNpcComponent(ctx->owner)) npc->SetMoverState(zyn::StateControlValue::ToInt(value, ctx));
}

void GroundFollow_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = GetInstanceNpcComponent(ctx->owner)) npc->locomotion.groundFollow = zyn::StateControlValue::ToBool(value, ctx);
}

void ClearTurnAngle_Exit(zyn::StateControl* ctx) {
  if (NpcComponent* npc = GetInstanceNpcComponent(ctx->owner)) npc->SetTurnAngle(0.0f, false, false);
}

}  // namespace npc_locomotion_handlers
