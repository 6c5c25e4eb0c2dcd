// The NPC's message filter, the last step of its message handler: the animation-done
// messages go to its action runner, a melee contact becomes a hit, a few ids act on its
// controller, and every other message is offered to controller 0's transitions.

#include <algorithm>
#include <iterator>

#include "engine/core/events/EventId.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcActionRunner.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr zyn::EventId kAnimationDoneIds[] = {
    zyn::MakeEventId("evAnimationPatternEnding"), zyn::MakeEventId("evAnimationDoneEx"),
    zyn::MakeEventId("evAnimationRollOverEx"), zyn::MakeEventId("evAnimationTransitionOut")};
constexpr zyn::EventId kCollideOffset = zyn::MakeEventId("evCollideOffset");
constexpr zyn::EventId kPhysicsFall = zyn::MakeEventId("evPhysicsFall");
constexpr zyn::EventId kControlEndOfTurn = zyn::MakeEventId("evControlEOTProcess");
constexpr zyn::EventId kCollideGravity = zyn::MakeEventId("evPhysicsCollideGravity");

/// Controller 0's entries that switch the filter: the landing step on an offset contact, and
/// the fall message held back.
constexpr int16_t kEntryLandingStep = 564;
constexpr int16_t kEntryBlockFall = 554;

bool HoldsTrue(const NpcStateControl& sc, int16_t entry) {
  bool value = false;
  return sc.GetBool(entry, &value) && value;
}

}  // namespace

bool NpcStateControl::FilterMessage(uint32_t messageId, const void* data) {
  zyn::StateControl* control = controllers[0];
  if (control == nullptr || npc == nullptr) return true;
  if (std::find(std::begin(kAnimationDoneIds), std::end(kAnimationDoneIds), messageId) != std::end(kAnimationDoneIds)) {
    return !GetNpcActionRunner().TakeMessage(*npc, messageId, data);
  }
  bool held = false;
  if (messageId == zyn::kCollideWithOffensiveSphere) {
    npc->ResolveMeleeContact(static_cast<const zyn::OffensiveContactPayload*>(data));
  } else if (messageId == kCollideOffset) {
    if (HoldsTrue(*this, kEntryLandingStep)) zyn::Attach_ChooseTargetBySpeed_Update(control);
  } else if (messageId == kPhysicsFall) {
    held = HoldsTrue(*this, kEntryBlockFall);
  } else if (messageId == kControlEndOfTurn) {
    control->RunStateCallback();
  } else if (messageId == kCollideGravity) {
    control->gravityContactTime = NpcNow();
  }
  // The controller sees every one of these; a held fall goes no further whatever it says, and
  // the gravity contact always goes on.
  const bool through = !control->IsReady() || control->SendEvent(messageId);
  if (held) return false;
  return through || messageId == kCollideGravity;
}
