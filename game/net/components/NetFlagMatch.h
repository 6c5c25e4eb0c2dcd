#pragma once
// The flags' side of the match while the network manager lives: a flag's replicated object is
// a NetFlagComponent made and published on the host, and the flag's calls and carrier go
// through it. The players, rules and notices are asked of the answers in force before.
//
//   zyn::NetFlagMatch match(zyn::MatchNeighbourSlot().Get());
//   zyn::ScopedService<zyn::MatchNeighbour> use(zyn::MatchNeighbourSlot(), match);

#include <cstdint>

#include "game/components/neighbours/MatchNeighbour.h"

namespace zyn {

class NetFlagComponent;

class NetFlagMatch final : public MatchNeighbour {
 public:
  explicit NetFlagMatch(MatchNeighbour& others) : others_(others) {}

  bool NetFlagValid(uint32_t handle) override;
  bool NetFlagSettledMaster(uint32_t handle) override;
  uint32_t PublishNetFlag(Instance& owner) override;
  void SignalNetError(uint32_t code) override;
  /// To the flag's master, one way.
  void RequestCapture(uint32_t handle, Instance& capturer) override;
  /// To the flag's duplicas, one way.
  void SendCaptured(uint32_t handle) override;
  void SetNetCarrier(uint32_t handle, Instance* carrier) override;
  /// Sent to the master only from a station that holds a duplica.
  void SetNetPosition(uint32_t handle, const Vector3& position) override;
  /// To the flag's duplicas, one way.
  void SendReset(uint32_t handle) override;
  void SendDropToReplica(Instance& parent) override { others_.SendDropToReplica(parent); }
  void SendPortableNetState(Instance& portable) override { others_.SendPortableNetState(portable); }
  bool PlayerTeam(const Instance& instance, int32_t& team) override { return others_.PlayerTeam(instance, team); }
  Instance* FindPlayerByIntroId(int64_t id) override { return others_.FindPlayerByIntroId(id); }
  void NotifyFlagCaptured(Instance& capturer, Instance& flag) override { others_.NotifyFlagCaptured(capturer, flag); }
  void PlayerObtainedFlag(Instance& player, Instance& flag) override { others_.PlayerObtainedFlag(player, flag); }
  void ReportCarryProgress(Instance* lastCarrier, float progress) override {
    others_.ReportCarryProgress(lastCarrier, progress);
  }
  void TeamChanged(uint32_t flagId, uint32_t previousCarrierId, uint32_t newCarrierId, int32_t team) override {
    others_.TeamChanged(flagId, previousCarrierId, newCarrierId, team);
  }
  void StopInstanceEffects(Instance& instance, int32_t level) override { others_.StopInstanceEffects(instance, level); }

  /// The flag twin of a handle, or null.
  static NetFlagComponent* Resolve(uint32_t handle);

 private:
  MatchNeighbour& others_;
};

}  // namespace zyn
