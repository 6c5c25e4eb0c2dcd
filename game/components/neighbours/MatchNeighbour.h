#pragma once
// What the flags of a multiplayer match ask of the code above them: the flag's replicated
// object (validity, mastery, the remote calls), the players' teams and ids, the game rules
// and game-flow listeners, the HUD, the noticeable-action manager and the instance's effects.
// The least match is offline: no replicated object is ever valid, nobody has network player
// info, and every notice goes nowhere.
//
//   zyn::MatchNeighbour& match = zyn::GetMatchNeighbour();
//   if (match.NetFlagValid(flag.netHandle)) match.RequestCapture(flag.netHandle, *capturer);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class MatchNeighbour {
 public:
  virtual ~MatchNeighbour() = default;

  // The flag's replicated object (handle 0 = none).
  /// True when the handle names an object of the flag class; otherwise the network layer's
  /// error code (empty reference or wrong class) is recorded and false returned.
  virtual bool NetFlagValid(uint32_t handle) = 0;
  /// True when the object exists, this station masters it and no operation is pending on it.
  virtual bool NetFlagSettledMaster(uint32_t handle) = 0;
  /// Creates and publishes the flag's replicated object for the owner (host only); its handle.
  virtual uint32_t PublishNetFlag(Instance& owner) = 0;
  /// Signals a network-layer error code.
  virtual void SignalNetError(uint32_t code) = 0;
  virtual void RequestCapture(uint32_t handle, Instance& capturer) = 0;
  virtual void SendCaptured(uint32_t handle) = 0;
  virtual void SetNetCarrier(uint32_t handle, Instance* carrier) = 0;
  virtual void SetNetPosition(uint32_t handle, const Vector3& position) = 0;
  virtual void SendReset(uint32_t handle) = 0;
  /// Sends the drop message through the network layer to the parent's replica.
  virtual void SendDropToReplica(Instance& parent) = 0;
  /// The portable's network state goes out (its replicated portable).
  virtual void SendPortableNetState(Instance& portable) = 0;

  // Players, rules and notices.
  /// True when the instance is a player with network player info; its team byte
  /// (sign-extended) goes to `team`.
  virtual bool PlayerTeam(const Instance& instance, int32_t& team) = 0;
  /// The instance of the first listed player whose intro unique id equals `id`, or null.
  virtual Instance* FindPlayerByIntroId(int64_t id) = 0;
  /// The game rules' flag-captured hooks and the game-flow listeners hear of the capture.
  virtual void NotifyFlagCaptured(Instance& capturer, Instance& flag) = 0;
  /// The player-event listeners hear that the player obtained the flag.
  virtual void PlayerObtainedFlag(Instance& player, Instance& flag) = 0;
  /// The noticeable-action manager hears of the carry progress of the last carrier.
  virtual void ReportCarryProgress(Instance* lastCarrier, float progress) = 0;
  /// The HUD hears of a flag's team change (intro unique ids; 0 for none).
  virtual void TeamChanged(uint32_t flagId, uint32_t previousCarrierId, uint32_t newCarrierId, int32_t team) = 0;
  /// Stops the instance's effects at the level.
  virtual void StopInstanceEffects(Instance& instance, int32_t level) = 0;
};

class LeastMatchNeighbour : public MatchNeighbour {
 public:
  bool NetFlagValid(uint32_t) override { return false; }
  bool NetFlagSettledMaster(uint32_t) override { return false; }
  uint32_t PublishNetFlag(Instance&) override { return 0; }
  void SignalNetError(uint32_t) override {}
  void RequestCapture(uint32_t, Instance&) override {}
  void SendCaptured(uint32_t) override {}
  void SetNetCarrier(uint32_t, Instance*) override {}
  void SetNetPosition(uint32_t, const Vector3&) override {}
  void SendReset(uint32_t) override {}
  void SendDropToReplica(Instance&) override {}
  void SendPortableNetState(Instance&) override {}
  bool PlayerTeam(const Instance&, int32_t& team) override {
    team = 0;
    return false;
  }
  Instance* FindPlayerByIntroId(int64_t) override { return nullptr; }
  void NotifyFlagCaptured(Instance&, Instance&) override {}
  void PlayerObtainedFlag(Instance&, Instance&) override {}
  void ReportCarryProgress(Instance*, float) override {}
  void TeamChanged(uint32_t, uint32_t, uint32_t, int32_t) override {}
  void StopInstanceEffects(Instance&, int32_t) override {}
};

ServiceSlot<MatchNeighbour>& MatchNeighbourSlot();
inline MatchNeighbour& GetMatchNeighbour() { return MatchNeighbourSlot().Get(); }

}  // namespace zyn
