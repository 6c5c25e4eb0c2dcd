#pragma once
// How a killed player comes back in a multiplayer match, decided on the host by the respawn
// rule's one strategy: the immediate strategy respawns each dead player a fixed delay after
// death; the VIP strategy respawns the dead in waves, their right to respawn following the
// VIP phase (below). All bookkeeping lives in the session's rules (RespawnRules.h); a
// strategy only decides and calls.
//
//   std::unique_ptr<zyn::MPRespawnStrategy> strategy;
//   zyn::ApplyRespawnSettings(strategy, mode, delaySeconds);
//   per frame: strategy->Update();
//   strategy->OnPlayerKilledPlayer(killer, victim);
//
// VIP phases: 0 (new strategy, end of a wave run in phase 1) and 1 (a reinstatement): every
// queued player may respawn; 2 (a kill): players not allied with the VIP; 3 (the empower
// event): players allied with the VIP; 4 (the VIP's death): nobody. Without a VIP nobody may.
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/events/EventListener.h"

namespace zyn {

class Player;

class MPRespawnStrategy {
 public:
  /// The modes of the respawn rule's settings.
  static constexpr uint32_t kImmediateMode = 0;
  static constexpr uint32_t kVipMode = 1;
  static constexpr uint32_t kNoStrategyMode = 2;

  explicit MPRespawnStrategy(int32_t delaySeconds) : delaySeconds_(delaySeconds) {}
  virtual ~MPRespawnStrategy() = default;
  MPRespawnStrategy(const MPRespawnStrategy&) = delete;
  MPRespawnStrategy& operator=(const MPRespawnStrategy&) = delete;

  /// The rule's frame: on the host, respawns those waiting.
  virtual void Update();
  virtual void RespawnWaiting() {}
  /// Her death finished (or she cannot respawn on a friend); the answer of the call made.
  virtual bool OnPlayerDead(Player& player) = 0;
  virtual void OnPlayerKilled(Player&) {}
  /// The word is not used.
  virtual void ReinstatePlayer(uint32_t, Player&) {}
  virtual void OnPlayerRespawned(Player&) {}
  /// True when the kill records nothing.
  virtual bool OnPlayerKilledPlayer(Player&, Player&) { return false; }

  int32_t DelaySeconds() const { return delaySeconds_; }

 protected:
  uint32_t DelayMs() const;

 private:
  int32_t delaySeconds_;
};

class MPImmediateRespawnStrategy final : public MPRespawnStrategy {
 public:
  using MPRespawnStrategy::MPRespawnStrategy;
  /// Schedules her respawn the delay from now.
  bool OnPlayerDead(Player& player) override;
};

class MPVIPRespawnStrategy final : public MPRespawnStrategy {
 public:
  static constexpr const char* kEmpowerEvent = "evMultiplayerBroadcastEmpowerPriestess";
  enum Phase : uint8_t { kEveryone = 0, kReinstated = 1, kNonAllies = 2, kAllies = 3, kNobody = 4 };

  /// Listens for the empower event and starts in phase 0.
  explicit MPVIPRespawnStrategy(int32_t delaySeconds);
  ~MPVIPRespawnStrategy() override;

  void RespawnWaiting() override;
  /// The VIP's death ends every right to respawn; anyone else is queued.
  bool OnPlayerDead(Player& player) override;
  void OnPlayerKilled(Player& player) override;
  void ReinstatePlayer(uint32_t word, Player& player) override;
  void OnPlayerRespawned(Player& player) override;
  bool OnPlayerKilledPlayer(Player& killer, Player& victim) override;
  /// Whether the player may respawn under the current phase.
  static bool MayRespawn(Player& player);

 private:
  class QueenEmpoweredListener final : public EventListener {
   public:
    QueenEmpoweredListener();
  };
  QueenEmpoweredListener listener_;
};

/// Applies a respawn rule's settings to its strategy: modes 0 and 1 replace it with a new
/// immediate or VIP strategy of the delay (the old one is destroyed), mode 2 leaves none, any
/// other mode changes nothing.
void ApplyRespawnSettings(std::unique_ptr<MPRespawnStrategy>& strategy, uint32_t mode, int32_t delaySeconds);

}  // namespace zyn
