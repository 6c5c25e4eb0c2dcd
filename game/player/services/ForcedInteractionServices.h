#pragma once
// What the player's forced interactions ask of the layers above her: the state of her
// network object (present, busy, master copy here, an operation pending), the interaction
// request it sends, the replicated interaction field cleared when the interaction ends, the
// object's interaction network object told of that end, and the interaction slot groups of an
// owner that a resumed interaction notifies. The least services are those of a game without
// network objects or slot groups: nothing found, nothing sent.
//
//   zyn::PlayerNetObjectState net;
//   if (zyn::GetForcedInteractionServices().NetObject(*hero, &net) && net.busy) return false;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The player's network object as the forced interactions read it.
struct PlayerNetObjectState {
  bool busy = false;              ///< an interaction runs through it
  bool master = false;            ///< this station holds its master copy
  bool pendingOperation = false;  ///< an operation on it waits for the network
};

class ForcedInteractionServices {
 public:
  virtual ~ForcedInteractionServices() = default;
  /// The state of the player's network object; false (out untouched) without one.
  virtual bool NetObject(Instance& player, PlayerNetObjectState* out) = 0;
  /// Sends the interaction request {object, interaction id} through her network object.
  virtual void SendInteractionRequest(Instance& player, Instance& object, uint16_t id) = 0;
  /// Her network object's replicated interaction field = 0, and its busy flag cleared.
  virtual void ClearReplicatedInteraction(Instance& player) = 0;
  /// Tells the object's interaction network object that the interaction `id` ended for the player.
  virtual void TellInteractionEnded(Instance& object, uint8_t id, Instance& player) = 0;
  /// Sends `notification` to slot `index` of the owner's slot group with the key; false when
  /// the owner has no such group or the index lies outside it.
  virtual bool NotifySlot(Instance& owner, int32_t key, int32_t index, int32_t notification) = 0;
};

class LeastForcedInteractionServices final : public ForcedInteractionServices {
 public:
  bool NetObject(Instance&, PlayerNetObjectState*) override { return false; }
  void SendInteractionRequest(Instance&, Instance&, uint16_t) override {}
  void ClearReplicatedInteraction(Instance&) override {}
  void TellInteractionEnded(Instance&, uint8_t, Instance&) override {}
  bool NotifySlot(Instance&, int32_t, int32_t, int32_t) override { return false; }
};

ServiceSlot<ForcedInteractionServices>& ForcedInteractionServicesSlot();
inline ForcedInteractionServices& GetForcedInteractionServices() { return ForcedInteractionServicesSlot().Get(); }

}  // namespace zyn
