// The NPC component's side of its state control: making it, letting it go, and the
// transition request the NPC's other code asks state changes by.
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

void NpcComponent::StartStateControl() {
  ReleaseStateControl();
  if (instance == nullptr) return;
  stateControl = std::make_unique<NpcStateControl>(*instance);
  stateControl->Start();
  stateControl->EnterInitialStates();
}

void NpcComponent::ReleaseStateControl() {
  if (stateControl == nullptr) return;
  stateControl->Stop();
  stateControl.reset();
}

bool NpcComponent::RequestTransition(int32_t id) {
  zyn::StateControl* control = stateControl != nullptr ? stateControl->Controller(0) : nullptr;
  // A state that never says it accepts requests refuses them.
  uint8_t accepts = 0;
  const uint32_t frame = zyn::GetShellNeighbour().FrameCounter();
  if (control == nullptr || !control->IsReady() || !control->GetPropertyBool(npc_entries::kAcceptsRequests, &accepts) ||
      accepts == 0 || transitionAcceptedFrame == frame) {
    ++transitionRequestsRefused;
    return false;
  }
  const int32_t previous = requestedTransition;
  const uint32_t before = control->statesEntered;
  requestedTransition = id;
  zyn::Instance::SendMessage(instance, kTransitionRequestMessage, nullptr);
  if (control->statesEntered != before) {
    transitionAcceptedFrame = frame;
    ++transitionRequestsAccepted;
    return true;
  }
  requestedTransition = previous;
  ++transitionRequestsRefused;
  return false;
}
