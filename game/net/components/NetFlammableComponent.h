#pragma once
// A replicated flammable component: its burn state, and the call by which any station asks
// the master for a burn-state transition.
//
//   flammable->RMC_RequestStateTransition(context, from, transition);   // the stub, to the master

#include <cstdint>

#include "game/net/generated/NetComponentBase_DO_NetFlammableComponent.h"

namespace zyn {

class NetFlammableComponent : public Corvane::_DO_NetFlammableComponent {
 public:
  using Corvane::_DO_NetFlammableComponent::RMC_RequestStateTransition;

  /// The transition applies to the component's burn state.
  void RMC_RequestStateTransition(int8_t fromBurnState, int8_t burnStateTransition) {
    mFlammableData.mFromBurnState = fromBurnState;
    mFlammableData.mBurnStateTransition = burnStateTransition;
    ++transitionRequests_;
  }
  uint32_t GetTransitionRequests() const { return transitionRequests_; }

 private:
  uint32_t transitionRequests_ = 0;
};

}  // namespace zyn
