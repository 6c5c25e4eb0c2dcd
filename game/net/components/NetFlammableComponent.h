#pragma once
// A replicated flammable component: its burn state and the transition under way. Any station
// may ask for a transition; the master sets it and sends it on.
//
//   flammable->RequestStateTransition(from, to);   // master: set and sent; elsewhere: asked of it

#include <cstdint>

#include "game/net/components/NetComponent.h"
#include "game/net/generated/NetComponentBase_DO_NetFlammableComponent.h"

namespace zyn {

class NetFlammableComponent : public Corvane::_DO_NetFlammableComponent {
 public:
  /// A transition that is not negative; a negative one means none.
  static constexpr int8_t kNoTransition = -1;

  NetFlammableComponent() {
    mFlammableData.mFromBurnState = 0;
    mFlammableData.mBurnStateTransition = kNoTransition;
  }

  using Corvane::_DO_NetFlammableComponent::RMC_RequestStateTransition;
  /// The master sets the state; any other station sends the request to the master (one
  /// way).
  void RequestStateTransition(int8_t fromBurnState, int8_t burnStateTransition);
  /// The master's handler of a station's request.
  void RMC_RequestStateTransition(int8_t fromBurnState, int8_t burnStateTransition);
  /// Stores both bytes; a changed transition is sent at once (from the master).
  void SetState(int8_t fromBurnState, int8_t burnStateTransition);
  /// True when a transition is under way.
  bool HasTransition() const { return mFlammableData.mBurnStateTransition >= 0; }
  /// Binds to the owner's flammable component (pending while either is missing).
  void Initialize() override { BindToGameComponent(); }
  /// A twin left master without its component deletes itself.
  void OnOperationEnd(Corvane::DOOperation& operation) override { DeleteWhenOrphaned(operation); }

 protected:
  ISavableComponent* FindGameComponent() const override;
};

}  // namespace zyn
