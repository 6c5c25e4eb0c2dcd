/*
 * Keeps the burn state under the master's control: a request made on the settled master is applied
 * directly, and one made elsewhere is sent to it and applied on arrival.
 */
#include "game/net/components/NetFlammableComponent.h"

#include <cstdint>

#include "engine/instance/components/FlammableComponentArray.h"
#include "game/net/instances/OneWaySend.h"

namespace zyn {

void NetFlammableComponent::RequestStateTransition(int8_t fromBurnState, int8_t burnStateTransition) {
  if (IsSettledMaster()) {
    SetState(fromBurnState, burnStateTransition);
    return;
  }
  SendOneWay(kOneWayToMaster, [&](Corvane::RMCContext& call) {
    RMC_RequestStateTransition(call, fromBurnState, burnStateTransition);
  });
}

void NetFlammableComponent::RMC_RequestStateTransition(int8_t fromBurnState, int8_t burnStateTransition) {
  // Checked again on arrival; a station that is not the settled master drops the request and does
  // not pass it on.
  if (IsSettledMaster()) SetState(fromBurnState, burnStateTransition);
}

void NetFlammableComponent::SetState(int8_t fromBurnState, int8_t burnStateTransition) {
  // Compared before the fields are overwritten. Only the transition counts: a new from-state with
  // the same transition is stored but requests no update.
  const bool changed = mFlammableData.mBurnStateTransition != burnStateTransition;
  mFlammableData.mFromBurnState = fromBurnState;
  mFlammableData.mBurnStateTransition = burnStateTransition;
  if (changed && IsSettledMaster()) UpdateDataSet(&mFlammableData);
}

ISavableComponent* NetFlammableComponent::FindGameComponent() const {
  return FindFlammableComponent(GetOwnerInstance());
}

}  // namespace zyn
