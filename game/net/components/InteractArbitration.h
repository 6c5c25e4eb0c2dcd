#pragma once
// What the host's interaction arbitration asks of the replicated players: the players of the
// session with where they stand, whether their state control blocks them and the interaction
// profile each is using, and the grant (the player's interaction profile set and the grant
// confirmed to it) or refusal of a request. The least form knows no player and tells no one.
//
//   zyn::ArbitrationPlayer player;
//   for (uint32_t i = 0; i < arbitration.PlayerCount(); ++i) if (arbitration.PlayerAt(i, player)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One player of the session as the arbitration reads it.
struct ArbitrationPlayer {
  uint32_t netPlayer = 0;  ///< the handle of the player's replicated player
  Vector3 position{};
  bool blocked = false;         ///< either of the two state-control blockers is set
  bool profileActive = false;   ///< it is using an interaction profile
  uint32_t profileOwner = 0;    ///< the replicated handle of that profile's instance
  int32_t profileIndex = -1;
};

class InteractArbitration {
 public:
  virtual ~InteractArbitration() = default;
  virtual uint32_t PlayerCount() = 0;
  /// Player `index` of the player list; false when it has no replicated player.
  virtual bool PlayerAt(uint32_t index, ArbitrationPlayer& out) = 0;
  /// The player's interaction profile becomes (owner, index) and the grant is confirmed to it.
  virtual void Grant(uint32_t netPlayer, Instance& owner, int32_t index) = 0;
  /// The refusal is confirmed to the player.
  virtual void Refuse(uint32_t netPlayer) = 0;
};

/// No player is known; grants and refusals reach no one.
class LeastInteractArbitration final : public InteractArbitration {
 public:
  uint32_t PlayerCount() override { return 0; }
  bool PlayerAt(uint32_t, ArbitrationPlayer&) override { return false; }
  void Grant(uint32_t, Instance&, int32_t) override {}
  void Refuse(uint32_t) override {}
};

ServiceSlot<InteractArbitration>& InteractArbitrationSlot();
inline InteractArbitration& GetInteractArbitration() { return InteractArbitrationSlot().Get(); }

}  // namespace zyn
