#pragma once
// What the player's frame asks of the replicated objects above it: whether a session runs,
// whether this station hosts it, whether a player has a network player (the one answer to
// that question), the index of a player's replicated player-info record, the two replicated
// state-control truths, the gait byte and the yaw offset of a player's network
// object, the markup leave that a replica asks of its master, and her network object's
// input-action call, the network player her network handle names (or any handle), the
// replicated player-info of a participant record, the frame step of her network object
// after the physics (a replica's takes its state, a master's sends it), and the session's
// player-info events for those who follow a player-info object.
// The least network answers the role from the player's session (PlayerSessionService.h,
// the network manager's once the game made it) and has no network players: index 0, no
// network objects, no events.
//
//   if (!zyn::GetPlayerNetwork().IsOffline()) ...   // replica throttling

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/services/network/PlayerSessionService.h"

namespace zyn {

class Instance;
class NetInstance;
class NetPlayerInfoFields;
class PlayerInfo;

/// A listener of the session's player-info events: (event code, the player-info object).
using PlayerInfoEventListener = CallbackBase2P<void, uint32_t, void*>;
/// The player-info event of a player who left the session.
inline constexpr uint32_t kPlayerInfoEventLeft = 2;

class PlayerNetwork {
 public:
  virtual ~PlayerNetwork() = default;
  /// True when no multiplayer layer is active.
  virtual bool IsOffline() = 0;
  /// True when this station hosts the session.
  virtual bool IsHost() = 0;
  /// True when the player has a network player (her replicated player object): the one
  /// answer every player system asks before it reads or sends through one.
  virtual bool HasNetPlayer(Instance& player) = 0;
  /// The index of the player's replicated player-info record; 0 without one.
  virtual uint32_t PlayerInfoIndex(Instance& player) = 0;
  /// The player's network object's two replicated state-control truths; false (both left
  /// false) when the player has no network object.
  virtual bool ReplicatedTruths(Instance& player, bool truths[2]) = 0;
  /// Asks the player's network player to leave her markup, when this station does not hold
  /// its master copy or it has an operation pending; false (she leaves it here) otherwise and
  /// without a network player.
  virtual bool LeaveMarkupRemotely(Instance& player) = 0;
  /// The gait byte of the player's network object (0 walk, 1 run, 2 sprint, 127 another
  /// goal); false (out untouched) when the player has no network object.
  virtual bool ReplicatedGait(Instance& player, uint8_t* gait) = 0;
  /// Writes the gait byte of the player's network object; nothing without one.
  virtual void SetReplicatedGait(Instance& player, uint8_t gait) = 0;
  /// Her network object sends its input-action call (remote call 516) when it may send;
  /// nothing without one.
  virtual void SendInputAction(Instance& player) = 0;
  /// Writes her replicated player's 16-bit yaw-offset field (degrees) and marks it to be
  /// sent; nothing without a replicated player.
  virtual void SendYawOffset(Instance& player, int16_t offset) = 0;
  /// Her replicated player's stored yaw offset when it changed since it was last taken; false
  /// (out untouched) when it did not, or without a replicated player.
  virtual bool TakeChangedYawOffset(Instance& player, int16_t* offset) = 0;
  /// The network player her instance's network handle names, when it is valid and a network
  /// player; else null.
  virtual NetInstance* FindNetPlayer(Instance& player) = 0;
  /// When her network object is a replica (its master is elsewhere): it steps by the frame
  /// step, applies its replicated state and gives her replicated position. False (out
  /// untouched) otherwise.
  virtual bool StepReplica(Instance& player, float frameStep, Vector3* position) = 0;
  /// When this station holds her network object's master: it steps by the frame step and
  /// sends its state. Nothing otherwise.
  virtual void StepMaster(Instance& player, float frameStep) = 0;
  /// Whether a network handle names a network player (what a spawn in a session adopts).
  virtual bool NamesNetPlayer(uint32_t handle) = 0;
  /// Makes the replicated player-info of a participant record in a session, handing it the
  /// record's two network words; null when it could not be made.
  virtual NetPlayerInfoFields* CreateNetPlayerInfo(PlayerInfo& record, const uint32_t words[2]) = 0;
  /// Registers a listener of the session's player-info events until RemovePlayerInfoListener
  /// drops it.
  virtual void AddPlayerInfoListener(PlayerInfoEventListener* listener) = 0;
  virtual void RemovePlayerInfoListener(PlayerInfoEventListener* listener) = 0;
  /// The session's replicated player-infos, in the session's order (none without a session).
  virtual uint32_t PlayerInfoCount() { return 0; }
  /// The one at `index`; null at or past the count.
  virtual NetPlayerInfoFields* PlayerInfoAt(uint32_t /*index*/) { return nullptr; }
};

/// Fakes derive from the least network and answer only what they set.
class LeastPlayerNetwork : public PlayerNetwork {
 public:
  bool IsOffline() override { return GetPlayerSessionService().IsOffline(); }
  bool IsHost() override { return GetPlayerSessionService().IsHost(); }
  bool HasNetPlayer(Instance&) override { return false; }
  uint32_t PlayerInfoIndex(Instance&) override { return 0; }
  bool ReplicatedTruths(Instance&, bool[2]) override { return false; }
  bool LeaveMarkupRemotely(Instance&) override { return false; }
  bool ReplicatedGait(Instance&, uint8_t*) override { return false; }
  void SetReplicatedGait(Instance&, uint8_t) override {}
  void SendInputAction(Instance&) override {}
  void SendYawOffset(Instance&, int16_t) override {}
  bool TakeChangedYawOffset(Instance&, int16_t*) override { return false; }
  NetInstance* FindNetPlayer(Instance&) override { return nullptr; }
  bool StepReplica(Instance&, float, Vector3*) override { return false; }
  void StepMaster(Instance&, float) override {}
  bool NamesNetPlayer(uint32_t) override { return false; }
  NetPlayerInfoFields* CreateNetPlayerInfo(PlayerInfo&, const uint32_t[2]) override { return nullptr; }
  void AddPlayerInfoListener(PlayerInfoEventListener*) override {}
  void RemovePlayerInfoListener(PlayerInfoEventListener*) override {}
};

ServiceSlot<PlayerNetwork>& PlayerNetworkSlot();
inline PlayerNetwork& GetPlayerNetwork() { return PlayerNetworkSlot().Get(); }

}  // namespace zyn
